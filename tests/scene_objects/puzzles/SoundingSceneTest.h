// A scene-object bench whose sound manager plays into a recording back end, for puzzles
// whose answers are sounds: Plays("move") counts the plays of the sound id "move" (each id
// names the file "<id>.ogg").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FakeSoundBackend.h"
#include "SceneObjectFixture.h"
#include "core/sound/SoundManager.h"

namespace testsupport {

class SoundingSceneTest : public SceneObjectTest {
protected:
    void UseSounds(const std::vector<std::string>& ids) {
        std::string list = "<sounds>";
        for (const std::string& id : ids) list += "<sound id='" + id + "' name='" + id + "'/>";
        dir.Write("assets/sounds.xml", list + "</sounds>");
        sound.reset(new FakeSoundBackend());
        GetSoundManager()->LoadSounds("sounds.xml");
    }
    void TearDown() override {
        SceneObjectTest::TearDown();
        if (sound) DestroySoundManager();
        sound.reset();
    }
    size_t Plays(const std::string& id) const { return sound->PlaysOf("/" + id + ".ogg").size(); }

    std::unique_ptr<FakeSoundBackend> sound;
};

}  // namespace testsupport
