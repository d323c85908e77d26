#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/VideoStart.h"

namespace {

// Sets an environment variable for the scope, putting back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name) {
        const char* before = std::getenv(name);
        mHad = before != nullptr;
        if (mHad) mBefore = before;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (mHad)
            setenv(mName.c_str(), mBefore.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }

private:
    std::string mName;
    std::string mBefore;
    bool mHad = false;
};

const std::vector<std::string> kDebianDrivers = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};

}  // namespace

// The drivers that open no display are left out of what SDL may take unasked, whatever
// their case; the others keep SDL's order.
TEST(VideoStart, TheDriversThatOpenNoDisplayAreLeftToBeAskedFor) {
    for (const char* name : {"offscreen", "dummy", "evdev", "Offscreen", "DUMMY"})
        EXPECT_TRUE(IsDisplaylessVideoDriver(name)) << name;
    for (const char* name : {"x11", "wayland", "KMSDRM", "kmsdrm", ""}) EXPECT_FALSE(IsDisplaylessVideoDriver(name)) << name;
    EXPECT_EQ(DisplayVideoDrivers(kDebianDrivers), "x11,wayland,KMSDRM");
    EXPECT_EQ(DisplayVideoDrivers({"dummy", "wayland", "offscreen", "x11"}), "wayland,x11");
    EXPECT_EQ(DisplayVideoDrivers({"offscreen", "dummy"}), "");
    // The SDL this is built against lists drivers, and the displayless ones are not among
    // those it may take unasked.
    const std::string taken = DisplayVideoDrivers(SdlVideoDrivers());
    for (const char* name : {"offscreen", "dummy", "evdev"}) EXPECT_EQ(taken.find(name), std::string::npos) << taken;
}

// What a failed start says: the name that is no driver, or the displays that did not open
// by their names, always with SDL's own words; outside values shown printable.
TEST(VideoStart, AFailedStartSaysWhatFailedAndNamesTheDisplays) {
    const char* unset = nullptr;
    struct Case {
        const char* asked;
        const char* display;
        const char* wayland;
        const char* sdlError;
        const char* expected;
    } cases[] = {
        {"", unset, unset, "x11,wayland,KMSDRM not available",
         "cannot open a display (DISPLAY not set, WAYLAND_DISPLAY not set); SDL says: \"x11,wayland,KMSDRM not "
         "available\""},
        {"", ":97", unset, "x11,wayland,KMSDRM not available",
         "cannot open a display (DISPLAY=\":97\", WAYLAND_DISPLAY not set); SDL says: \"x11,wayland,KMSDRM not "
         "available\""},
        {"", ":97", "wayland-3", "x11,wayland,KMSDRM not available",
         "cannot open a display (DISPLAY=\":97\", WAYLAND_DISPLAY=\"wayland-3\"); SDL says: \"x11,wayland,KMSDRM "
         "not available\""},
        {"x11", unset, unset, "x11 not available",
         "cannot open a display with SDL_VIDEODRIVER=\"x11\" (DISPLAY not set, WAYLAND_DISPLAY not set); SDL says: "
         "\"x11 not available\""},
        // A list that names one driver SDL has is a display that did not open.
        {"nosuch,X11", ":5", unset, "nosuch,X11 not available",
         "cannot open a display with SDL_VIDEODRIVER=\"nosuch,X11\" (DISPLAY=\":5\", WAYLAND_DISPLAY not set); SDL "
         "says: \"nosuch,X11 not available\""},
        {"nosuch", ":0", unset, "nosuch not available",
         "SDL_VIDEODRIVER=\"nosuch\" names no video driver SDL has (x11, wayland, KMSDRM, offscreen, dummy, evdev); "
         "SDL says: \"nosuch not available\""},
        {",,", ":0", unset, ",, not available",
         "SDL_VIDEODRIVER=\",,\" names no video driver SDL has (x11, wayland, KMSDRM, offscreen, dummy, evdev); SDL "
         "says: \",, not available\""},
        {"", "\x1b]0;x\a:1", unset, "",
         "cannot open a display (DISPLAY=\"?]0;x?:1\", WAYLAND_DISPLAY not set); SDL says: \"nothing\""},
    };
    for (const Case& c : cases) {
        VideoStartAttempt attempt;
        attempt.askedDrivers = c.asked;
        attempt.sdlDrivers = kDebianDrivers;
        attempt.x11Display = c.display;
        attempt.waylandDisplay = c.wayland;
        attempt.sdlError = c.sdlError;
        EXPECT_EQ(VideoStartFailureText(attempt), c.expected) << "asked \"" << c.asked << "\"";
    }
}

