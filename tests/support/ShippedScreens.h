// The screen descriptions the game ships: the files of the built assets' "ui/" folder, so
// that tests walking every screen cover a new one without being told.
#pragma once

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace testsupport {

// The descriptions under "ui/" that describe no screen or popup: the bonus-time counter's
// ring and the board's background particles. Every other file there is a screen's.
inline const char* const kNotScreens[] = {"combo.xml", "mainback.xml"};

// Every screen description, as "ui/<name>.xml", sorted.
inline std::vector<std::string> ShippedScreenFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(BuildDir() + "/assets/ui")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml") continue;
        if (std::find(std::begin(kNotScreens), std::end(kNotScreens), name) != std::end(kNotScreens)) continue;
        files.push_back("ui/" + name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace testsupport
