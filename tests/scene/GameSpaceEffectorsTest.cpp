// The space's effectors: copies for objects that share an effector name, binding by name
// through the object trees, their saved state, and the stored visibility of an object whose
// trajectory hides it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "scene/Effector.h"
#include "scene/Factories.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"
#include "scene/Repeater.h"
#include "scene/TrajectoryEffector.h"

using testsupport::XmlElement;

namespace {

struct Space : TGameSpace {
    ~Space() override { ClearObjects(true); }
    // Objects from Objects, then the effectors from Effectors, bound as a room does it.
    void LoadText(const char* xml) {
        XmlElement e(xml);
        // Objects must be in place before the effectors load, because LoadEffectors makes copies
        // by how many objects use a name and rewrites their mEffectorName. Binding comes last
        // since it goes by the rewritten names.
        LoadObjects(e.get()->FirstChildElement("Objects"), nullptr);
        LoadEffectors(e.get()->FirstChildElement("Effectors"));
        BindEffectors();
    }
    std::string EffectorNames() const {
        std::string s;
        for (int32_t i = 0; i < GetEffectorCount(); ++i) s += (i ? "," : "") + GetEffector(i)->GetName();
        return s;
    }
    TEffector* BoundTo(const char* id) { return FindObjectByName(id)->mEffector; }
};

const char* kSlide = R"(<key id="x" time="0" value="0"/><key id="x" time="1" value="100"/>)";

std::string Room(const std::string& objects, const std::string& effectors) {
    return "<room><Objects>" + objects + "</Objects><Effectors>" + effectors + "</Effectors></room>";
}

}  // namespace

TEST(GameSpaceEffectors, ObjectsSharingANameGetCopiesInLoadOrder) {
    Space space;
    space.LoadText(Room(R"(<object id="a" effector="wave"/><object id="b" effector="wave">
                             <object id="c" effector="wave"/></object><object id="d"/>)",
                        std::string(R"(<effector name="wave">)") + kSlide + "</effector>")
                       .c_str());
    // Copies come before the element's own effector and the numbers count down in tree order:
    // three users make wave_3 for a, wave_2 for b and plain wave for c, which lies below b.
    EXPECT_EQ(space.EffectorNames(), "wave_3,wave_2,wave");
    EXPECT_EQ(space.FindObjectByName("a")->mEffectorName, "wave_3");
    EXPECT_EQ(space.FindObjectByName("b")->mEffectorName, "wave_2");
    EXPECT_EQ(space.FindObjectByName("c")->mEffectorName, "wave");
    // Each object runs its own copy.
    EXPECT_EQ(space.BoundTo("a"), space.GetEffector(0));
    EXPECT_EQ(space.BoundTo("b"), space.GetEffector(1));
    EXPECT_EQ(space.BoundTo("c"), space.GetEffector(2));
    EXPECT_EQ(space.BoundTo("d"), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(space.GetEffector(i)->GetTarget(), space.FindObjectByName(std::string(1, 'a' + i)));
    for (int i = 0; i < 3; ++i) space.GetEffector(i)->Update(0.5f);
    // The x channel writes the value of the update before. One update of 0.5 s leaves b at 0, and
    // this second one brings a to 50, so the two differ.
    space.GetEffector(0)->Update(0.5f);
    EXPECT_NE(space.FindObjectByName("a")->mX, space.FindObjectByName("b")->mX) << "copies move independently";
}

