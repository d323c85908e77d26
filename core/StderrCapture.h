// Standard error taken aside for the length of a few calls into libraries that print there
// instead of reporting: on a machine without a sound device, ALSA and the sound library
// print nine lines while the device is opened, and Wayland's client library prints one
// when XDG_RUNTIME_DIR is not set, where a start prints nothing of its own. What is printed
// while a capture runs goes to the log, a line each, not to the player's terminal.
// The process's descriptor 2 itself is pointed at an anonymous file and back, so every
// writer is caught: the C library's stream, a library's own write, any thread's. A capture
// is therefore kept to the calls that print, and the game's own terminal lines are never
// printed inside one.
#pragma once

#include <string>

class TStderrCapture {
public:
    // Starts taking standard error aside. Where it cannot (descriptor 2 not open, no
    // anonymous file, a capture running already), nothing is taken and the terminal gets
    // what is printed, as without a capture.
    TStderrCapture();
    // Ends the capture, keeping what was printed for nobody, if End was not called.
    ~TStderrCapture();
    TStderrCapture(const TStderrCapture&) = delete;
    TStderrCapture& operator=(const TStderrCapture&) = delete;

    bool Capturing() const { return mSaved >= 0; }
    // Puts standard error back and writes what was printed meanwhile into the log, each
    // line as "said on standard error while WHILE: LINE" (empty lines left out), at most
    // kMostLines of them and kMostBytes in all; what is left out is counted in one more
    // line. Nothing when nothing was printed or nothing was captured.
    void EndIntoLog(const char* whileDoing);
    // Puts standard error back and returns what was printed meanwhile, at most kMostBytes.
    std::string End();

    static constexpr size_t kMostBytes = 16384;
    static constexpr size_t kMostLines = 64;

private:
    int mSaved = -1;     // descriptor 2 as it was
    int mCaptured = -1;  // the anonymous file
    // Bytes printed past kMostBytes, known at End.
    size_t mLeftOut = 0;
};
