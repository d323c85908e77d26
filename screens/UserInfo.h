// The player's profile: progress, options and volumes.
#pragma once

#include "core/BaseUserInfo.h"

class TUserInfo : public TBaseUserInfo {};

TUserInfo* GetUserInfo();
// Makes the game's profile and rewards the ones the engine's settings work on.
void InstallProfileProvider();