TEST(GameSpaceEffectors, NamingCases) {
    // In the last row the first "w" element finds two users and makes w_2 for a and w for b. The
    // second element finds just b still named w, so it adds no copy, and the list reads w_2,w,w.
    // In the unnamed row the empty name is numbered in the same way, which gives "_2" and an empty
    // name.
    struct Case {
        const char* what;
        std::string objects, effectors;
        const char* names;  // the space's effectors in order
        const char* bound;  // per object id: the name of the effector bound to it, "-" for none
    } cases[] = {
        {"one object, no copy", R"(<object id="a" effector="spin"/>)",
         R"(<effector name="spin"/><effector name="unused"/>)", "spin,unused", "spin"},
        {"unnamed effector: every object without an effector gets a copy", R"(<object id="a"/><object id="b"/>)",
         "<effector/>", "_2,", "_2,"},
        {"unknown type is skipped", R"(<object id="a" effector="spin"/>)",
         R"(<effector name="spin" type="nosuch"/>)", "", "-"},
        {"the pocket effector needs the factory", R"(<object id="a" effector="spin"/>)",
         R"(<effector name="spin" type="showpocket"/><effector name="spin" type="cadr"/>)", "spin", "spin"},
        {"second element of the same name binds the last object", R"(<object id="a" effector="w"/><object id="b" effector="w"/>)",
         R"(<effector name="w"/><effector name="w"/>)", "w_2,w,w", "w_2,w"},
    };
    for (const Case& c : cases) {
        Space space;
        space.LoadText(Room(c.objects, c.effectors).c_str());
        EXPECT_EQ(space.EffectorNames(), c.names) << c.what;
        std::string bound;
        for (const TObject* o : space.GetObjects())
            bound += (bound.empty() ? "" : ",") + (o->mEffector ? o->mEffector->GetName() : std::string("-"));
        EXPECT_EQ(bound, c.bound) << c.what;
    }
    // With the factory it decides, the pocket effector among its kinds.
    CreateFactories();
    {
        Space space;
        space.LoadText(Room(R"(<object id="a" effector="spin"/>)", R"(<effector name="spin" type="showpocket"/>)").c_str());
        EXPECT_EQ(space.EffectorNames(), "spin");
    }
    DestroyFactories();
    // The last of two same-named effectors wins the object.
    Space twice;
    twice.LoadText(Room(R"(<object id="a" effector="w"/><object id="b" effector="w"/>)",
                        R"(<effector name="w"/><effector name="w"/>)")
                       .c_str());
    // Both candidates are named w, so the names in the table cannot tell which one b got. The
    // pointer shows that it is the later element, at index 2.
    EXPECT_EQ(twice.BoundTo("b"), twice.GetEffector(2));
}

TEST(GameSpaceEffectors, AMatchingParentKeepsItsChildrenFromTheSameEffector) {
    Space space;
    space.LoadText(Room(R"(<object id="p" effector="e"><object id="kid" effector="e"/></object>
                             <object id="q"><object id="kid2" effector="f"/></object>)",
                        R"(<effector name="e_2"/><effector name="f"/>)")
                       .c_str());
    // Two objects name "e", none of the effectors: nothing renamed, nothing bound there.
    EXPECT_EQ(space.BoundTo("p"), nullptr);
    EXPECT_EQ(space.BoundTo("kid"), nullptr);
    EXPECT_EQ(space.BoundTo("kid2"), space.GetEffector(1)) << "a child is found below a parent that does not match";

    // Parent and child naming the same effector at binding time: the parent takes it and
    // its subtree is not searched for it.
    Space shared;
    XmlElement e(R"(<room><Objects><object id="p" effector="e"><object id="kid" effector="e"/></object></Objects>
                    <Effectors><effector name="e"/></Effectors></room>)");
    // The steps of LoadText are done by hand here, because a name has to be changed between
    // copying and binding.
    shared.LoadObjects(e.get()->FirstChildElement("Objects"), nullptr);
    shared.LoadEffectors(e.get()->FirstChildElement("Effectors"));
    EXPECT_EQ(shared.EffectorNames(), "e_2,e");
    // Loading renamed p to e_2. Setting it back makes parent and child both ask for the "e" at
    // index 1; p takes it, so kid goes without, and the copy e_2 finds no object.
    shared.FindObjectByName("p")->mEffectorName = "e";
    shared.BindEffectors();
    EXPECT_EQ(shared.BoundTo("p"), shared.GetEffector(1));
    EXPECT_EQ(shared.BoundTo("kid"), nullptr);
}

