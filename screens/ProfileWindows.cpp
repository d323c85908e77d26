#include "screens/ProfileWindows.h"

#include <SDL.h>

#include "core/AppState.h"
#include "core/InputEvent.h"
#include "core/Log.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

namespace {

TSettings* Settings() { return gAppState.mSettings; }
int ProfileCount() { return Settings() ? Settings()->GetProfileCount() : 0; }

void ShowNotice(TFlyWindowListener* listener, const char* captionKey, const char* messageKey) {
    GetWindowManager()->ShowPopup(new TMessageBoxOkWindow(listener, captionKey, messageKey, -1));
}

// A term with every "{name}" replaced by the player's name (UTF-8).
std::string NamedTerm(const char* key, const std::string& name) { return FilledTerm(key, "{name}", name); }

// The term's text with its gap ("{n}", "{c}") filled.
std::u16string TermWithGap(const char* key, const char* gap, const std::string& value) {
    return Utf8ToWide(FilledTerm(key, gap, value));
}

}  // namespace

// ---------------------------------------------------------------------------------------

TSelectUserWindow::TSelectUserWindow(TFlyWindowListener* listener) : TFlyWindow(listener, false, "") {
    // Loaded here rather than by the base, so that the holder and the lines are ours.
    LoadDescription("ui/selectuser.xml", true);
    mId = kProfilesWindowId;
    mChanged = false;

    mDeleteButton = FindChildByName("delete");
    mOkButton = FindChildByName("ok");
    mCreateButton = FindChildByName("create");
    for (int i = 0; i < kMaxProfiles; ++i)
        mLines[i] = dynamic_cast<TSimpleTextSelected*>(FindChildByName(FormatString("name%i", i + 1)));
    SetButtonsListener(this);

    const int count = ProfileCount();
    if (count == 0) {
        mSelected = -1;
    } else {
        const int current = Settings()->GetCurrentProfile();
        mSelected = current >= 0 && current < count ? current : 0;
    }
    Refresh();
    UpdateDeleteButton();
}

TMyWindow* TSelectUserWindow::CreateChild(TUIBaseBox* info) {
    if (info && info->mCreate && info->mKind == kUITextSelected) {
        auto* lineInfo = dynamic_cast<TUITextSelected*>(info);
        return lineInfo ? TSimpleTextSelected::CreateFromInfo(lineInfo, this) : nullptr;
    }
    return TFlyWindow::CreateChild(info);
}

TUIInfoHolder* TSelectUserWindow::CreateInfoHolder() {
    delete TFlyWindow::CreateInfoHolder();
    return new TUIInfoHolderSelectUser();
}

void TSelectUserWindow::UpdateDeleteButton() {
    if (mDeleteButton) mDeleteButton->mDisabled = ProfileCount() == 0;
}

void TSelectUserWindow::Refresh() {
    for (TSimpleTextSelected* line : mLines) {
        if (!line) continue;
        line->ClearText();
        line->mColor = line->mSavedColor;
        line->mSelected = 0;
        line->SetListener(this);
    }
    // A list longer than the window (only an edited settings file makes one) shows its first six.
    const int count = ProfileCount();
    for (int j = 0; j < count && j < kMaxProfiles; ++j) {
        TSimpleTextSelected* line = mLines[j];
        if (!line) continue;
        line->mText = Utf8ToWide(Settings()->GetProfileNameAt(j));
        line->mSelected = j == mSelected ? 1 : 0;
        line->mColor = line->mSelected ? line->mLineSelectedColor : line->mSavedColor;
    }
}

void TSelectUserWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    switch (buttonId) {
        case kCreate:
            if (ProfileCount() >= kMaxProfiles)
                ShowNotice(this, "NoMorePlayersTitle", "NoMorePlayersAvalible");
            else
                OpenUserNameWindow(this);
            break;
        case kDelete:
            // The button is disabled without players; a click that still comes has nothing to delete.
            if (mSelected < 0) break;
            // A list known not to save keeps every player it names: told at once, not asked.
            if (Settings() && !Settings()->CanSaveList() && !Settings()->IsPlayerForThisRunOnly(mSelected)) {
                ShowPlayerListNotice(this, "PlayerNotDeletedTitle",
                                     PlayerNotDeletedText(Settings()->GetProfileNameAt(mSelected)), kPlayerListNoticeId);
                break;
            }
        {
            auto* question = new TMessageBoxOkCancelWindow(this, "DeletePlayerTitle", "", kDeleteBoxId);
            if (TSimpleTextImage* message = question->GetMessageLabel())
                message->mText = Utf8ToWide(DeletePlayerQuestion(Settings() ? Settings()->GetProfileNameAt(mSelected) : ""));
            GetWindowManager()->ShowPopup(question);
            break;
        }
        case kOk:
        case kClose: Close(0); break;
        default: break;
    }
}

void TSelectUserWindow::OnFlyWindowClosed(TMyWindow* window, int id, int result) {
    if (id == kDeleteBoxId && result == 1) {
        if (Settings() && mSelected >= 0) {
            const std::string name = Settings()->GetProfileNameAt(mSelected);
            if (!Settings()->DeleteProfile(mSelected)) {
                // The player stays, selected as before.
                ShowPlayerListNotice(this, "PlayerNotDeletedTitle", PlayerNotDeletedText(name), kPlayerListNoticeId);
                return;
            }
        }
        mChanged = true;
        mSelected = ProfileCount() == 0 ? -1 : 0;
        Refresh();
        UpdateDeleteButton();
    } else if (id == kNamingWindowId && result == 1) {
        auto* naming = dynamic_cast<TUserNameWindow*>(window);
        if (!naming || !Settings()) return;
        const std::string name = naming->GetText();
        if (Settings()->ProfileNameExists(name)) {
            ShowNotice(this, "NameTakenTitle", "EnterCorrectName");
            return;
        }
        const bool savesFailedBefore = HasSaveFailed();
        if (!Settings()->AddProfile(name) && !SaveNoticeComesNow(savesFailedBefore))
            ShowPlayerListNotice(this, "PlayerForThisRunTitle", PlayerForThisRunText(name), kPlayerListNoticeId);
        mSelected = Settings()->GetCurrentProfile();
        mChanged = true;
        Refresh();
        UpdateDeleteButton();
    }
}

void TSelectUserWindow::OnWindowMouseUp(TMyWindow* window, const MouseInfo&) {
    int slot = -1;
    for (int i = 0; i < kMaxProfiles; ++i)
        if (mLines[i] && mLines[i] == window) slot = i;
    const int count = ProfileCount();
    if (slot < 0 || slot >= count) return;
    for (int j = 0; j < count && j < kMaxProfiles; ++j) {
        TSimpleTextSelected* line = mLines[j];
        if (!line) continue;
        line->mSelected = j == slot ? 1 : 0;
        line->mColor = line->mSelected ? line->mLineSelectedColor : line->mSavedColor;
    }
    if (slot != mSelected) {
        mSelected = slot;
        mChanged = true;
    }
}

std::string PlayerForThisRunText(const std::string& name) { return NamedTerm("PlayerForThisRun", name); }

std::string PlayerNotDeletedText(const std::string& name) { return NamedTerm("PlayerNotDeleted", name); }

bool SaveNoticeComesNow(bool savesFailedBefore) { return !savesFailedBefore && HasSaveFailed(); }

void ShowPlayerListNotice(TFlyWindowListener* listener, const char* titleKey, const std::string& text, int id) {
    auto* box = new TMessageBoxOkWindow(listener, titleKey, "", id);
    if (TSimpleTextImage* message = box->GetMessageLabel()) message->mText = Utf8ToWide(text);
    // In turn with the notices about the folder: the failed save behind it (the run's first)
    // opens the notice that progress cannot be kept at the same moment.
    GetWindowManager()->ShowPopupInTurn(box);
    GetLog()->Write("player list notice: %s", text.c_str());
}

