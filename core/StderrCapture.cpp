/*
 * Points descriptor 2 at an in-memory file and later copies the saved descriptor back over it,
 * then reads what the file collected. The constructor opens a capture, End closes it and returns
 * the text, and EndIntoLog cuts that text into log lines. A non-negative mSaved marks a running
 * capture, so a second End, such as the destructor's, returns an empty text.
 */
#include "core/StderrCapture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include "core/Log.h"

namespace {

// One capture at a time: a second would take the first one's file for standard error.
bool gCapturing = false;

}  // namespace

TStderrCapture::TStderrCapture() {
    if (gCapturing) return;
    // Text still waiting in the stdio buffer belongs to the terminal, so it goes out before the
    // switch.
    std::fflush(stderr);
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0) return;
    const int captured = memfd_create("km-stderr", MFD_CLOEXEC);
    if (captured < 0 || dup2(captured, STDERR_FILENO) < 0) {
        if (captured >= 0) close(captured);
        close(saved);
        return;
    }
    mSaved = saved;
    mCaptured = captured;
    gCapturing = true;
}

TStderrCapture::~TStderrCapture() { End(); }

std::string TStderrCapture::End() {
    if (mSaved < 0) return std::string();
    // Flushed while descriptor 2 still points at the file, or buffered text would reach the
    // terminal after the switch back.
    std::fflush(stderr);
    dup2(mSaved, STDERR_FILENO);
    close(mSaved);
    mSaved = -1;
    gCapturing = false;
    std::string text;
    const off_t size = lseek(mCaptured, 0, SEEK_END);
    if (size > 0) {
        const size_t kept = static_cast<size_t>(size) < kMostBytes ? static_cast<size_t>(size) : kMostBytes;
        text.resize(kept);
        const ssize_t got = pread(mCaptured, text.data(), kept, 0);
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        mLeftOut = static_cast<size_t>(size) - text.size();
    }
    close(mCaptured);
    mCaptured = -1;
    return text;
}

void TStderrCapture::EndIntoLog(const char* whileDoing) {
    const std::string text = End();
    size_t lines = 0, at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) {
            if (lines == kMostLines) break;
            GetLog()->Write("said on standard error while %s: %s", whileDoing, text.substr(at, end - at).c_str());
            ++lines;
        }
        at = end + 1;
    }
    // After a last line without '\n', at is one past the size, and the unsigned subtraction would
    // wrap without the comparison.
    const size_t leftOut = mLeftOut + (at < text.size() ? text.size() - at : 0);
    if (leftOut > 0)
        GetLog()->Write("said on standard error while %s: %zu bytes more, not logged", whileDoing, leftOut);
    mLeftOut = 0;
}
