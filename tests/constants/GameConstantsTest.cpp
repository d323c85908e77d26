/*
 * Checks the shared string constants row by row against a table that pairs each constant's
 * identifier and live value with the text written out by hand. One test walks the table: it
 * compares the texts, then derives the identifier from the value and compares that too. Flags go
 * through a function that rebuilds the FLAG_ name, while tips must be named exactly as their
 * value. A set filled across all the rows catches two constants that share a text.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "constants/GameConstants.h"

namespace {

// One row of the table. The first two fields both come from the ROW macro, so a failure message
// can't name a different constant from the one tested.
struct ConstantCase {
    const char* name;
    const char* value;
    // Written as a literal and not taken from the header, so a changed constant shows up as a
    // mismatch.
    const char* expected;
};

// The # operator turns the argument into text as it is spelled, so ROW(FLAG_PD) gives "FLAG_PD",
// FLAG_PD and fills name and value in that order.
#define ROW(constant) #constant, constant

// Every shared constant, in the header's order, with the text other units and saved
// profiles rely on.
const ConstantCase kConstants[] = {
    {ROW(FLAG_SHOWING_INTERACTIVE_HELP), "ShowingInteractiveHelp"},
    {ROW(FLAG_INTERACTIVE_HELP_SHOWN), "InteractiveHelpShown"},
    {ROW(FLAG_ASKED_FOR_INTERACTIVE_HELP), "AskedForInteractiveHelp"},
    {ROW(FLAG_CALL_NOTEBOOK), "CallNotebook"},
    {ROW(FLAG_NOTEBOOK_RECORD), "NotebookRecord"},
    {ROW(FLAG_NOTEBOOK_DIALOG_CLOSED), "NotebookDialogClosed"},
    {ROW(FLAG_T), "T"},
    {ROW(FLAG_PD), "PD"},
    {ROW(FLAG_PH), "PH"},
    {ROW(FLAG_HO), "HO"},
    {ROW(FLAG_GSD), "GSD"},
    {ROW(FLAG_AT), "AT"},
    {ROW(FLAG_TARVIK_VIDEO_PLAYED), "TarvikVideoPlayed"},
    {ROW(FLAG_DORVEX_VIDEO_PLAYED), "DorvexVideoPlayed"},
    {ROW(FLAG_LOCKED_GO_BACK), "LockedGoBack"},
    {ROW(FLAG_VP), "VP"},
    {ROW(FLAG_NEW_GAME), "NewGame"},
    {ROW(FLAG_HOTEL_ROOM_DOOR_OPENED), "HotelRoomDoorOpened"},
    {ROW(FLAG_NOTE_BOOK_ENABLED), "NoteBookEnabled"},
    {ROW(FLAG_MAP_ADDED), "MapAdded"},
    {ROW(FLAG_MAP_ENABLED), "MapEnabled"},
    {ROW(FLAG_HINT_ADDED), "HintAdded"},
    {ROW(FLAG_HINT_ENABLED), "HintEnabled"},
    {ROW(FLAG_PERS_ADD), "PersAdd"},
    {ROW(FLAG_EVIDENCE_ADD), "EvidenceAdd"},
    {ROW(FLAG_EVIDENCE_NET_ADD), "EvidenceNetAdd"},
    {ROW(FLAG_ANOMAL_ADD), "AnomalAdd"},
    {ROW(FLAG_READ_NOTES_IN_HOTEL_ROOM), "ReadNotesInHotelRoom"},
    {ROW(FLAG_02_HO_COMPLETED), "02HoCompleted"},
    {ROW(FLAG_CLOCK_BALL_CLOCK_EFFECT_STARTED), "ClockBallClockEffectStarted"},
    {ROW(FLAG_CLOCK_BALL_EFFECT_ENDED), "ClockBallEffectEnded"},
    {ROW(FLAG_02_FIREBALLAWAY), "02fireballaway"},
    {ROW(FLAG_LOC_2_HINT_WAS_SHOWED), "Loc2HintWasShowed"},
    {ROW(FLAG_STATE_CASE_READY), "StateCaseReady"},
    {ROW(FLAG_STATE_FUEL_READY), "StateFuelReady"},
    {ROW(FLAG_STATE_ALL_GHOSTS_CAUGHT), "StateAllGhostsCaught"},
    {ROW(FLAG_SHOW_GHOSTS_HINT), "ShowGhostsHint"},
    {ROW(FLAG_STATE_CHAMBER_CLOSED), "StateChamberClosed"},
    {ROW(FLAG_STATE_BACK_BTN), "StateBackBtn"},
    {ROW(FLAG_WALL), "Wall"},
    {ROW(TIP_DIALOG), "TIP_DIALOG"},
    {ROW(ACTIVE_ZONE_TIP), "ACTIVE_ZONE_TIP"},
    {ROW(TIP_ZOOM), "TIP_ZOOM"},
    {ROW(TIP_TOOL), "TIP_TOOL"},
    {ROW(TIP_NEXTLOC), "TIP_NEXTLOC"},
    {ROW(TIP_TOOLPLUS), "TIP_TOOLPLUS"},
    {ROW(TIP_XO), "TIP_XO"},
    {ROW(TIP_XO_TAKE_ITEM), "TIP_XO_TAKE_ITEM"},
    {ROW(TIP_XO_PLUG_ITEM), "TIP_XO_PLUG_ITEM"},
    {ROW(TIP_XO_READY_ITEM), "TIP_XO_READY_ITEM"},
    {ROW(TIP_CATCHER), "TIP_CATCHER"},
    {ROW(TIP_ANOMAL), "TIP_ANOMAL"},
    {ROW(TIP_NOTEBOOK), "TIP_NOTEBOOK"},
    {ROW(TIP_HINT), "TIP_HINT"},
    {ROW(TIP_MAP), "TIP_MAP"},
    {ROW(TIP_MAP_LOC), "TIP_MAP_LOC"},
    {ROW(TIP_COLLECTION_BUTTON), "TIP_COLLECTION_BUTTON"},
    {ROW(TIP_COLLECTIONS), "TIP_COLLECTIONS"},
    {ROW(TIP_COLLECTION_ARROWS), "TIP_COLLECTION_ARROWS"},
    {ROW(TIP_COLLECTION_ITEM), "TIP_COLLECTION_ITEM"},
    {ROW(TIP_XO_EYE), "TIP_XO_EYE"},
    {ROW(TIP_MINIGAME_INFO_BUTTON), "TIP_MINIGAME_INFO_BUTTON"},
    {ROW(TIP_MINIGAME_HINT_BUTTON), "TIP_MINIGAME_HINT_BUTTON"},
    {ROW(TIP_ZOOM_IOS), "TIP_ZOOM_IOS"},
    {ROW(TIP_EVIDENCE), "TIP_EVIDENCE"},
    {ROW(TIP_ANOMAL_EFF), "TIP_ANOMAL_EFF"},
    {ROW(TIP_PERSONAGE), "TIP_PERSONAGE"},
    {ROW(TIP_EVIDENCE_APPLY), "TIP_EVIDENCE_APPLY"},
    {ROW(TIP_COLLECTIONS_HERE), "TIP_COLLECTIONS_HERE"},
    {ROW(TIP_EVIDENCE_DIALOG), "TIP_EVIDENCE_DIALOG"},
    {ROW(TIP_JOURNAL), "TIP_JOURNAL"},
    {ROW(TIP_MORPHING), "TIP_MORPHING"},
    {ROW(SETTINGS_FILE), "user:settings.dat"},
};

#undef ROW

// The naming rule of the flag constants: FLAG_ and the value in upper case, with an
// underscore where lower case turns to upper case and between letters and digits.
std::string FlagNameFor(const std::string& value) {
    std::string name = "FLAG_";
    for (size_t i = 0; i < value.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char may hold,
        // hence the unsigned casts.
        const unsigned char c = static_cast<unsigned char>(value[i]);
        // The first character has no predecessor, and the prefix already ends in an underscore.
        if (i > 0) {
            const unsigned char p = static_cast<unsigned char>(value[i - 1]);
            // A run of capitals stays whole, so "GSD" gives FLAG_GSD, while "NoteBookEnabled"
            // breaks twice and gives FLAG_NOTE_BOOK_ENABLED.
            const bool lowerToUpper = std::islower(p) && std::isupper(c);
            // isalpha may return any non-zero value for a letter, so both results are reduced to
            // bool before they are compared. "Loc2Hint" breaks on both sides of the digit:
            // LOC_2_HINT.
            const bool letterDigitBoundary = (std::isalpha(p) != 0) != (std::isalpha(c) != 0);
            if (lowerToUpper || letterDigitBoundary) name += '_';
        }
        name += static_cast<char>(std::toupper(c));
    }
    return name;
}

}  // namespace

TEST(GameConstants, EveryConstantHoldsItsTextAndFollowsTheNamingRule) {
    // Holds copies of the texts, so equal texts collide even when their pointers differ.
    std::set<std::string> values;
    for (const ConstantCase& c : kConstants) {
        // Adds the constant's name to each failure below; the EXPECT checks let the remaining rows
        // run.
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.value, c.expected);
        const std::string name = c.name;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind("FLAG_", 0) == 0) {
            EXPECT_EQ(name, FlagNameFor(c.value));
        } else if (name != "SETTINGS_FILE") {
            EXPECT_EQ(name, c.value);  // tip identifiers are named by their own value
        }
        // Profile keys are compared whole and case-sensitively: no two may share a text.
        EXPECT_TRUE(values.insert(c.value).second) << "duplicate value " << c.value;
    }
}
