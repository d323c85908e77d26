#include "app/UserFolderNotices.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/DamagedFiles.h"
#include "core/Log.h"
#include "core/SaveFailures.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "ui/FlyWindowListener.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

std::string AnotherCopyRunsText(const std::string& folder) {
    return GetTermins()->GetTerm("AnotherCopyRuns") + "\n" + folder;
}

void TellAnotherCopyRuns(const std::string& folder) {
    const std::string text = AnotherCopyRunsText(folder);
    // Not through the log: its file belongs to the copy that runs.
    std::fprintf(stderr, "%s\n", text.c_str());
    const std::string title = GetTermins()->GetTerm("GameName");
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "(no message box: %s)\n", SDL_GetError());
}

std::string SaveFailureText(const std::string& folder) {
    return GetTermins()->GetTerm("CannotSave") + " " + folder;
}

namespace {

// "<what> ready, box X Y W H, ok at X Y": where a notice came to rest and where its button
// is, in canvas pixels, for the desktop tests.
void LogNoticeReady(const char* what, TMyWindow* window) {
    int bx = 0, by = 0, x = 0, y = 0;
    window->GetAbsolutePosition(bx, by);
    if (TMyWindow* ok = window->FindChildByName("ok")) {
        ok->GetAbsolutePosition(x, y);
        x += ok->GetWidth() / 2;
        y += ok->GetHeight() / 2;
    }
    GetLog()->Write("%s ready, box %d %d %d %d, ok at %d %d", what, bx, by, window->GetWidth(), window->GetHeight(), x,
                    y);
}

class TSaveFailureNotice : public TSaveFailureListener, public TFlyWindowListener {
public:
    void OnFirstSaveFailure(const std::string& folder) override {
        TMyWindowManager* manager = FindWindowManager();
        if (!manager) return;
        auto* box = new TMessageBoxOkWindow(this, "CannotSaveTitle", "", kSaveFailureNoticeId);
        if (TSimpleTextImage* message = box->GetMessageLabel()) message->SetText(SaveFailureText(folder));
        // Shown at the next update, over whatever the same click opens (the save usually
        // comes from a player's choice in another window); after the notices before it.
        box->mShowDelay = 0.001f;
        manager->ShowPopupInTurn(box);
        GetLog()->Write("save notice: progress cannot be kept in %s", folder.c_str());
    }
    void OnFlyInEnd(TMyWindow* window, int) override { LogNoticeReady("save notice", window); }
    void OnFlyWindowClosed(TMyWindow*, int, int) override { GetLog()->Write("save notice closed"); }
};

// Lives for the whole run; a fly window may still report to it while the manager goes.
TSaveFailureNotice* gSaveFailureNotice = nullptr;
}  // namespace

void InstallSaveFailureNotice() {
    if (!gSaveFailureNotice) gSaveFailureNotice = new TSaveFailureNotice();
    SetSaveFailureListener(gSaveFailureNotice);
}

void RemoveSaveFailureNotice() { SetSaveFailureListener(nullptr); }

namespace {
// A term as UTF-8, with every "{field}" given replaced by its value.
std::string Term(const std::string& key, const std::vector<std::pair<std::string, std::string>>& fields = {}) {
    return FilledTerm(key, fields);
}
std::string Term(const std::string& key, const std::string& field, const std::string& value) {
    return FilledTerm(key, field, value);
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}
}  // namespace

std::string DamagedFileText(const std::string& keptPath) { return Term("DamagedFileKept") + " " + keptPath; }

std::string UnreadableFileReason(const TUnreadableFile& file) {
    using Kind = TUnreadableFile::Kind;
    switch (file.kind) {
        case Kind::kFolder: return Term("FileWhyNotPlain", "{kind}", Term("FileKindFolder"));
        case Kind::kPipe: return Term("FileWhyNotPlain", "{kind}", Term("FileKindPipe"));
        case Kind::kSocket: return Term("FileWhyNotPlain", "{kind}", Term("FileKindSocket"));
        case Kind::kDevice: return Term("FileWhyNotPlain", "{kind}", Term("FileKindDevice"));
        case Kind::kFile:
        case Kind::kOther: break;
    }
    // A plain file the game may not open: whose it is and what its permissions allow say why.
    if (file.kind == Kind::kFile && (file.error == EACCES || file.error == EPERM))
        return file.ownedByPlayer ? Term("FileWhyMode", "{mode}", file.permissions)
                                  : Term("FileWhyOwner", {{"{owner}", file.owner}, {"{mode}", file.permissions}});
    return Term("FileWhyError", "{error}", file.error ? std::strerror(file.error) : "?");
}

