// Reading a scene object from its `object` description element.
#include <tinyxml.h>

#include <algorithm>

#include "core/TextUtils.h"
#include "core/Xml.h"
#include "scene/AttributeTable.h"
#include "scene/Executer.h"
#include "scene/Object.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
// More frame cells than any sheet holds would only exhaust memory.
constexpr int32_t kMaxFrameCells = 16384;

std::vector<std::string> SplitText(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    SplitString(text.c_str(), sep, pieces);
    return pieces;
}

// "tools": id[,mode[,parameter]] entries separated by ';'.
void ReadTools(const std::string& text, TObject* owner, std::vector<ToolUseRecord>& out) {
    for (const std::string& entry : SplitText(text, ';')) {
        const std::vector<std::string> f = SplitText(entry, ',');
        if (f.empty()) continue;
        ToolUseRecord record;
        record.mToolId = f[0];
        if (f.size() < 2 || f[1] == "true")
            record.mMode = 0;
        else if (f[1] == "false")
            record.mMode = 1;
        else
            record.mMode = 2;
        if (f.size() >= 3) record.mParam = f[2];
        record.mOwner = owner;
        out.push_back(record);
    }
}

// "toolsae": id,flag entries; only entries of exactly two fields count.
void ReadToolsAE(const std::string& text, std::vector<ToolUseRecord>& out) {
    for (const std::string& entry : SplitText(text, ';')) {
        const std::vector<std::string> f = SplitText(entry, ',');
        if (f.size() != 2) continue;
        ToolUseRecord record;
        record.mToolId = f[0];
        record.mMode = f[1] == "true" ? 1 : 0;
        out.push_back(record);
    }
}

using Row = AttributeRow<TObject>;
const AttributeDefault kKept = AttributeDefault::Kept();

