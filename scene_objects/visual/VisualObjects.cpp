// scene_objects/: every scene-object class and puzzle, entered into the scene's object
// factory by type name. It may use scene/ and everything below, and must not know the
// mahjong game, the board or the screens; the scene reaches these classes only through the
// factory and the scene's own interfaces.
//
// Enters the visual, animated and media object classes into the object factory, one line
// per class: RegisterObjectClass<TFooObject>("foo").
//
// How an object class is built, so that every class reads alike:
// - The factory zero-fills the object and runs a constructor without arguments; members
//   take their starting values from default member initialisers (an idle IncValue, an
//   IncPoint at rest, empty strings and lists), so a member nobody sets reads 0.
// - GetType answers the class's fixed kind; IsMovable answers true for the classes whose
//   position belongs to their saved state.
// - Every override runs the base operation first and then its own work, unless the class
//   replaces the operation outright (its comment says so).
// - Load reads the base keys (TObject::Load), then the class's own with their defaults.
// - SaveState writes the base record, then the class's own fields in a fixed order;
//   LoadState reads them back in the same order and clamps what does not fit.
// - Owned members are values or unique owners, released by the destructor.
#include "scene/ObjectFactory.h"
#include "scene_objects/visual/CollectionObjects.h"
#include "scene_objects/visual/FocuserObject.h"
#include "scene_objects/visual/FrameAnimations.h"
#include "scene_objects/visual/GroupObjects.h"
#include "scene_objects/visual/LightObject.h"
#include "scene_objects/visual/MapObject.h"
#include "scene_objects/visual/Morphing.h"
#include "scene_objects/visual/MouseEnterObject.h"
#include "scene_objects/visual/Movers.h"
#include "scene_objects/visual/PathAnimations.h"
#include "scene_objects/visual/ParticleObject.h"
#include "scene_objects/visual/TextObjects.h"
#include "scene_objects/visual/ShapeObjects.h"
#include "scene_objects/visual/TimerObjects.h"
#include "scene_objects/visual/UVObjects.h"
#include "scene_objects/visual/VideoObject.h"

void RegisterVisualObjects() {
    RegisterObjectClass<TVideoObject>("video");
    RegisterObjectClass<TFinishVideoWrapperObject>("finish_video_wrapper");
    RegisterObjectClass<TGroupObject>("group");
    RegisterObjectClass<TFoudedGroupObject>("fgroup");
    RegisterObjectClass<TMouseEventsGroup>("me_group");
    RegisterObjectClass<TAnimFileObject>("animfile");
    RegisterObjectClass<TCadrObject>("cadrobj");
    RegisterObjectClass<TDoubleHOCadrObject>("doublescorecounter");
    RegisterObjectClass<TCadrItemsObject>("cadritemsobj");
    RegisterObjectClass<TAnimObject>("anim");
    RegisterObjectClass<TLineMovingAnimObject>("animlinemover");
    RegisterObjectClass<TParticleObject>("particle");
    RegisterObjectClass<TMorphingObject>("morph_obj");
    RegisterObjectClass<TDoubleMorphingObject>("double_morph_obj");
    RegisterObjectClass<TMorphingObject2>("morph_obj2");
    RegisterObjectClass<TBlendingObject>("blending_obj");
    RegisterObjectClass<TTextObject>("text_obj");
    RegisterObjectClass<TTextInfoObject>("textinfo");
    RegisterObjectClass<TTextInfoSwitchImageObject>("textinfoswitch");
    RegisterObjectClass<TMoverObject>("mover");
    RegisterObjectClass<TTargetObject>("target");
    RegisterObjectClass<TFinderMoverObject>("finder_mover");
    RegisterObjectClass<TArcMoverObject>("arc_mover");
    RegisterObjectClass<TTimerObject>("timer");
    RegisterObjectClass<TActivateCounter>("counter");
    RegisterObjectClass<TShowSequenceObject>("seq_show");
    RegisterObjectClass<TDelayLoopsSoundObject>("delay_loops_sound");
    RegisterObjectClass<TShapeObject>("shape");
    RegisterObjectClass<TLightObject>("light_obj");
    RegisterObjectClass<TLightObject>("fading_video");
    RegisterObjectClass<TFocuserObject>("focuser");
    RegisterObjectClass<TMouseEnterObject>("mouse_enter");
    RegisterObjectClass<TCollectionItemObject>("collection_item");
    RegisterObjectClass<TNoteCollectionObject>("note_collection");
    RegisterObjectClass<TNoteCollectionItemObject>("note_collection_item");
    RegisterObjectClass<TMapObject>("map_obj");
    RegisterObjectClass<TUVObject>("uv_obj");
    RegisterObjectClass<TUVSpinObject>("uvspin_obj");
    RegisterObjectClass<TCloudsObject>("cloud");
}