std::string PlayerListTitleKey(const TPlayerListReport& report) {
    using Source = TPlayerListReport::Source;
    // Read whole from its own file, the list is told of only for its copy: damaged, or unreadable.
    const bool copyUnreadable = !report.copyDamaged && !report.unreadable.empty();
    if (report.listFrom == Source::kOwnFile) return copyUnreadable ? "UnreadableFileTitle" : "DamagedFileTitle";
    // The settings file there but unreadable: nothing was restored (the file is as it was),
    // and no change of players or options can be kept while it stays so.
    if (report.ownFileUnreadable) return "PlayerListChangesNotKeptTitle";
    if (report.listFrom == Source::kLastGoodCopy) return "PlayerListRestoredTitle";
    // Read from neither file: lost, unless some players or the options came back from a
    // damaged one.
    return report.namesReadBack.empty() && !report.optionsReadBack ? "PlayerListLostTitle"
                                                                   : "PlayerListPartlyRestoredTitle";
}

std::string PlayerListText(const TPlayerListReport& report) {
    using Source = TPlayerListReport::Source;
    // What happened and what may be missing, then who came back and whose progress has no
    // name any more, then where it all lies.
    std::string text;
    switch (report.listFrom) {
        case Source::kOwnFile:
            text = Term(!report.copyDamaged && !report.unreadable.empty() ? "PlayerListBackupUnreadable"
                                                                          : "PlayerListBackupDamaged");
            break;
        case Source::kLastGoodCopy:
            text = Term(report.ownFileMissing      ? "PlayerListMissingBackupRead"
                        : report.ownFileUnreadable ? "PlayerListUnreadableBackupRead"
                                                   : "PlayerListDamagedBackupRead");
            break;
        case Source::kNone:
            // What became of each file: a list that was simply not there is not said to be
            // unreadable, and options read back from a damaged file are not said to be lost.
            if (report.optionsReadBack)
                text = Term(report.ownFileMissing ? "PlayerListMissingBackupOptionsReadBack"
                                                  : "PlayerListOptionsReadBack");
            else if (!report.namesReadBack.empty())
                text = Term(report.ownFileMissing ? "PlayerListMissingBackupPartlyRead" : "PlayerListPartlyRead");
            else if (!report.ownFileMissing)
                text = Term("PlayerListLost");
            else if (report.copyDamaged)
                text = Term("PlayerListMissingBackupDamaged");
            else
                text = Term(report.unreadable.empty() ? "PlayerListAndBackupMissing" : "PlayerListMissingBackupUnreadable");
            break;
    }
    if (!report.namesReadBack.empty())
        text += " " + Term("PlayerListNamesReadBack") + " " + JoinNames(report.namesReadBack) + ".";
    if (report.notSaved) text += " " + Term("PlayerListNotSaved");
    // Which file cannot be read and why, and what that means for the player.
    for (const TUnreadableFile& file : report.unreadable)
        text += " " + Term("FileUnreadable", {{"{file}", FileName(file.path)}, {"{why}", UnreadableFileReason(file)}});
    if (report.ownFileUnreadable) text += " " + Term("PlayerListChangesNotKept");
    const size_t unlisted = report.unlistedProfiles.size();
    if (unlisted == 1) text += " " + Term("PlayerListUnlistedOne");
    if (unlisted > 1) text += " " + Term("PlayerListUnlistedMany", "{n}", std::to_string(unlisted));
    // And how the player can have that progress again: the game gives it to nobody itself.
    if (unlisted > 0) text += " " + Term("PlayerListUnlistedGiveBack");
    // Named in every case, as every other notice about the folder names it.
    text += " " + Term("PlayerListFilesIn") + " " + report.folder;
    return text;
}

