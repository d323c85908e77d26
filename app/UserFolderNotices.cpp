#include "app/UserFolderNotices.h"

#include <SDL.h>

#include <cstdio>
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
        // comes from a player's choice in another window).
        box->mShowDelay = 0.001f;
        manager->ShowPopup(box);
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
// A term as UTF-8, with "{key}" replaced by its value.
std::string Term(const std::string& key, const std::string& field = std::string(),
                 const std::string& value = std::string()) {
    std::string text = WideToUtf8(GetTermins()->GetTermW(key));
    const size_t at = field.empty() ? std::string::npos : text.find(field);
    if (at != std::string::npos) text.replace(at, field.size(), value);
    return text;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}
}  // namespace

std::string DamagedFileText(const std::string& keptPath) { return Term("DamagedFileKept") + " " + keptPath; }

std::string PlayerListTitleKey(const TPlayerListReport& report) {
    using Source = TPlayerListReport::Source;
    if (report.listFrom == Source::kOwnFile) return "DamagedFileTitle";
    if (report.listFrom == Source::kLastGoodCopy) return "PlayerListRestoredTitle";
    // Read from neither file: lost, unless some players came back from a damaged one.
    return report.namesReadBack.empty() ? "PlayerListLostTitle" : "PlayerListPartlyRestoredTitle";
}

std::string PlayerListText(const TPlayerListReport& report) {
    using Source = TPlayerListReport::Source;
    // What happened and what may be missing, then who came back and whose progress has no
    // name any more, then where it all lies.
    std::string text;
    switch (report.listFrom) {
        case Source::kOwnFile: text = Term("PlayerListBackupDamaged"); break;
        case Source::kLastGoodCopy:
            text = Term(report.ownFileMissing ? "PlayerListMissingBackupRead" : "PlayerListDamagedBackupRead");
            break;
        case Source::kNone: text = Term(report.namesReadBack.empty() ? "PlayerListLost" : "PlayerListPartlyRead"); break;
    }
    if (!report.namesReadBack.empty())
        text += " " + Term("PlayerListNamesReadBack") + " " + JoinNames(report.namesReadBack) + ".";
    const size_t unlisted = report.unlistedProfiles.size();
    if (unlisted == 1) text += " " + Term("PlayerListUnlistedOne");
    if (unlisted > 1) text += " " + Term("PlayerListUnlistedMany", "{n}", std::to_string(unlisted));
    // Named in every case, as every other notice about the folder names it.
    text += " " + Term("PlayerListFilesIn") + " " + report.folder;
    return text;
}

std::string DamagedProfileText(const std::string& player, const std::string& keptPath) {
    return Term("ProfileDamaged", "{name}", player) + " " + keptPath;
}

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
    void OnFlyInEnd(TMyWindow* window, int) override { LogNoticeReady("damaged file notice", window); }
    void OnFlyWindowClosed(TMyWindow*, int, int) override { GetLog()->Write("damaged file notice closed"); }

private:
    bool Show(const std::string& titleKey, const std::string& text) {
        TMyWindowManager* manager = FindWindowManager();
        if (!manager) return false;
        auto* box = new TMessageBoxOkWindow(this, titleKey, "", kDamagedFileNoticeId);
        if (TSimpleTextImage* message = box->GetMessageLabel()) message->mText = Utf8ToWide(text);
        // Shown at the next update: at start-up the first screen comes after it and waits
        // for it (a first start's questions open once no box is up).
        box->mShowDelay = 0.001f;
        manager->ShowPopup(box);
        return true;
    }
};
// Lives for the whole run, like the save notice.
TDamagedFileNotice* gDamagedFileNotice = nullptr;
}  // namespace

void InstallDamagedFileNotice() {
    if (!gDamagedFileNotice) gDamagedFileNotice = new TDamagedFileNotice();
    SetDamagedFileListener(gDamagedFileNotice);
}

void RemoveDamagedFileNotice() { SetDamagedFileListener(nullptr); }
