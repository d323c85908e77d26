#include "app/UserFolderNotices.h"

#include <SDL.h>

#include <cstdio>

#include "core/DamagedFiles.h"
#include "core/Log.h"
#include "core/SaveFailures.h"
#include "core/Termins.h"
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

std::string DamagedFileText(const std::string& keptPath) {
    std::string text = GetTermins()->GetTerm("DamagedFileKept") + " " + keptPath;
    if (WasLastGoodSettingsRead()) text += "\n" + GetTermins()->GetTerm("DamagedSettingsCopyRead");
    return text;
}

namespace {
class TDamagedFileNotice : public TDamagedFileListener, public TFlyWindowListener {
public:
    void OnFirstDamagedFile(const std::string& keptPath) override {
        TMyWindowManager* manager = FindWindowManager();
        if (!manager) return;
        auto* box = new TMessageBoxOkWindow(this, "DamagedFileTitle", "", kDamagedFileNoticeId);
        if (TSimpleTextImage* message = box->GetMessageLabel()) message->SetText(DamagedFileText(keptPath));
        // Shown at the next update: at start-up the first screen comes after it and waits
        // for it (a first start's questions open once no box is up).
        box->mShowDelay = 0.001f;
        manager->ShowPopup(box);
        GetLog()->Write("damaged file notice: kept as %s", keptPath.c_str());
    }
    void OnFlyInEnd(TMyWindow* window, int) override { LogNoticeReady("damaged file notice", window); }
    void OnFlyWindowClosed(TMyWindow*, int, int) override { GetLog()->Write("damaged file notice closed"); }
};

// Lives for the whole run, like the save notice.
TDamagedFileNotice* gDamagedFileNotice = nullptr;
}  // namespace

void InstallDamagedFileNotice() {
    if (!gDamagedFileNotice) gDamagedFileNotice = new TDamagedFileNotice();
    SetDamagedFileListener(gDamagedFileNotice);
}

void RemoveDamagedFileNotice() { SetDamagedFileListener(nullptr); }
