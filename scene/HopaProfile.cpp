/*
 * Gives the rest of the scene code the player's hidden-object profile, timers as localised text
 * and spaces by name. Both lookups answer null when nothing fits, so a result has to be tested
 * before use.
 */
#include "scene/HopaProfile.h"

#include "core/Platform.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "core/ValueTypes.h"
#include "scene/GameSpace.h"

SpaceList* gSpaceList = nullptr;

THopaBaseUserInfo* GetHopaUserInfo() {
    TProfileProvider* provider = GetProfileProvider();
    if (!provider) return nullptr;
    // The cast gives null for a missing profile as well as for one of another class, so callers
    // cannot tell the two apart.
    return dynamic_cast<THopaBaseUserInfo*>(provider->GetProfile());
}

std::u16string THopaBaseUserInfo::FormatFirstTimer() const { return FormatDuration(mFirstTimer); }

std::u16string THopaBaseUserInfo::FormatSecondTimer() const { return FormatDuration(mSecondTimer); }

std::u16string THopaBaseUserInfo::FormatActiveTimer() const {
    return (mFlagByte & 1) ? FormatSecondTimer() : FormatFirstTimer();
}

std::u16string FormatDuration(const GameTimer& timer) {
    const int t = static_cast<int>(TruncToInt32(timer.mValue));
    // Integer division splits the total: 3725 gives 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 %
    // 60 = 5. Hours do not wrap at 24.
    const std::u16string hours = WidenBytes(FormatString("%d", t / 3600));
    const std::u16string minutes = WidenBytes(FormatString("%d", t / 60 % 60));
    const std::u16string seconds = WidenBytes(FormatString("%d", t % 60));
    TTermins* terms = GetTermins();
    const std::u16string sep = GetPlatform()->GetLanguage() == "ja" ? u" " : u", ";
    return hours + u" " + terms->GetTermW("hours") + sep + minutes + u" " + terms->GetTermW("minutes") + sep +
           seconds + u" " + terms->GetTermW("secundes");
}

TGameSpace* SpaceList::FindByName(const std::string& name) const {
    if (name.empty()) return mCurrent;
    for (TGameSpace* space : mSpaces) {
        if (space && space->GetSpaceName() == name) return space;
    }
    return nullptr;
}
