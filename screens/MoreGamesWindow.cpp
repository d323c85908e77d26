/*
 * Takes two link addresses from the window description and hands one to the platform's opener when
 * its button is clicked. The address is checked at the click, not at loading, so an unusable one
 * stays in mLinks until then.
 */
#include "screens/MoreGamesWindow.h"

#include <cctype>

#include "core/Log.h"
#include "core/Platform.h"
#include "screens/MainMenu.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

TMoreGamesWindow::TMoreGamesWindow() : TClassicWindow("ui/moregames.xml", true) {
    mLinks.resize(2);
    TUIInfoHolder* holder = GetInfoHolder();
    const char* const names[2] = {"wgp", "wgc"};
    for (int i = 0; i < 2; ++i) {
        // A missing holder or object leaves that link empty; IsWebAddress rejects an empty
        // address, so its button then only logs.
        TUIBaseBox* info = holder ? holder->FindInfo(names[i]) : nullptr;
        if (info)
            mLinks[i] = info->mParam;
        else
            GetLog()->Write("moregames: no %s", names[i]);
    }
}

void TMoreGamesWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    switch (buttonId) {
        case 1: GetWindowManager()->PushWindow(new TMainMenu(), true, true); break;
        case 10: OpenWebAddress(mLinks[0]); break;
        case 11: OpenWebAddress(mLinks[1]); break;
        default: break;
    }
}

bool IsWebAddress(const std::string& address) {
    std::string scheme;
    for (char c : address) {
        if (c == ':') break;
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool web = (scheme == "http" || scheme == "https") && address.compare(scheme.size(), 3, "://") == 0 &&
                     address.size() > scheme.size() + 3;
    if (!web) return false;
    // One argument for the opener: no spaces or control characters.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 32 || c == 127) return false;
    return true;
}

bool OpenWebAddress(const std::string& address) {
    if (!IsWebAddress(address)) {
        GetLog()->Write("moregames: not a web address, not opened: %s", address.c_str());
        return false;
    }
    GetPlatform()->OpenUrl(address);
    return true;
}
