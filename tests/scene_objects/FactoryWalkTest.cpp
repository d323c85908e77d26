// Every type name a room file may give: each makes an object of its own class with its kind
// number, and each loads from a bare element, updates, draws, saves and loads its state
// back inside a room-like space without a crash (the sanitizers watch the whole walk).
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene/ObjectFactory.h"

using namespace testsupport;

namespace {

// One expected row. Neither the kind nor the class is unique: several names share kind 0, and
// names such as places_handle_object and places_handle_object2 make the same class. Only the type
// name works as a key.
struct TypeName {
    const char* type;
    int kind;
    const char* className;
};

// The class and kind number each name the factory knows must make. The walk goes over the
// factory's own list of names: a name registered without an entry here fails, and so does
// an entry whose name is not registered.
const TypeName kTypeNames[] = {
    {"switcher", 2, "TSwitcherObject"},
    {"hidden", 1, "THiddenObject"},
    {"mover", 0, "TMoverObject"},
    {"arc_mover", 13, "TArcMoverObject"},
    {"shutter_object", 34, "TShutterObject"},
    {"multytool", 0, "TMultyToolObject"},
    {"particle", 47, "TParticleObject"},
    {"cloud", 0, "TCloudsObject"},
    {"animlinemover", 12, "TLineMovingAnimObject"},
    {"anim", 11, "TAnimObject"},
    {"cadrobj", 18, "TCadrObject"},
    {"cadritemsobj", 19, "TCadrItemsObject"},
    {"udflex", 25, "TUDFlexibleObject"},
    {"tag_object", 38, "TTagObject"},
    {"labyrinth_object", 26, "TLabyrinthObject"},
    {"balance_object", 15, "TBalanceObject"},
    {"places_object", 33, "TPlacesObject"},
    {"places_handle_object", 32, "TPlacesHandleObject"},
    {"places_handle_object2", 32, "TPlacesHandleObject"},
    {"placesitems_object", 33, "TPlacesItemsObject"},
    {"placesitems_handle_object", 32, "TPlacesItemsHandleObject"},
    {"placesitems_handle_object2", 32, "TPlacesItemsHandleObject"},
    {"ball_shooter_object", 16, "TBallShooterObject"},
    {"asterix", 14, "TAsterixObject"},
    {"gun_ball", 0, "TGunBallObject"},
    {"moving_clock_arrow", 30, "TMovingClockArrowObject"},
    {"button_seq_control", 17, "TButtonSequenceControlObject"},
    {"light_checkbutton", 27, "TLightCheckButtonObject"},
    {"light_checkbutton2", 28, "TLCBResetOnUnlockObject"},
    {"slider", 35, "TSliderObject"},
    {"dragslider", 36, "TDragSliderObject"},
    {"springedobj", 37, "TSpringedObject"},
    {"timer", 0, "TTimerObject"},
    {"shape", 45, "TShapeObject"},
    {"focuser", 60, "TFocuserObject"},
    {"ghost", 22, "TGhostObject"},
    {"infrared", 23, "TInfraredObject"},
    {"clockarrow", 20, "TClockArrowObject"},
    {"limitedarrow", 29, "TLimitedArrowObject"},
    {"clock", 21, "TClockObject"},
    {"video", 10, "TVideoObject"},
    {"animfile", 39, "TAnimFileObject"},
    {"transp", 40, "TTransparentObject"},
    {"bring_to_top", 41, "TBringToTopObject"},
    {"group", 42, "TGroupObject"},
    {"fgroup", 42, "TFoudedGroupObject"},
    {"slide_rotator", 43, "TSlideImageRotator"},
    {"case_lock", 44, "TCaseLockObject"},
    {"rotator", 46, "TRotatorObject"},
    {"counter", 48, "TActivateCounter"},
    {"textinfo", 49, "TTextInfoObject"},
    {"textinfoswitch", 50, "TTextInfoSwitchImageObject"},
    {"morph_obj", 51, "TMorphingObject"},
    {"double_morph_obj", 51, "TDoubleMorphingObject"},
    {"morph_obj2", 52, "TMorphingObject2"},
    {"map_obj", 53, "TMapObject"},
    {"sound_obj", 54, "TSoundObject"},
    {"me_group", 55, "TMouseEventsGroup"},
    {"dialog_obj", 56, "TDialogObject"},
    {"uv_obj", 57, "TUVObject"},
    {"uvspin_obj", 59, "TUVSpinObject"},
    {"light_obj", 58, "TLightObject"},
    {"fading_video", 58, "TLightObject"},
    {"delay_loops_sound", 62, "TDelayLoopsSoundObject"},
    {"blending_obj", 63, "TBlendingObject"},
    {"collection_item", 64, "TCollectionItemObject"},
    {"note_collection", 65, "TNoteCollectionObject"},
    {"note_collection_item", 66, "TNoteCollectionItemObject"},
    {"doublescore", 67, "TDoubleScoreObject"},
    {"doublescorecounter", 69, "TDoubleHOCadrObject"},
    {"text_obj", 68, "TTextObject"},
    {"change_on_click", 70, "TChangeOnClickObject"},
    {"change_on_clickp", 71, "TChangeOnClickParentObject"},
    {"spinner", 72, "TSpinnerObject"},
    {"spinner_seq", 73, "TSpinnerSequenceObject"},
    {"spinner_echo", 74, "TSpinnerEchoObject"},
    {"click_button", 75, "TClickButtonObject"},
    {"change_on_activate", 76, "TChangeOnActivateObject"},
    {"change_on_activatep", 77, "TChangeOnActivateParentObject"},
    {"finish_video_wrapper", 78, "TFinishVideoWrapperObject"},
    {"conjunct_weight", 79, "TConjunctWeightObject"},
    {"conjunct_weightp", 80, "TConjunctWeightParentObject"},
    {"weight_system", 83, "TWeightSystemObject"},
    {"weight_part", 82, "TWeightPartObject"},
    {"seq_show", 0, "TShowSequenceObject"},
    {"finder_mover", 0, "TFinderMoverObject"},
    {"mouse_enter", 84, "TMouseEnterObject"},
    {"target", 85, "TTargetObject"},
};


// Gives the readable name of the object's actual class, not of TObject, because typeid on a
// reference to a polymorphic type looks at the object itself. If demangling fails the raw name is
// returned, which then shows up in the failed comparison.
std::string ClassOf(const TObject& object) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : typeid(object).name();
    // The demangled name is allocated with malloc and belongs to the caller. It is freed only
    // after result has copied it; when demangling gave null, free does nothing.
    std::free(name);
    return result;
}