// Copying and binding look at each object, effector and copy a few times: four times the
// room is about four times the work, where comparing every object with every effector (or
// looking for every copy's object from the first) grows it sixteenfold.
TEST(GameSpaceEffectors, CopyingAndBindingGrowLinearlyWithTheRoom) {
    struct Shape {
        const char* what;
        std::string (*make)(int n);
    } shapes[] = {
        {"every object names one effector",
         [](int n) {
             std::string objects;
             for (int i = 0; i < n; ++i) objects += R"(<object effector="wave"/>)";
             return Room(objects, R"(<effector name="wave"/>)");
         }},
        {"every object names an effector of its own",
         [](int n) {
             std::string objects, effectors;
             for (int i = 0; i < n; ++i) {
                 objects += "<object effector=\"e" + std::to_string(i) + "\"/>";
                 effectors += "<effector name=\"e" + std::to_string(i) + "\"/>";
             }
             return Room(objects, effectors);
         }},
        {"trees of four, each object naming its own",
         [](int n) {
             std::string objects, effectors;
             // Builds four nested objects per round, so n must be a multiple of four for the count
             // to come out; 300 and 1200 both are.
             for (int i = 0; i < n; i += 4) {
                 for (int k = 0; k < 4; ++k) objects += "<object effector=\"e" + std::to_string(i + k) + "\">";
                 objects += "</object></object></object></object>";
             }
             for (int i = 0; i < n; ++i) effectors += "<effector name=\"e" + std::to_string(i) + "\"/>";
             return Room(objects, effectors);
         }},
        {"as many elements of one name as objects naming it",
         [](int n) {
             std::string objects, effectors;
             for (int i = 0; i < n; ++i) {
                 // The first element makes n - 1 copies and takes the last object itself. The n -
                 // 1 further elements match just that last object, so looking through the objects
                 // anew per element would make the work quadratic.
                 objects += R"(<object effector="w"/>)";
                 effectors += R"(<effector name="w"/>)";
             }
             return Room(objects, effectors);
         }},
    };
    for (const Shape& shape : shapes) {
        uint64_t work[2] = {0, 0};
        const int sizes[2] = {300, 1200};
        for (int k = 0; k < 2; ++k) {
            Space space;
            space.LoadText(shape.make(sizes[k]).c_str());
            work[k] = space.GetEffectorWork();
            // Every object runs an effector of which it is the target.
            int bound = 0;
            std::vector<TObject*> objects(space.GetObjects().begin(), space.GetObjects().end());
            // Children are appended while the loop runs, so the list grows to hold the whole tree.
            // An index survives the reallocation that insert may cause, where an iterator would
            // not, and o is copied out beforehand.
            for (size_t i = 0; i < objects.size(); ++i) {
                TObject* o = objects[i];
                objects.insert(objects.end(), o->mChildren.begin(), o->mChildren.end());
                if (o->mEffector && o->mEffector->GetTarget() == o) ++bound;
            }
            EXPECT_EQ(bound, sizes[k]) << shape.what;
        }
        // The lower bound guards against a counter that does not count, since 0 and then 0 would
        // pass the next check.
        EXPECT_GE(work[0], 300u) << shape.what;
        // Work may grow by 4.5 for four times the room. From 600 units, 2400 would pass under the
        // limit of 2700, while a quadratic 9600 would fail. Multiplying before halving keeps the
        // integer division from losing more than a fraction.
        EXPECT_LE(work[1], work[0] * 9 / 2) << shape.what << ": " << work[0] << " then " << work[1];
    }
}

TEST(GameSpaceEffectors, EffectorStateRoundTripsThroughTheSpaceRecord) {
    const std::string xml = Room(R"(<object id="a" effector="slide" moveable="1"/><object id="b" effector="slide"/>)",
                                 std::string(R"(<effector name="slide">)") + kSlide + "</effector>");
    Space saved;
    saved.LoadText(xml.c_str());
    for (int i = 0; i < 3; ++i) saved.GetEffector(0)->Update(0.2f);
    TBufferBin buffer;
    saved.SaveState(buffer);
    TBufferBin again;
    // Saved a second time because LoadState reads through the first record; this one stays as the
    // reference for the byte comparison.
    saved.SaveState(again);
    ASSERT_EQ(buffer.Size(), again.Size());

    Space restored;
    restored.LoadText(xml.c_str());
    restored.LoadState(buffer);
    EXPECT_FALSE(buffer.ReadFailed());
    TBufferBin copy;
    restored.SaveState(copy);
    EXPECT_EQ(copy.Bytes(), again.Bytes());
    // The restored copy goes on from where the saved one stood.
    saved.GetEffector(0)->Update(0.1f);
    // After three steps of 0.2 s the saved a stands at 40, one update behind its track at 60. The
    // next update writes that 60, so a restored track that lost its progress would show here.
    restored.GetEffector(0)->Update(0.1f);
    EXPECT_FLOAT_EQ(restored.FindObjectByName("a")->mX, saved.FindObjectByName("a")->mX);
}

TEST(GameSpaceEffectors, AnObjectItsTrajectoryHidesIsStoredHidden) {
    for (const char* hide : {"1", "0"}) {
        TObject o;
        TTrajectoryEffector trajectory;
        XmlElement e((std::string("<effector type='trajectory' hide='") + hide + "'/>").c_str());
        trajectory.Load(e.get());
        // The trajectory is a local reached by a plain pointer, and no target is set: SaveState
        // finds the hiding effector through mEffector alone.
        o.mEffector = &trajectory;
        TBufferBin buffer;
        o.SaveState(buffer);
        TObject back;
        back.LoadState(buffer);
        // With hide 1 the record says hidden while the living object stays visible, so a load
        // brings back something other than what is drawn now. With hide 0 the stored and the
        // current visibility agree.
        EXPECT_EQ(back.IsVisible(), std::string(hide) == "0") << hide;
        EXPECT_TRUE(o.IsVisible()) << "still drawn";
    }
}