// A start on a driver that opens no display has no window, and says so in one line with
// the reason; a driver that opens one says nothing. Outside values shown printable.
TEST(VideoStart, AStartWithoutADisplaySaysItHasNoWindowAndWhy) {
    struct Case {
        const char* asked;
        const char* driver;
        const char* expected;
    } cases[] = {
        {"dummy", "dummy",
         "no window: SDL_VIDEODRIVER=\"dummy\" chose SDL's video driver \"dummy\", which opens no display (it is "
         "meant for tests); the game runs unseen, holding its player folder, until it is ended"},
        {"nosuch,offscreen", "offscreen",
         "no window: SDL_VIDEODRIVER=\"nosuch,offscreen\" chose SDL's video driver \"offscreen\", which opens no "
         "display (it is meant for tests); the game runs unseen, holding its player folder, until it is ended"},
        {"", "offscreen",
         "no window: SDL took its video driver \"offscreen\", which opens no display (it is meant for tests); the "
         "game runs unseen, holding its player folder, until it is ended"},
        {"\x1b[2Jdummy", "dummy",
         "no window: SDL_VIDEODRIVER=\"?[2Jdummy\" chose SDL's video driver \"dummy\", which opens no display (it "
         "is meant for tests); the game runs unseen, holding its player folder, until it is ended"},
        {"x11", "x11", ""},
        {"", "wayland", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplaylessStartText(c.asked, c.driver), c.expected) << c.asked << " / " << c.driver;
}

// A driver named that SDL does not have fails the start, with SDL shut down and the words
// for it; the dummy driver asked for starts.
TEST(VideoStart, ADriverSdlDoesNotHaveFailsTheStartAndSaysSo) {
    {
        ScopedEnv driver("SDL_VIDEODRIVER", "nosuch");
        std::string failure;
        EXPECT_FALSE(StartSdlVideoAndAudio(failure));
        EXPECT_EQ(failure.rfind("SDL_VIDEODRIVER=\"nosuch\" names no video driver SDL has (", 0), 0u) << failure;
        EXPECT_NE(failure.find("SDL says: \"nosuch not available\""), std::string::npos) << failure;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0u);
    }
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    std::string failure;
    ASSERT_TRUE(StartSdlVideoAndAudio(failure)) << failure;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    EXPECT_EQ(SDL_GetHint(SDL_HINT_VIDEODRIVER), std::string("dummy"));
    SDL_Quit();
}

// Asked for nothing, SDL is given its drivers but the displayless ones for the start alone:
// the hint is put back afterwards, so a later start reads the environment again.
TEST(VideoStart, TheDriverListGivenToSdlIsPutBackAfterTheStart) {
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir");
    std::string failure;
    // Without a display the start fails, unless the machine's console gives SDL one.
    if (StartSdlVideoAndAudio(failure)) {
        EXPECT_FALSE(IsDisplaylessVideoDriver(SDL_GetCurrentVideoDriver()));
        SDL_Quit();
    } else {
        EXPECT_EQ(failure.rfind("cannot open a display (DISPLAY not set, WAYLAND_DISPLAY not set); SDL says: ", 0), 0u)
            << failure;
    }
    EXPECT_EQ(SDL_GetHint(SDL_HINT_VIDEODRIVER), nullptr);
}
