// What the player is told about the user folder: that another copy of the game is using it
// (this copy then quits without touching it) or that none could be kept out, that progress
// cannot be kept because saves fail there, that a damaged save file was kept aside or
// mended, and that a file there cannot be read. Start-up and shutdown call
// these; the texts are localised terms. Each notice takes its turn (the window manager's
// ShowPopupInTurn): several due at once come one after another, never over each other.
#pragma once

#include <string>

struct TPlayerListReport;
struct TProfileFinding;
struct TUnreadableFile;

// Tells the player that another running copy owns the folder: in the system's message box,
// which needs no game window, renderer or game files, and on standard error (the box may
// not be shown, on a machine without a display). Returns once the box is closed.
void TellAnotherCopyRuns(const std::string& folder);
// The text of that message.
std::string AnotherCopyRunsText(const std::string& folder);

// From now on the first failed save of the run opens the game's own message box.
void InstallSaveFailureNotice();
// No message box any more (at shutdown: nobody would see it).
void RemoveSaveFailureNotice();
// The text of that box.
std::string SaveFailureText(const std::string& folder);
// Window id of that box.
constexpr int kSaveFailureNoticeId = 45;

// From now on damaged player files (kept aside, core/DamagedFiles) open the same message
// box: the first file of the run kept aside on its own, naming where it now lies; what
// reading the player list met, once; and each damaged profile (mended, read from its copy
// or started afresh), each kept profile read back, each player whose progress was not found
// or was read past a name that is no file of their own, and each other save kept beside the
// one read, naming its player.
void InstallDamagedFileNotice();
void RemoveDamagedFileNotice();
// The texts of that box (UTF-8).
std::string DamagedFileText(const std::string& keptPath);
std::string PlayerListText(const TPlayerListReport& report);
// The term key of its title.
std::string PlayerListTitleKey(const TPlayerListReport& report);
std::string DamagedProfileText(const std::string& player, const std::string& keptPath);
std::string UnreadableProfileText(const std::string& player, const TUnreadableFile& file);
std::string MendedProfileText(const std::string& player, const std::string& keptPath, bool saved);
std::string RestoredProfileText(const std::string& player, const std::string& keptPath, bool saved,
                                bool earlierSave = false);
std::string ReadBackProfileText(const std::string& player, const std::string& keptPath, bool fromCopy = false);
// A player's progress not found, read back past a name that is no file of its own, another
// save kept beside the one read, or a damaged file with no name to be kept aside under.
std::string ProfileFindingText(const std::string& player, const TProfileFinding& finding);
std::string ProfileFindingTitleKey(const TProfileFinding& finding);
// Why a file cannot be read, in the player's words: its owner and permissions, or what it is
// instead of a plain file.
std::string UnreadableFileReason(const TUnreadableFile& file);
// Window id of that box.
constexpr int kDamagedFileNoticeId = 46;

// Tells the player, in the game's message box, that no lock could be had on the folder: a
// second copy started now would not be turned away.
void TellNoFolderLock(const std::string& folder);
std::string NoFolderLockText(const std::string& folder);
constexpr int kFolderLockNoticeId = 47;