class FactoryWalkTest : public SceneObjectTest {};

// Linear search by text. The result points into the static table, so it stays valid for the whole
// run; null means the name has no row, and the caller has to check for it.
const TypeName* FindTypeName(const std::string& type) {
    for (const TypeName& t : kTypeNames)
        if (type == t.type) return &t;
    return nullptr;
}

// Goes from the table to the factory, while the walk below goes from the factory to the table.
// Both directions are needed, since the walk would never notice a row whose name the factory does
// not know.
TEST(FactoryNames, EveryListedNameIsRegistered) {
    for (const TypeName& t : kTypeNames) EXPECT_TRUE(IsObjectTypeRegistered(t.type)) << t.type << " makes no object";
}

// Each registered name gets two parts: a loose object checked for class and kind, then a second
// object, loaded through the space and taken through a full round of use. One round covers
// drawing, mouse events, activation, saving, and restoring into a newly loaded object.
TEST_F(FactoryWalkTest, EveryTypeNameMakesItsClassAndSurvivesAPlainRound) {
    const std::vector<std::string> registered = RegisteredObjectTypes();
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(registered.empty());
    for (const std::string& type : registered) {
        // Adds the type name to every failure message in this round, as the checks further down do
        // not mention it themselves.
        SCOPED_TRACE(type);
        const TypeName* expected = FindTypeName(type);
        // An expectation and not an assertion, so that a name without a row is reported and still
        // goes through the round; only the comparison of class and kind is skipped for it.
        EXPECT_NE(expected, nullptr) << type << " is registered but has no entry in kTypeNames (its class and kind)";
        // This object never enters the space. It serves the two comparisons below and is deleted
        // at the end of the round.
        std::unique_ptr<TObject> made(MakeObjectByType(type));
        // A null here ends the whole test, so the names after it are not walked.
        ASSERT_NE(made, nullptr);
        if (expected) {
            EXPECT_EQ(ClassOf(*made), expected->className);
            EXPECT_EQ(made->GetType(), expected->kind);
        }

        // Only the type and an id are given, so the class has to cope without any other attribute.
        // The id is what the lookups by name rely on.
        const std::string element = "<object type=\"" + type + "\" id=\"o\"/>";
        Load(element);
        TObject* o = space->FindObjectByName("o");
        ASSERT_NE(o, nullptr);
        space->LoadTextures();
        space->Show();
        // Three frames of 16 ms run before the mouse events, and three more after the activation,
        // so that whatever the activation started is updated and drawn too.
        Step(0.016f, 3);
        bool hovered = false;
        o->OnMouseMove(At(5, 5), hovered);
        o->OnMouseDown(At(5, 5));
        o->OnMouseUp(At(5, 5));
        o->ActivateNoArgs();
        Step(0.016f, 3);
        o->DrawTree();
        TBufferBin buffer;
        // The state is saved after the events and the activation, and while the space is still
        // shown, so it holds more than freshly loaded values.
        space->SaveObjectsState(buffer);
        space->Hide();
        // The same description is loaded again so that the saved state is read into a new object.
        // The pointer o came from the first load and must not be used from here on; the draw below
        // looks the object up again.
        Load(element);
        space->LoadObjectsState(buffer);
        space->LoadTextures();
        space->Show();
        Step(0.016f);
        space->FindObjectByName("o")->DrawTree();
        // Ends the round with the textures released, before the next type loads its own.
        space->UnloadTextures();
    }
}

}  // namespace
