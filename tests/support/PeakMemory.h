// The process's resident memory as the kernel counts it, for tests that a few hostile bytes
// make the game hold no large allocation: the high-water mark is started afresh before the
// work and read after it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline long MemoryStatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") != 0) continue;
        long kib = -1;
        std::istringstream(line.substr(field.size() + 1)) >> kib;
        return kib;
    }
    return -1;
}

// How far the resident memory rose above what it was when the object was made.
class PeakMemoryGrowth {
public:
    PeakMemoryGrowth() {
        // Writing 5 makes the high-water mark the memory resident now.
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.flush();
        mOk = static_cast<bool>(reset);
        mStart = MemoryStatusKiB("VmRSS");
    }
    // False when the high-water mark could not be started afresh (the growth means nothing).
    bool Ok() const { return mOk && mStart >= 0; }
    long KiB() const { return MemoryStatusKiB("VmHWM") - mStart; }

private:
    bool mOk = false;
    long mStart = -1;
};

}  // namespace testsupport