// The object element's plain attributes. A kept default is the value the object's class
// gives the member before loading.
const Row kObjectAttributes[] = {
    // Where a click or a tool leads, and the sounds.
    {"room", &TObject::mRoomTarget},
    {"roomxo", &TObject::mRoomXoTarget},
    {"pocket", &TObject::mPocketTarget},
    {"minigame", &TObject::mMinigameTarget},
    {"dialog", &TObject::mDialogTarget},
    {"dialog2", &TObject::mDialog2Target},
    {"roomaftertool", &TObject::mRoomAfterTool},
    {"roomxoaftertool", &TObject::mRoomXoAfterTool},
    {"pocketaftertool", &TObject::mPocketAfterTool},
    {"minigameaftertool", &TObject::mMinigameAfterTool},
    {"dialogaftertool", &TObject::mDialogAfterTool},
    {"dialogaftertool2", &TObject::mDialog2AfterTool},
    {"sound", &TObject::mSound},
    {"soundtool", &TObject::mSoundTool, "drop_tool"},
    {"soundneedtool", &TObject::mSoundNeedTool, "need_tool"},
    {"soundmouseenter", &TObject::mSoundMouseEnter},
    {"soundmouseleave", &TObject::mSoundMouseLeave},
    {"sounda", &TObject::mActivateSounds},
    {"effector", &TObject::mEffectorName},
    // "param1" and "param2" are accepted; nothing reads them.

    // Clicks, tools and hints.
    {"phint", &TObject::mPHint, kKept},
    {"onclick", &TObject::mOnClick, true},
    {"active", &TObject::mActive, kKept},
    {"moveable", &TObject::mMoveable, kKept},
    {"tooltoopenpocket", &TObject::mToolsToOpenPocket},
    {"tooltoopenminigame", &TObject::mToolsToOpenMinigame},
    {"tool", &TObject::mNeededTools},
    {"c", &TObject::mCursor, AttributeDefault(), "cursor"},
    {"hideaftertaketool", &TObject::mHideAfterTakeTool, kKept},
    {"hint", &TObject::mHints},
    {"hintlocked", &TObject::mHintsLocked},
    {"hinttool", &TObject::mHintsTool},
    {"drawtype", &TObject::mDrawType, kKept},
    {"maxclicks", &TObject::mMaxClicks, kUnlimitedSteps},
    {"maxclickstool", &TObject::mMaxClicksTool, kUnlimitedSteps},
    {"freezeclicks", &TObject::mFreezeClicks, kUnlimitedSteps, "fc"},
    {"freezetoolclicks", &TObject::mFreezeToolClicks, int32_t{1}, "ftc"},
    {"delayclick", &TObject::mDelayClick, 0.0f},
    {"cob", &TObject::mCheckOnlyBounds, false, "checkonlybounds"},
    {"cachergb", &TObject::mCacheRgb, kKept},
    {"hideonclick", &TObject::mHideOnClick, false},
    {"holdtoolafteruse", &TObject::mHoldToolAfterUse, int32_t{0}},
    {"locked", &TObject::mLocked, false, "l"},
    // "setvisibleaftertemptool" is accepted; nothing reads it.
    {"toolpower", &TObject::mToolPower, -1.0f},

    // Showing and placing.
    {"v", &TObject::mVisible, true, "visible"},
    {"d", &TObject::mDummy, false, "dummy"},
    {"a", &TObject::mAlpha, kKept, "alpha"},
    {"hpy", &TObject::mHintPointY, int32_t{0}},
    {"hpx", &TObject::mHintPointX, int32_t{0}},
    // "blink" is accepted; the blink interval comes from the profile.
    {"bx", &TObject::mBlinkOffsetX, int32_t{0}},
    {"by", &TObject::mBlinkOffsetY, int32_t{0}},
    {"x", &TObject::mX, 0.0f},
    {"y", &TObject::mY, 0.0f},
    {"w", &TObject::mWidth, 0.0f},
    {"h", &TObject::mHeight, 0.0f},
    {"tag", &TObject::mTag, 0.0f},
    {"ignoresubobjects", &TObject::mIgnoreSubObjects, false},
    {"canrunxoeffect", &TObject::mCanRunXoEffect, kKept},
    {"drawchildsfirst", &TObject::mDrawChildrenFirst, kKept},
    {"drawz", &TObject::mDrawZ, kKept},
    {"allowclickwithtool", &TObject::mAllowClickWithTool, kKept},
    // "canbewrongclickxo" is accepted; nothing reads it.

    // Step lists: the objects each click, tool use or event unlocks, locks, shows, hides,
    // activates or deactivates (long name, short name), then tasks, object name lists,
    // flags and profile states.
    {"unlockafterevent", &TObject::mUnlockAfterEvent, AttributeDefault(), "uae"},
    {"unlockaftertool", &TObject::mUnlockAfterTool, AttributeDefault(), "uat"},
    {"unlockafterclick", &TObject::mUnlockAfterClick, AttributeDefault(), "uac"},
    {"deactivateafterevent", &TObject::mDeactivateAfterEvent, AttributeDefault(), "dae"},
    {"deactivateaftertool", &TObject::mDeactivateAfterTool, AttributeDefault(), "dat"},
    {"deactivateafterclick", &TObject::mDeactivateAfterClick, AttributeDefault(), "dac"},
    {"activateafterevent", &TObject::mActivateAfterEvent, AttributeDefault(), "aae"},
    {"activateaftertool", &TObject::mActivateAfterTool, AttributeDefault(), "aat"},
    {"activateafterclick", &TObject::mActivateAfterClick, AttributeDefault(), "aac"},
    {"visibleafterevent", &TObject::mVisibleAfterEvent, AttributeDefault(), "vae"},
    {"visibleaftertool", &TObject::mVisibleAfterTool, AttributeDefault(), "vat"},
    {"visibleafterclick", &TObject::mVisibleAfterClick, AttributeDefault(), "vac"},
    {"hideafterevent", &TObject::mHideAfterEvent, AttributeDefault(), "hae"},
    {"hideaftertool", &TObject::mHideAfterTool, AttributeDefault(), "hat"},
    {"hideafterclick", &TObject::mHideAfterClick, AttributeDefault(), "hac"},
    {"visibleaftertoolcf", &TObject::mVisibleAfterToolCf, AttributeDefault(), "vatcf"},
    {"visibleafterclickcf", &TObject::mVisibleAfterClickCf, AttributeDefault(), "vaccf"},
    {"hideaftertoolcf", &TObject::mHideAfterToolCf, AttributeDefault(), "hatcf"},
    {"hideafterclickcf", &TObject::mHideAfterClickCf, AttributeDefault(), "haccf"},
    {"lockafterevent", &TObject::mLockAfterEvent, AttributeDefault(), "lae"},
    {"lockaftertool", &TObject::mLockAfterTool, AttributeDefault(), "lat"},
    {"lockafterclick", &TObject::mLockAfterClick, AttributeDefault(), "lac"},
    {"effaftertool", &TObject::mEffAfterTool, AttributeDefault(), "eat"},
    {"effafterclick", &TObject::mEffAfterClick, AttributeDefault(), "eac"},
    {"effafterevent", &TObject::mEffAfterEvent, AttributeDefault(), "eae"},
    {"effsafterevent", &TObject::mEffsAfterEvent, AttributeDefault(), "esae"},
    {"effsaftertool", &TObject::mEffsAfterTool, AttributeDefault(), "esat"},
    {"effsafterclick", &TObject::mEffsAfterClick, AttributeDefault(), "esac"},
    {"tasks", &TObject::mTasks},
    {"ttasks", &TObject::mTTasks},
    {"tasksr", &TObject::mTasksR},
    {"ttasksr", &TObject::mTTasksR},
    {"etasks", &TObject::mETasks},
    {"etasksr", &TObject::mETasksR},
    {"aobjafterclick", &TObject::mAObjAfterClick},
    {"aobjaftertool", &TObject::mAObjAfterTool},
    {"aobjafterevent", &TObject::mAObjAfterEvent},
    {"robjafterclick", &TObject::mRObjAfterClick},
    {"robjaftertool", &TObject::mRObjAfterTool},
    {"robjafterevent", &TObject::mRObjAfterEvent},
    {"cobjafterclick", &TObject::mCObjAfterClick},
    {"cobjaftertool", &TObject::mCObjAfterTool},
    {"cobjafterevent", &TObject::mCObjAfterEvent},
    {"flags", &TObject::mFlags},
    {"tflags", &TObject::mTFlags},
    {"eflags", &TObject::mEFlags},
    {"states", &TObject::mStates},
    {"tstates", &TObject::mTStates},
    {"estates", &TObject::mEStates},
};

