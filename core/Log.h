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
    // printf-style. Messages of any length are kept whole; arguments are data, never formats.
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Close();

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
