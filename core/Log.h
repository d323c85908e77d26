// The engine's only log: every message goes to SDL's log output and, one message per
// line, to "log.txt" in the per-user folder (emptied at every start). Written from the
// main thread and the audio thread, so writers are serialised.
#pragma once

#include <mutex>
#include <string>

#include "core/File.h"

class TLog {
public:
    TLog();
    ~TLog();
    // printf-style; arguments are data, never formats. A message longer than kLongestLine
    // bytes is cut to that length, its end marked " ... [cut: N bytes in all]".
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Close();

    static constexpr size_t kLongestLine = 4096;
    // The mark's longest form, for a length of 20 digits.
    static constexpr size_t kCutMarkRoom = 48;
    // The mark that ends a cut line.
    static std::string FormatCutMark(size_t length);

private:
    std::mutex mMutex;
    std::string mText;
    TFile mFile;
};

TLog* GetLog();
// Closes the file and deletes the log; the next GetLog starts a new one.
void DestroyLog();
// The debug entry point: compiled empty on purpose, its messages go nowhere.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
