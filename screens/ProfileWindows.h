// The two player popups: the profile list ("ui/selectuser.xml", up to six names to pick,
// create or delete) and the name entry for a new player ("ui/username.xml"). The players
// themselves belong to the settings object; these windows only call its profile
// operations. Names are kept as UTF-8 and shown as wide text.
#pragma once

#include <cstdint>
#include <string>

#include "core/PlayerName.h"
#include "core/Settings.h"
#include "ui/FlyWindow.h"

class TMyEditWindow;
class TSimpleTextImage;
class TSimpleTextSelected;

constexpr int kNamingWindowId = 101;
constexpr int kProfilesWindowId = 305;
constexpr int kMaxProfiles = kMaxPlayers;

class TSelectUserWindow : public TFlyWindow, public TFlyWindowListener, public TMyWindowListener {
public:
    enum ButtonId : int { kCreate = 1, kDelete = 2, kOk = 3, kClose = 4 };
    // The id of the "really delete?" box.
    static constexpr int kDeleteBoxId = 1;

    explicit TSelectUserWindow(TFlyWindowListener* listener);

    TMyWindow* CreateChild(TUIBaseBox* info) override;
    TUIInfoHolder* CreateInfoHolder() override;
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    void OnFlyWindowClosed(TMyWindow* window, int id, int result) override;
    void OnWindowMouseUp(TMyWindow* window, const MouseInfo& info) override;

    // Every line shows its player (the first six of the list), the selected one marked.
    void Refresh();
    TSimpleTextSelected* GetLine(int slot) const { return slot >= 0 && slot < kMaxProfiles ? mLines[slot] : nullptr; }

    TMyWindow* mDeleteButton = nullptr;
    TMyWindow* mOkButton = nullptr;
    TMyWindow* mCreateButton = nullptr;
    TSimpleTextSelected* mLines[kMaxProfiles] = {};
    // Index in the profile list; -1 when there is none.
    int32_t mSelected = -1;
    // The selection or the list changed while the window was open.
    bool mChanged = false;

private:
    void UpdateDeleteButton();
};

class TUserNameWindow : public TFlyWindow, public TMyWindowListener {
public:
    explicit TUserNameWindow(TFlyWindowListener* listener);
    ~TUserNameWindow() override;

    // Letters (Latin and Cyrillic) and digits the field's font can show; any other
    // character is refused and the line under the field says so.
    bool AcceptEditChar(int id, int32_t code) override;
    // Enter confirms like the OK button.
    void OnEditEnter(int id, const std::u16string& text) override;
    // Button 1 confirms, but only with a name typed; any other button closes with its id.
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;

    // The line under the field: the character refused last, until the name is emptied or
    // has grown to its limit since; else that a name holds no more, while it is as long as
    // a name can be; else what a name may hold.
    bool Update(float dt) override;

    // The typed name as UTF-8.
    std::string GetText() const;

    TMyEditWindow* mEdit = nullptr;
    // The child "note" under the field.
    TSimpleTextImage* mNote = nullptr;

private:
    std::u16string mRuleText;   // what a name may hold
    std::u16string mLimitText;  // a name holds no more
    // What the line says about the character refused last (empty: none), and the name's
    // length then.
    std::u16string mRefusedText;
    size_t mRefusedAtLength = 0;
};

// The question asked before a player is deleted, naming the player (UTF-8).
std::string DeletePlayerQuestion(const std::string& name);
// While the player list cannot be saved: a new player plays in this run only, and a player
// cannot be deleted. The notices' texts, naming the player (UTF-8), and the notice itself,
// a message box with the title term and the window id given, shown in its turn after any
// notice already up or waiting.
std::string PlayerForThisRunText(const std::string& name);
std::string PlayerNotDeletedText(const std::string& name);
void ShowPlayerListNotice(TFlyWindowListener* listener, const char* titleKey, const std::string& text, int id);
// Whether the run's first failed save came since savesFailedBefore was read: its notice, that
// progress cannot be kept in the folder, is on its way and already tells of a new player
// (a folder that cannot be written keeps nothing at all).
bool SaveNoticeComesNow(bool savesFailedBefore);
constexpr int kPlayerListNoticeId = 306;
// Shows a new name window as a popup, reporting to the listener.
TUserNameWindow* OpenUserNameWindow(TFlyWindowListener* listener);
