/*
 * Turns type names into objects and checks the kind each one reports, first for names the
 * framework knows, then for a probe class registered at run time and made through
 * MakeObjectByType. An unknown name yields null, so results are checked before use. The last test
 * loads two elements into one object to show where its time comes from.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>

#include "scene/Factories.h"
#include "scene/Object.h"
#include "scene/ObjectFactory.h"
#include "scene/SimpleObjects.h"

namespace {
struct TProbeObject : TObject {
    int32_t GetType() const override { return 85; }
    int32_t mUnset;  // no initializer: the factory's zero fill is all that sets it
};
}  // namespace

TEST(ObjectFactory, FrameworkNamesEmptyNameAndUnknownNames) {
    struct Case {
        const char* type;
        int kind;  // -1: no object
    } cases[] = {
        {"", 0}, {"switcher", 2}, {"hidden", 1}, {"doublescore", 67}, {"transp", 40},
        {"sound_obj", 54}, {"dialog_obj", 56},
        {"Switcher", -1}, {"box", -1}, {"transp ", -1}, {"labyrinth_object", 26},
    };
    // The match is exact: a capital letter or a trailing space, as in "Switcher" and "transp ",
    // gives no object, while the empty name gives one of kind 0.
    for (const Case& c : cases) {
        std::unique_ptr<TObject> o(TObjectFactory::CreateObject(c.type));
        if (c.kind < 0) {
            EXPECT_EQ(o, nullptr) << c.type;
        } else {
            ASSERT_NE(o, nullptr) << c.type;
            EXPECT_EQ(o->GetType(), c.kind) << c.type;
        }
    }
    TObjectFactory factory;
    std::unique_ptr<TObject> viaInstance(factory.Create(""));
    EXPECT_NE(viaInstance, nullptr);
}

TEST(ObjectFactory, RegisteredClassesAreMadeZeroFilledUnderEveryName) {
    RegisterObjectClass<TProbeObject>({"probe", "probe2"});
    for (const char* name : {"probe", "probe2"}) {
        std::unique_ptr<TObject> o(MakeObjectByType(name));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetType(), 85);
        EXPECT_EQ(static_cast<TProbeObject*>(o.get())->mUnset, 0);
        EXPECT_EQ(o->mClickStep, -1);  // constructors still run
    }
}

TEST(DoubleScoreObject, TimeIsStoredFromTheDescription) {
    TDoubleScoreObject o;
    EXPECT_FLOAT_EQ(o.mTime, 7.0f);
    TiXmlDocument doc;
    doc.Parse("<object time='3.5'/>");
    o.Load(doc.RootElement(), "");
    EXPECT_FLOAT_EQ(o.mTime, 3.5f);
    TiXmlDocument bare;
    bare.Parse("<object/>");
    // Loading without a time replaces the earlier 3.5 with 9, not with the 7 set by construction.
    o.Load(bare.RootElement(), "");
    EXPECT_FLOAT_EQ(o.mTime, 9.0f);
}