// What moves the drawn position off the described one: the pivot and whether the owning
// space's offset applies. Read after the position kept at load is taken, so that position
// leaves them out (on a reload it has the earlier load's).
const Row kAnchorAttributes[] = {
    {"tcx", &TObject::mPivotX, int32_t{0}},
    {"tcy", &TObject::mPivotY, int32_t{0}},
    {"skipowneroffset", &TObject::mSkipOwnerOffset, false},
};

// "name" with the folder rule: the space's folder unless "udf" is 0 or there is none,
// else "textures/".
void ReadImageName(TObject& object, const TiXmlElement* e, const std::string& folder) {
    const bool useFolder = GetXmlBool(e, "udf", true);
    const std::string name = GetXmlString(e, "name");
    if (!name.empty()) object.mImageName = (useFolder && !folder.empty() ? folder : std::string("textures/")) + name;
}

// The hints shown when a wrong tool is used, and the executer that shows hints.
void ReadHints(TObject& object, const TiXmlElement* e) {
    object.ParseHintMode(GetXmlString(e, "hint_mod", "default"));
    // A reload replaces the records instead of adding a second copy of them.
    object.mWrongToolHints.clear();
    std::vector<TiXmlElement*> wrongToolHints;
    GetXmlChildren(e, "wrongtoolhint", wrongToolHints);
    for (const TiXmlElement* child : wrongToolHints) {
        WrongToolHint hint;
        hint.mToolId = GetXmlString(child, "tool");
        GetXmlList(child, "hints", ',', hint.mHints);
        object.mWrongToolHints.push_back(hint);
    }
    const std::string hintExecuter = GetXmlString(e, "hintexe");
    object.mHintExecuter = FindExecuter(hintExecuter.empty() ? "hint" : hintExecuter);
}

// The tools the object takes, the step limits they imply and the executer that decides
// what a click or a tool does.
void ReadToolUse(TObject& object, const TiXmlElement* e) {
    if (!object.mNeededTools.empty() && object.mMaxClicksTool == kUnlimitedSteps) object.mMaxClicksTool = 1;
    object.mTools.clear();
    ReadTools(GetXmlString(e, "tools"), &object, object.mTools);
    if (!object.mTools.empty() && object.mMaxClicks == kUnlimitedSteps)
        object.mMaxClicks = static_cast<int32_t>(object.mTools.size());
    object.mToolsAE.clear();
    ReadToolsAE(GetXmlString(e, "toolsae"), object.mToolsAE);

    std::string executer = GetXmlString(e, "exe");
    if (executer.empty() && !object.mTools.empty()) executer = object.mNeededTools.empty() ? "tool" : "toolaftertool";
    if (!executer.empty()) object.mExecuter = FindExecuter(executer);
}