std::string DamagedProfileText(const std::string& player, const std::string& keptPath) {
    return Term("ProfileDamaged", "{name}", player) + " " + keptPath;
}

std::string UnreadableProfileText(const std::string& player, const TUnreadableFile& file) {
    return Term("ProfileUnreadable", {{"{name}", player}, {"{why}", UnreadableFileReason(file)}}) + " " + file.path;
}

std::string MendedProfileText(const std::string& player, const std::string& keptPath, bool saved) {
    return Term(saved ? "ProfileMended" : "ProfileMendedNotSaved", "{name}", player) + " " + keptPath;
}

std::string RestoredProfileText(const std::string& player, const std::string& keptPath, bool saved, bool earlierSave) {
    const char* key = earlierSave ? (saved ? "ProfileRestoredEarlier" : "ProfileRestoredEarlierNotSaved")
                                  : (saved ? "ProfileRestored" : "ProfileRestoredNotSaved");
    return Term(key, "{name}", player) + " " + keptPath;
}

std::string ReadBackProfileText(const std::string& player, const std::string& keptPath, bool fromCopy) {
    return Term(fromCopy ? "ProfileReadFromCopy" : "ProfileReadBack", "{name}", player) + " " + keptPath;
}

namespace {
// What lies under a name instead of a file of its own, in the player's words.
std::string NotOwnWhat(const std::string& notOwn) {
    static const std::string kSecondName = "the same file as ";
    if (notOwn.compare(0, kSecondName.size(), kSecondName) == 0)
        return Term("FileWhatSecondName", "{other}", FileName(notOwn.substr(kSecondName.size())));
    return Term("FileWhatLink");
}
}  // namespace

std::string ProfileFindingTitleKey(const TProfileFinding& finding) {
    using Case = TProfileFinding::Case;
    switch (finding.what) {
        case Case::kNotFound: return "ProfileNotFoundTitle";
        case Case::kNotOwnReadFromCopy: return "ProfileReadBackTitle";
        case Case::kOtherSaveKept: return "OtherSaveKeptTitle";
        case Case::kNoKeptName: return "DamagedFileTitle";
    }
    return "DamagedFileTitle";
}

std::string ProfileFindingText(const std::string& player, const TProfileFinding& finding) {
    using Case = TProfileFinding::Case;
    switch (finding.what) {
        case Case::kNotFound: {
            const std::string file = finding.fileNotOwn.empty()
                                         ? Term("ProfileFileMissing")
                                         : Term("ProfileFileNotOwn", "{what}", NotOwnWhat(finding.fileNotOwn));
            const std::string copy = finding.copyNotOwn.empty()
                                         ? Term("ProfileNoCopy")
                                         : Term("ProfileCopyNotOwn", "{what}", NotOwnWhat(finding.copyNotOwn));
            return Term("ProfileNotFound", {{"{name}", player}, {"{file}", file}, {"{copy}", copy}}) + " " +
                   finding.path;
        }
        case Case::kNotOwnReadFromCopy:
            return Term("ProfileNotOwnReadFromCopy", {{"{name}", player}, {"{what}", NotOwnWhat(finding.fileNotOwn)}}) +
                   " " + finding.kept;
        case Case::kOtherSaveKept: return Term("ProfileOtherSaveKept", "{name}", player) + " " + finding.kept;
        case Case::kNoKeptName: return Term("ProfileNoKeptName", "{name}", player) + " " + finding.kept;
    }
    return std::string();
}

std::string NoFolderLockText(const std::string& folder) { return Term("NoFolderLock") + " " + folder; }

