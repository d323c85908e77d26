#include "core/Log.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>

static TLog* gLog = nullptr;

TLog* GetLog() {
    if (!gLog) gLog = new TLog();
    return gLog;
}

void DestroyLog() {
    if (!gLog) return;
    gLog->Close();
    delete gLog;
    gLog = nullptr;
}

void DebugLog(const char*, ...) {}

TLog::TLog() {
    mText.reserve(10240);
    mFile.Open("user:log.txt", true);
}

TLog::~TLog() = default;

void TLog::Close() {
    std::lock_guard<std::mutex> lock(mMutex);
    mFile.Close();
}

void TLog::Write(const char* format, ...) {
    std::lock_guard<std::mutex> lock(mMutex);
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed < 0) needed = 0;
    mText.assign(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(mText.data(), mText.size(), format, again);
    va_end(again);
    mText.resize(static_cast<size_t>(needed));
    SDL_Log("%s", mText.c_str());
    if (mFile.IsOpen()) {
        mText.push_back('\n');
        mFile.Write(mText.data(), mText.size());
        mFile.Flush();
    } else if (SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION) > SDL_LOG_PRIORITY_INFO) {
        // Without its file the log must still be seen: SDL prints its lines on standard
        // error unless it was told to drop them, and then they go there from here.
        std::fprintf(stderr, "%s\n", mText.c_str());
    }
}
