#include "screens/UserInfo.h"

// The profile object lives for the whole run and is never deleted.
static TUserInfo* gUserInfo = nullptr;

TUserInfo* GetUserInfo() {
    if (!gUserInfo) gUserInfo = new TUserInfo();
    return gUserInfo;
}
