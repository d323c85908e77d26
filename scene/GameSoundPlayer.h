// The sound side of a game space: scene objects play their sounds through the outermost
// space that holds them. Both operations do nothing here.
#pragma once

#include <string>

class TGameSoundPlayer {
public:
    virtual ~TGameSoundPlayer() = default;
    virtual void PlaySound(const std::string& name) {}
    virtual void PlayRunSounds() {}
};
