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
    // Formatted straight into the line's room: a message of megabytes (a picture name built
    // from a huge attribute, say) costs no copy of its own size, only the count of it.
    mText.assign(kLongestLine + 1, '\0');
    va_list args;
    va_start(args, format);
    int needed = std::vsnprintf(mText.data(), mText.size(), format, args);
    va_end(args);
    if (needed < 0) needed = 0;
    const size_t length = static_cast<size_t>(needed);
    if (length <= kLongestLine) {
        mText.resize(length);
    } else {
        // Cut before a UTF-8 continuation byte never, so the line stays readable text.
        size_t keep = kLongestLine - kCutMarkRoom;
        while (keep > 0 && (static_cast<unsigned char>(mText[keep]) & 0xC0) == 0x80) --keep;
        mText.resize(keep);
        mText += FormatCutMark(length);
    }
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

std::string TLog::FormatCutMark(size_t length) {
    char mark[kCutMarkRoom + 1];
    std::snprintf(mark, sizeof(mark), " ... [cut: %zu bytes in all]", length);
    return mark;
}