namespace {
class TDamagedFileNotice : public TDamagedFileListener, public TFlyWindowListener {
public:
    void OnFirstDamagedFile(const std::string& keptPath) override {
        if (Show("DamagedFileTitle", DamagedFileText(keptPath)))
            GetLog()->Write("damaged file notice: kept as %s", keptPath.c_str());
    }
    void OnPlayerListReport(const TPlayerListReport& report) override {
        const std::string text = PlayerListText(report);
        if (!Show(PlayerListTitleKey(report), text)) return;
        for (const std::string& kept : report.kept) GetLog()->Write("damaged file notice: kept as %s", kept.c_str());
        GetLog()->Write("player list notice: %s", text.c_str());
    }
    void OnDamagedProfile(const std::string& player, const std::string& keptPath) override {
        if (Show("DamagedFileTitle", DamagedProfileText(player, keptPath)))
            GetLog()->Write("damaged file notice: kept as %s, %s starts afresh", keptPath.c_str(), player.c_str());
    }
    void OnUnreadableProfile(const std::string& player, const TUnreadableFile& file) override {
        const std::string text = UnreadableProfileText(player, file);
        if (Show("UnreadableFileTitle", text)) GetLog()->Write("unreadable file notice: %s", text.c_str());
    }
    void OnMendedProfile(const std::string& player, const std::string& keptPath, bool saved) override {
        const std::string text = MendedProfileText(player, keptPath, saved);
        if (Show("DamagedFileTitle", text)) GetLog()->Write("mended file notice: %s", text.c_str());
    }
    void OnRestoredProfile(const std::string& player, const std::string& keptPath, bool saved,
                           bool earlierSave) override {
        const std::string text = RestoredProfileText(player, keptPath, saved, earlierSave);
        if (Show("DamagedFileTitle", text)) GetLog()->Write("restored file notice: %s", text.c_str());
    }
    void OnReadBackProfile(const std::string& player, const std::string& keptPath, bool fromCopy) override {
        const std::string text = ReadBackProfileText(player, keptPath, fromCopy);
        if (Show("ProfileReadBackTitle", text)) GetLog()->Write("read back file notice: %s", text.c_str());
    }
    void OnProfileFinding(const std::string& player, const TProfileFinding& finding) override {
        const std::string text = ProfileFindingText(player, finding);
        if (Show(ProfileFindingTitleKey(finding), text)) GetLog()->Write("profile notice: %s", text.c_str());
    }
    void OnFlyInEnd(TMyWindow* window, int) override { LogNoticeReady("damaged file notice", window); }
    void OnFlyWindowClosed(TMyWindow*, int, int) override { GetLog()->Write("damaged file notice closed"); }

private:
    bool Show(const std::string& titleKey, const std::string& text) {
        TMyWindowManager* manager = FindWindowManager();
        if (!manager) return false;
        auto* box = new TMessageBoxOkWindow(this, titleKey, "", kDamagedFileNoticeId);
        if (TSimpleTextImage* message = box->GetMessageLabel()) message->mText = Utf8ToWide(text);
        // Shown at the next update: at start-up the first screen comes after it and waits
        // for it (a first start's questions open once no box is up). A start may meet
        // several damaged files: their notices come one after another, each once the one
        // before is closed, never over each other.
        box->mShowDelay = 0.001f;
        manager->ShowPopupInTurn(box);
        return true;
    }
};
// Lives for the whole run, like the save notice.
TDamagedFileNotice* gDamagedFileNotice = nullptr;
}  // namespace

namespace {
class TFolderLockNotice : public TFlyWindowListener {
public:
    void OnFlyInEnd(TMyWindow* window, int) override { LogNoticeReady("folder lock notice", window); }
    void OnFlyWindowClosed(TMyWindow*, int, int) override { GetLog()->Write("folder lock notice closed"); }
};
}  // namespace

void TellNoFolderLock(const std::string& folder) {
    // Lives for the whole run, like the other notices.
    static TFolderLockNotice* listener = new TFolderLockNotice();
    TMyWindowManager* manager = FindWindowManager();
    if (!manager) return;
    auto* box = new TMessageBoxOkWindow(listener, "NoFolderLockTitle", "", kFolderLockNoticeId);
    if (TSimpleTextImage* message = box->GetMessageLabel()) message->mText = Utf8ToWide(NoFolderLockText(folder));
    box->mShowDelay = 0.001f;
    // After the start's notices about damaged files, in its turn like them.
    manager->ShowPopupInTurn(box);
    GetLog()->Write("folder lock notice: %s is not locked", folder.c_str());
}

void InstallDamagedFileNotice() {
    if (!gDamagedFileNotice) gDamagedFileNotice = new TDamagedFileNotice();
    SetDamagedFileListener(gDamagedFileNotice);
}

void RemoveDamagedFileNotice() { SetDamagedFileListener(nullptr); }
