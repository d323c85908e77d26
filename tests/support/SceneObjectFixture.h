// A test bench for scene-object classes: a small game space loaded from a room
// description written as text, with the objects made by the real factory, the space as
// their listener, and a log of every list the objects send up ("activate a,b", "flag f").
// The space carries out the activate, deactivate, show, hide, lock and unlock lists on its
// own objects by id, as a room does, so chains of objects work in the tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "XmlFixture.h"
#include "core/Log.h"
#include "core/Random.h"
#include "scene/Factories.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"
#include "scene/ObjectListener.h"
#include "scene/StepValues.h"

namespace testsupport {

class FixtureSpace : public TGameSpace {
public:
    ~FixtureSpace() override { ClearObjects(true); }

    // Loads "<room><Common .../><Objects>...</Objects></room>"; false when it does not parse.
    bool LoadText(const std::string& xml) {
        XmlElement e(xml.c_str());
        if (!e.get()) return false;
        LoadSettings(e.get()->FirstChildElement("Common"));
        LoadObjects(e.get()->FirstChildElement("Objects"), nullptr);
        SetObjectsListener(this);
        return true;
    }

    void ActivateObjects(const std::vector<ObjectRef>& refs) override {
        Log("activate", refs);
        for (TObject* o : Find(refs)) o->ActivateNoArgs();
    }
    void DeactivateObjects(const std::vector<ObjectRef>& refs) override {
        Log("deactivate", refs);
        for (TObject* o : Find(refs)) o->DeactivateNoArgs();
    }
    void ShowObjects(const std::vector<ObjectRef>& refs) override {
        Log("show", refs);
        for (TObject* o : Find(refs)) o->SetVisible(true);
    }
    void HideObjects(const std::vector<ObjectRef>& refs) override {
        Log("hide", refs);
        for (TObject* o : Find(refs)) o->SetVisible(false);
    }
    void LockObjects(const std::vector<ObjectRef>& refs) override {
        Log("lock", refs);
        for (TObject* o : Find(refs)) o->Lock();
    }
    void UnlockObjects(const std::vector<ObjectRef>& refs) override {
        Log("unlock", refs);
        for (TObject* o : Find(refs)) o->Unlock();
    }
    bool OnFlagRaised(const FlagRecord& flag, TObject*) override {
        lines.push_back("flag " + flag.mName);
        return false;
    }
    bool OnStepMessage(std::string text, TObject*) override {
        lines.push_back("message " + text);
        return false;
    }
    bool OnObjectClicked(TObject* object) override {
        lines.push_back("clicked " + object->GetName());
        return false;
    }

    // Sounds played through the space (an empty name plays nothing), kept apart from the lines.
    void PlaySound(const std::string& name) override {
        if (!name.empty()) sounds.push_back(name);
        TGameSpace::PlaySound(name);
    }

    // The logged lines joined with "; ", then forgotten.
    std::string Take() {
        std::string s;
        for (const std::string& l : lines) s += (s.empty() ? "" : "; ") + l;
        lines.clear();
        return s;
    }

    std::vector<std::string> lines;
    std::vector<std::string> sounds;

private:
    void Log(const char* what, const std::vector<ObjectRef>& refs) {
        std::string s = what;
        for (size_t i = 0; i < refs.size(); ++i) s += (i ? "," : " ") + refs[i].mObject;
        lines.push_back(s);
    }
    std::vector<TObject*> Find(const std::vector<ObjectRef>& refs) {
        std::vector<TObject*> out;
        for (const ObjectRef& r : refs) {
            if (TObject* o = FindObjectByName(r.mObject)) out.push_back(o);
        }
        return out;
    }
};

// Drawing test with a fixture space; Load builds the space from the objects' XML.
class SceneObjectTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        UseGameIdentity();
        CreateFactories();
        SRand(1);
    }
    void TearDown() override {
        space.reset();
        DestroyFactories();
        DestroyLog();
    }

    // objects: the <object> elements; the space's folder is "rooms/test/".
    void Load(const std::string& objects) {
        space.reset(new FixtureSpace());
        ASSERT_TRUE(space->LoadText("<room><Common name=\"test\" folder=\"rooms/test/\"/><Objects>" + objects +
                                    "</Objects></room>"));
    }
    // The object of that id, cast to the class the test expects (fails the test otherwise).
    template <typename T = TObject>
    T* Get(const std::string& id) {
        TObject* o = space->FindObjectByName(id);
        EXPECT_NE(o, nullptr) << id;
        T* t = dynamic_cast<T*>(o);
        EXPECT_NE(t, nullptr) << id << " is not of the expected class";
        return t;
    }
    // Updates the space n times by dt.
    void Step(float dt, int n = 1) {
        for (int i = 0; i < n; ++i) space->Update(dt);
    }
    static SceneMouseEvent At(int x, int y) {
        SceneMouseEvent e;
        e.mX = x;
        e.mY = y;
        e.mButton = 1;
        return e;
    }
    bool Click(int x, int y) {
        const bool taken = space->OnMouseDown(At(x, y));
        space->OnMouseUp(At(x, y));
        return taken;
    }

    // What the log holds so far.
    static std::string LogText() { return ReadFile(UserFolder() + "/log.txt"); }

    std::unique_ptr<FixtureSpace> space;
};

}  // namespace testsupport