// The values read with a conversion (the hit-test alpha, the angle, the scale, the blend
// mode, the clip rectangle), then the drawn position kept at load.
void ReadDrawing(TObject& object, const TiXmlElement* e) {
    // Percent to 0..255; computed wide so that a huge percentage cannot overflow.
    object.mTestAlpha = TruncToInt32(static_cast<int64_t>(GetXmlInt(e, "testalpha", 25)) * 255 / 100);
    object.mAngle = GetXmlFloat(e, "angle", 0.0f) * kDegreesToRadians;
    const float scale = GetXmlFloat(e, "scale", 1.0f);
    object.mScaleX = object.mScaleY = scale;
    const float scaleX = GetXmlFloat(e, "scalex", 1.0f);
    if (scaleX != 1.0f) object.mScaleX = scaleX;
    const float scaleY = GetXmlFloat(e, "scaley", 1.0f);
    if (scaleY != 1.0f) object.mScaleY = scaleY;
    const std::string blend = GetXmlString(e, "blendmode");
    if (blend == "additive")
        object.mBlendMode = kObjectBlendAdditive;
    else if (blend == "multiplicative")
        object.mBlendMode = kObjectBlendMultiply;
    else
        object.mBlendMode = kObjectBlendNormal;
    int clip[4] = {object.mClipRect.x, object.mClipRect.y, object.mClipRect.w, object.mClipRect.h};
    GetXmlRect(e, "cliprect", clip, ".");
    object.mClipRect = RectI{clip[0], clip[1], clip[2], clip[3]};
    object.mLoadPosX = TruncToInt32(object.GetX());
    object.mLoadPosY = TruncToInt32(object.GetY());
}

// The frame cells of a sheet ("texrects" cell size, "frames", "texw" sheet width) and how
// they animate.
void ReadFrameCells(TObject& object, const TiXmlElement* e) {
    int rect[4] = {0, 0, 0, 0};
    if (!GetXmlRect(e, "texrects", rect, ".")) return;
    const int32_t cellW = rect[2], cellH = rect[3];
    const int32_t frames = GetXmlInt(e, "frames", 0);
    if (frames > 0) {
        const int32_t sheetW = GetXmlInt(e, "texw", 0);
        // A cell width of 0, or a sheet narrower than one cell, leaves no column: the
        // object then has no frame cells rather than a division by zero.
        const int32_t columns = cellW > 0 ? sheetW / cellW : 0;
        object.mFrameRects.clear();
        if (columns > 0) {
            object.mFrameRects.resize(static_cast<size_t>(std::min(frames, kMaxFrameCells)));
            for (size_t i = 0; i < object.mFrameRects.size(); ++i) {
                const int64_t column = static_cast<int64_t>(i) % columns, row = static_cast<int64_t>(i) / columns;
                FrameRect& cell = object.mFrameRects[i];
                cell.left = TruncToInt32(static_cast<double>(cellW) * column);
                cell.top = TruncToInt32(static_cast<double>(cellH) * row);
                cell.right = TruncToInt32(static_cast<double>(cell.left) + cellW);
                cell.bottom = TruncToInt32(static_cast<double>(cell.top) + cellH);
            }
        }
    }
    object.mCurrentFrame = GetXmlInt(e, "startframe", 0);
    object.mFrameDelay = GetXmlFloat(e, "framedelay", 0.0f);
    const std::string mode = GetXmlString(e, "animmode");
    if (mode == "loop")
        object.mAnimMode = kAnimLoop;
    else if (mode == "noloop")
        object.mAnimMode = kAnimOnce;
}
}  // namespace

void TObject::Load(const TiXmlElement* e, const std::string& folder) {
    Clear();
    if (!e) return;
    ReadImageName(*this, e, folder);
    SetName(GetXmlString(e, "id"));
    ReadAttributes(e, *this, kObjectAttributes);
    ReadHints(*this, e);
    ReadToolUse(*this, e);
    ReadDrawing(*this, e);
    ReadAttributes(e, *this, kAnchorAttributes);
    ReadFrameCells(*this, e);
}

