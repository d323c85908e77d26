#include "screens/UserInfo.h"

#include "screens/Rewards.h"

// The profile object lives for the whole run and is never deleted.
static TUserInfo* gUserInfo = nullptr;

TUserInfo* GetUserInfo() {
    if (!gUserInfo) gUserInfo = new TUserInfo();
    return gUserInfo;
}

namespace {
class TGameProfileProvider : public TProfileProvider {
public:
    TBaseUserInfo* GetProfile() override { return GetUserInfo(); }
    void OnProgressReset() override {
        for (TReward* reward : gRewardList) reward->ClearNew();
        TRewardConnector::ResetAllCounters();
    }
};
}  // namespace

void InstallProfileProvider() {
    static TGameProfileProvider provider;
    SetProfileProvider(&provider);
}
