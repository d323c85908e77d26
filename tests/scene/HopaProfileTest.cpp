/*
 * Checks how play time is written as text, how a hidden-object profile keeps its name and value
 * pairs through a save, and how a space is found by name. The profile's flag byte picks one of two
 * timers, and the chosen one is written with words from the loaded terms or, where a word is
 * missing, a default. Terms and log are shared by the whole process, so the test that loads terms
 * destroys both at its end.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Log.h"
#include "core/Termins.h"
#include "scene/GameSpace.h"
#include "scene/HopaProfile.h"

using namespace testsupport;

TEST(HopaProfile, DurationTextsKeepAllThreePartsUnwrappedAndSigned) {
    struct Case {
        float seconds;
        const char16_t* text;
    } cases[] = {
        {3725.9f, u"1 hours, 2 minutes, 5 secundes"},
        {59.99f, u"0 hours, 0 minutes, 59 secundes"},
        {90000.0f, u"25 hours, 0 minutes, 0 secundes"},
        {-61.0f, u"0 hours, -1 minutes, -1 secundes"},
    };
    // Fractions are cut off, so 3725.9 is 3600 + 2 * 60 + 5. Hours do not wrap into days, and for
    // -61 the minutes and seconds each carry the sign.
    for (const Case& c : cases) {
        GameTimer timer;
        timer.mValue = c.seconds;
        EXPECT_EQ(FormatDuration(timer), c.text) << c.seconds;
    }
}

TEST(HopaProfile, DurationWordsComeFromTheTerms) {
    UseGameIdentity();
    ScopedWorkDir work;
    work.Write("assets/termins.txt", "[t]\r\nhours=h\r\nminutes=min\r\n");
    ASSERT_TRUE(GetTermins()->LoadTxt("termins.txt"));
    THopaBaseUserInfo profile;
    profile.mFirstTimer.mValue = 61;
    profile.mSecondTimer.mValue = 7200;
    // The terms give no word for seconds, so the default stays.
    EXPECT_EQ(profile.FormatActiveTimer(), u"0 h, 1 min, 1 secundes");
    profile.SetFlagByte();  // the profile's own flag byte switches the counter
    EXPECT_EQ(profile.FormatActiveTimer(), u"2 h, 0 min, 0 secundes");
    DestroyTermins();
    DestroyLog();
}

TEST(HopaProfile, PairsAreTheProfilesOwnAndSavedWithIt) {
    UseGameIdentity();
    THopaBaseUserInfo profile;
    profile.SetValue("lamp", "on");
    profile.SetValue("lamp", "off");
    EXPECT_TRUE(profile.HasPair("lamp", "off"));
    EXPECT_FALSE(profile.HasPair("lamp", "on"));
    ASSERT_TRUE(profile.Save("user:hopa"));
    THopaBaseUserInfo loaded;
    ASSERT_TRUE(loaded.Load("user:hopa"));
    EXPECT_TRUE(loaded.HasPair("lamp", "off"));
    DestroyLog();
}

TEST(HopaProfile, ThisGamesProfileIsNeverAHiddenObjectProfile) {
    EXPECT_EQ(GetHopaUserInfo(), nullptr);
    EXPECT_EQ(gSpaceList, nullptr);
}

TEST(HopaProfile, SpaceLookupByWholeName) {
    SpaceList list;
    TGameSpace current;
    EXPECT_EQ(list.FindByName(""), nullptr);
    list.mCurrent = &current;
    EXPECT_EQ(list.FindByName(""), &current);  // even with no spaces listed
    TGameSpace hall, hallway;
    hall.mSpaceName = "hall";
    hallway.mSpaceName = "hallway";
    // The longer name comes first, so a prefix match would return the wrong space.
    list.mSpaces = {&hallway, &hall};
    EXPECT_EQ(list.FindByName("hall"), &hall);
    EXPECT_EQ(list.FindByName("hal"), nullptr);
}
