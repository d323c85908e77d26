// String constants shared by many units: the settings path and the profile and scene flag names.
#pragma once

constexpr const char* SETTINGS_FILE = "user:settings.dat";