std::string DeletePlayerQuestion(const std::string& name) { return NamedTerm("DeleteWarning", name); }

// ---------------------------------------------------------------------------------------

TUserNameWindow::TUserNameWindow(TFlyWindowListener* listener) : TFlyWindow(listener, true, "ui/username.xml") {
    mId = kNamingWindowId;
    mEdit = dynamic_cast<TMyEditWindow*>(FindChildByName("edit"));
    if (mEdit) {
        mEdit->mMaxLength = kMaxNameLength;
        mEdit->SetListener(this);
    }
    const std::string longest = std::to_string(kMaxNameLength);
    mRuleText = TermWithGap("un_rule", "{n}", longest);
    mLimitText = TermWithGap("un_limit", "{n}", longest);
    mNote = dynamic_cast<TSimpleTextImage*>(FindChildByName("note"));
    if (mNote) mNote->mText = mRuleText;
    SDL_StartTextInput();
}

bool TUserNameWindow::Update(float dt) {
    if (mNote && mEdit) {
        // A refusal stays told while the name it was left out of stands ("Ann Lee" typed
        // shows "AnnLee" and why). Typing stops at the limit without a sound: once the name
        // has grown to it, the line says why.
        const size_t length = mEdit->mText.size();
        const bool full = static_cast<int>(length) >= kMaxNameLength;
        if ((length == 0 && mRefusedAtLength > 0) || (full && mRefusedAtLength < length)) mRefusedText.clear();
        if (!mRefusedText.empty())
            mNote->mText = mRefusedText;
        else
            mNote->mText = full ? mLimitText : mRuleText;
    }
    return TFlyWindow::Update(dt);
}

TUserNameWindow::~TUserNameWindow() { SDL_StopTextInput(); }

bool TUserNameWindow::AcceptEditChar(int, int32_t code) {
    // A character of several UTF-8 bytes (an accented letter) comes as its first byte, below
    // 0: it is never taken (the field would get the byte), and the line names the character
    // typed, found whole in the text event.
    const bool severalBytes = code < 0;
    if (severalBytes) {
        const std::string& typed = LastTypedText();
        const std::u16string whole = Utf8ToWide(typed);
        code = !typed.empty() && static_cast<int8_t>(typed[0]) == code && !whole.empty() ? whole[0] : 0;
    }
    // A letter the font has no picture for would be dropped by the field without a word.
    const bool shown = code > 0 && code <= 0xFFFF && mEdit && mEdit->TextWidth(std::u16string(1, char16_t(code))) > 0;
    if (IsNameCharacter(code) && shown && !severalBytes) return true;
    if (code == ' ')
        mRefusedText = GetTermins()->GetTermW("un_refusedspace");
    else if (shown && code > ' ' && code != '"')
        mRefusedText = TermWithGap("un_refusedchar", "{c}", WideToUtf8(std::u16string(1, char16_t(code))));
    else
        mRefusedText = GetTermins()->GetTermW("un_refusedother");
    mRefusedAtLength = mEdit ? mEdit->mText.size() : 0;
    return false;
}

void TUserNameWindow::OnEditEnter(int, const std::u16string&) {
    if (mState == kShown) OnButtonClick(mId, this, 1, nullptr);
}

void TUserNameWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    if (buttonId == 1) {
        if (mEdit && !mEdit->mText.empty()) Close(1);
        return;
    }
    Close(buttonId);
}

std::string TUserNameWindow::GetText() const { return mEdit ? WideToUtf8(mEdit->mText) : std::string(); }

TUserNameWindow* OpenUserNameWindow(TFlyWindowListener* listener) {
    GetLog()->Write("open user name window");
    auto* window = new TUserNameWindow(listener);
    GetWindowManager()->ShowPopup(window);
    return window;
}
