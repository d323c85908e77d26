// Every scene-object class of the visual and puzzle sets: made by the factory under its
// type name, with its kind number, whether its position is saved, and a plain load from
// an empty description that neither crashes nor leaks.
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "XmlFixture.h"
#include "core/Log.h"
#include "scene/Factories.h"
#include "scene/Object.h"

using namespace testsupport;

// Uses the factory directly, without a space: each object is created, asked for its kind, loaded,
// asked whether it is movable and updated once. The expected values are kept in a table local to
// the test, so a new type needs a row here to be covered; nothing in this test compares the rows
// with the factory's own list.
TEST(ObjectClasses, EachTypeNameMakesItsClassWithItsKind) {
    ScopedWorkDir dir;
    // The movable flag does not follow from the kind or from the name. Both places_object and
    // places_handle_object belong to one puzzle set, for instance, yet only the first is movable.
    struct Case {
        const char* type;
        int kind;
        bool movable;
    } cases[] = {
        {"group", 42, false},
        {"fgroup", 42, false},
        {"me_group", 55, false},
        {"animfile", 39, false},
        {"cadrobj", 18, false},
        {"doublescorecounter", 69, false},
        {"cadritemsobj", 19, false},
        {"anim", 11, false},
        {"animlinemover", 12, true},
        {"morph_obj", 51, false},
        {"double_morph_obj", 51, false},
        {"morph_obj2", 52, false},
        {"blending_obj", 63, false},
        {"text_obj", 68, false},
        {"textinfo", 49, false},
        {"textinfoswitch", 50, false},
        {"mover", 0, true},
        {"target", 85, true},
        {"finder_mover", 0, true},
        {"arc_mover", 13, true},
        {"change_on_click", 70, false},
        {"change_on_activate", 76, false},
        {"change_on_activatep", 77, false},
        {"udflex", 25, true},
        {"asterix", 14, false},
        {"labyrinth_object", 26, false},
        {"tag_object", 38, false},
        {"slide_rotator", 43, false},
        {"case_lock", 44, false},
        {"slider", 35, true},
        {"dragslider", 36, true},
        {"springedobj", 37, true},
        {"spinner", 72, false},
        {"spinner_seq", 73, false},
        {"spinner_echo", 74, false},
        {"rotator", 46, false},
        {"clockarrow", 20, true},
        {"limitedarrow", 29, true},
        {"moving_clock_arrow", 30, true},
        {"clock", 21, false},
        {"balance_object", 15, false},
        {"change_on_clickp", 71, false},
        {"bring_to_top", 41, false},
        {"conjunct_weight", 79, false},
        {"conjunct_weightp", 80, false},
        {"weight_system", 83, false},
        {"weight_part", 82, false},
        {"places_object", 33, true},
        {"places_handle_object", 32, false},
        {"places_handle_object2", 32, false},
        {"placesitems_object", 33, true},
        {"placesitems_handle_object", 32, false},
        {"placesitems_handle_object2", 32, false},
        {"video", 10, false},
        {"finish_video_wrapper", 78, false},
        {"timer", 0, false},
        {"counter", 48, false},
        {"seq_show", 0, false},
        {"delay_loops_sound", 62, false},
        {"shape", 45, false},
        {"light_obj", 58, false},
        {"fading_video", 58, false},
        {"focuser", 60, false},
        {"mouse_enter", 84, false},
        {"light_checkbutton", 27, false},
        {"light_checkbutton2", 28, false},
        {"click_button", 75, false},
        {"button_seq_control", 17, false},
        {"multytool", 0, false},
        {"ghost", 22, false},
        {"infrared", 23, false},
        {"gun_ball", 0, false},
        {"shutter_object", 34, true},
        {"collection_item", 64, false},
        {"note_collection", 65, false},
        {"note_collection_item", 66, false},
        {"map_obj", 53, false},
        {"uv_obj", 57, false},
        {"uvspin_obj", 59, false},
        {"cloud", 0, false},
        {"ball_shooter_object", 16, false},
    };
    // The type name is appended to each check because all rows share the same few lines of code,
    // and a failure would otherwise not say which row it came from.
    for (const Case& c : cases) {
        std::unique_ptr<TObject> o(TObjectFactory::CreateObject(c.type));
        // Stops the test on a null object, since the calls below would dereference it. The other
        // checks only record a failure and let the remaining rows run.
        ASSERT_NE(o, nullptr) << c.type;
        EXPECT_EQ(o->GetType(), c.kind) << c.type;
        // Carries nothing but the type, so every other attribute is absent. It is declared after
        // the object and therefore destroyed before it: an object that kept a pointer to its
        // element would be left holding a dead one in its destructor.
        XmlElement bare(("<object type=\"" + std::string(c.type) + "\"/>").c_str());
        o->Load(bare.get(), "rooms/test/");
        // Asked after Load, so the expected value is the one that holds for an object loaded from
        // a bare element.
        EXPECT_EQ(o->IsMovable(), c.movable) << c.type;
        // One frame without Show, textures or a parent space, which an object must get through on
        // its own.
        o->Update(0.016f);
    }
    // Comes after the loop, when the last object has already been destroyed, and while the scoped
    // work directory still exists.
    DestroyLog();
}
