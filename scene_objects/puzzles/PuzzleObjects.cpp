// scene_objects/: every scene-object class and puzzle, entered into the scene's object
// factory by type name. It may use scene/ and everything below, and must not know the
// mahjong game, the board or the screens; the scene reaches these classes only through the
// factory and the scene's own interfaces.
//
// Enters the puzzle and mini-game object classes into the object factory, one line per
// class: RegisterObjectClass<TFooObject>("foo");
#include "scene/ObjectFactory.h"
#include "scene_objects/puzzles/Balance.h"
#include "scene_objects/puzzles/BallGames.h"
#include "scene_objects/puzzles/BallShooter.h"
#include "scene_objects/puzzles/BringToTop.h"
#include "scene_objects/puzzles/Buttons.h"
#include "scene_objects/puzzles/CaseLock.h"
#include "scene_objects/puzzles/ChangeOnClickObjects.h"
#include "scene_objects/puzzles/Clocks.h"
#include "scene_objects/puzzles/FlexibleObjects.h"
#include "scene_objects/puzzles/GhostHunt.h"
#include "scene_objects/puzzles/ImageRotators.h"
#include "scene_objects/puzzles/Labyrinth.h"
#include "scene_objects/puzzles/MultiToolObject.h"
#include "scene_objects/puzzles/Rotator.h"
#include "scene_objects/puzzles/Sliders.h"
#include "scene_objects/puzzles/SlidingTiles.h"
#include "scene_objects/puzzles/Spinners.h"
#include "scene_objects/puzzles/ChangeOnClickParent.h"
#include "scene_objects/puzzles/LinkedWeights.h"
#include "scene_objects/puzzles/Places.h"
#include "scene_objects/puzzles/Scales.h"

// Binds each type name to the class the factory creates for it. The string is the only link
// between a name and its class, so renaming a class needs no change to its string, while a changed
// string no longer answers to the old name. The call must come before the scene asks the factory
// for any of these names.
void RegisterPuzzleObjects() {
    RegisterObjectClass<TChangeOnClickObject>("change_on_click");
    RegisterObjectClass<TChangeOnActivateObject>("change_on_activate");
    RegisterObjectClass<TChangeOnActivateParentObject>("change_on_activatep");
    RegisterObjectClass<TUDFlexibleObject>("udflex");
    RegisterObjectClass<TAsterixObject>("asterix");
    RegisterObjectClass<TLabyrinthObject>("labyrinth_object");
    RegisterObjectClass<TTagObject>("tag_object");
    RegisterObjectClass<TSlideImageRotator>("slide_rotator");
    RegisterObjectClass<TCaseLockObject>("case_lock");
    RegisterObjectClass<TLightCheckButtonObject>("light_checkbutton");
    RegisterObjectClass<TLCBResetOnUnlockObject>("light_checkbutton2");
    RegisterObjectClass<TClickButtonObject>("click_button");
    RegisterObjectClass<TButtonSequenceControlObject>("button_seq_control");
    // Its parts can be of any registered class: it reaches them through TObject members such as
    // mNeededTools and mUsedWithTool, so no special part class is entered beside it.
    RegisterObjectClass<TMultyToolObject>("multytool");
    RegisterObjectClass<TGhostObject>("ghost");
    RegisterObjectClass<TInfraredObject>("infrared");
    RegisterObjectClass<TGunBallObject>("gun_ball");
    RegisterObjectClass<TShutterObject>("shutter_object");
    RegisterObjectClass<TBallShooterObject>("ball_shooter_object");
    RegisterObjectClass<TSliderObject>("slider");
    RegisterObjectClass<TDragSliderObject>("dragslider");
    RegisterObjectClass<TSpringedObject>("springedobj");
    RegisterObjectClass<TSpinnerObject>("spinner");
    RegisterObjectClass<TSpinnerSequenceObject>("spinner_seq");
    RegisterObjectClass<TSpinnerEchoObject>("spinner_echo");
    RegisterObjectClass<TRotatorObject>("rotator");
    RegisterObjectClass<TClockArrowObject>("clockarrow");
    RegisterObjectClass<TLimitedArrowObject>("limitedarrow");
    RegisterObjectClass<TMovingClockArrowObject>("moving_clock_arrow");
    RegisterObjectClass<TClockObject>("clock");
    RegisterObjectClass<TBalanceObject>("balance_object");
    RegisterObjectClass<TChangeOnClickParentObject>("change_on_clickp");
    RegisterObjectClass<TBringToTopObject>("bring_to_top");
    RegisterObjectClass<TConjunctWeightObject>("conjunct_weight");
    RegisterObjectClass<TConjunctWeightParentObject>("conjunct_weightp");
    RegisterObjectClass<TWeightSystemObject>("weight_system");
    RegisterObjectClass<TWeightPartObject>("weight_part");
    // The picture and item places both report type 33 and both handles report 32, so the name
    // decides which class is built, not the number. Either handle gathers both kinds of place
    // through TPlaceBase, but an exchange needs two places of the same kind, as each OnMouseDown
    // casts the tool's source to its own class.
    RegisterObjectClass<TPlacesObject>("places_object");
    RegisterObjectClass<TPlacesHandleObject>("places_handle_object");
    // A second name for the same class: nothing here tells the object which of the two it was
    // created under, so both behave alike.
    RegisterObjectClass<TPlacesHandleObject>("places_handle_object2");
    RegisterObjectClass<TPlacesItemsObject>("placesitems_object");
    // Only this handle class acts on mAlignToCenter, although the shared base reads it for both;
    // only the picture handle draws sliding pieces a second time. Swapping the two classes would
    // lose one or the other.
    RegisterObjectClass<TPlacesItemsHandleObject>("placesitems_handle_object");
    RegisterObjectClass<TPlacesItemsHandleObject>("placesitems_handle_object2");
}
