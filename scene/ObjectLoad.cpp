// Reading a scene object from its `object` description element.
#include <tinyxml.h>

#include <algorithm>

#include "core/TextUtils.h"
#include "core/Xml.h"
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

uint8_t Flag(bool value) { return value ? 1 : 0; }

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

void ReadRefSteps(const TiXmlElement* e, const char* longKey, const char* shortKey, ObjectRefSteps& out) {
    ParseObjectRefSteps(out, GetXmlString(e, shortKey), GetXmlString(e, longKey));
}
}  // namespace

void TObject::Load(const TiXmlElement* e, const std::string& folder) {
    Clear();
    if (!e) return;

    const bool useFolder = GetXmlBool(e, "udf", true);
    const std::string name = GetXmlString(e, "name");
    if (!name.empty()) mImageName = (useFolder && !folder.empty() ? folder : std::string("textures/")) + name;
    SetName(GetXmlString(e, "id"));
    mRoomTarget = GetXmlString(e, "room");
    mRoomXoTarget = GetXmlString(e, "roomxo");
    mPocketTarget = GetXmlString(e, "pocket");
    mMinigameTarget = GetXmlString(e, "minigame");
    mDialogTarget = GetXmlString(e, "dialog");
    mDialog2Target = GetXmlString(e, "dialog2");
    mRoomAfterTool = GetXmlString(e, "roomaftertool");
    mRoomXoAfterTool = GetXmlString(e, "roomxoaftertool");
    mPocketAfterTool = GetXmlString(e, "pocketaftertool");
    mMinigameAfterTool = GetXmlString(e, "minigameaftertool");
    mDialogAfterTool = GetXmlString(e, "dialogaftertool");
    mDialog2AfterTool = GetXmlString(e, "dialogaftertool2");
    mSound = GetXmlString(e, "sound");
    mSoundTool = GetXmlString(e, "soundtool", "drop_tool");
    mSoundNeedTool = GetXmlString(e, "soundneedtool", "need_tool");
    mSoundMouseEnter = GetXmlString(e, "soundmouseenter");
    mSoundMouseLeave = GetXmlString(e, "soundmouseleave");
    GetXmlList(e, "sounda", ',', mActivateSounds);
    mEffectorName = GetXmlString(e, "effector");
    // "param1" and "param2" are accepted; nothing reads them.
    mPHint = Flag(GetXmlBool(e, "phint", mPHint != 0));
    mOnClick = Flag(GetXmlBool(e, "onclick", true));
    mActive = Flag(GetXmlBool(e, "active", mActive != 0));
    ParseHintMode(GetXmlString(e, "hint_mod", "default"));
    mMoveable = Flag(GetXmlBool(e, "moveable", mMoveable != 0));
    GetXmlList(e, "tooltoopenpocket", ',', mToolsToOpenPocket);
    GetXmlList(e, "tooltoopenminigame", ',', mToolsToOpenMinigame);
    GetXmlList(e, "tool", ',', mNeededTools);
    mCursor = GetXmlString(e, "c");
    if (mCursor.empty()) mCursor = GetXmlString(e, "cursor");
    mHideAfterTakeTool = Flag(GetXmlBool(e, "hideaftertaketool", mHideAfterTakeTool != 0));
    GetXmlList(e, "hint", ',', mHints);
    GetXmlList(e, "hintlocked", ',', mHintsLocked);
    GetXmlList(e, "hinttool", ',', mHintsTool);

    // A reload replaces the records instead of adding a second copy of them.
    mWrongToolHints.clear();
    std::vector<TiXmlElement*> wrongToolHints;
    GetXmlChildren(e, "wrongtoolhint", wrongToolHints);
    for (const TiXmlElement* child : wrongToolHints) {
        WrongToolHint hint;
        hint.mToolId = GetXmlString(child, "tool");
        GetXmlList(child, "hints", ',', hint.mHints);
        mWrongToolHints.push_back(hint);
    }
    const std::string hintExecuter = GetXmlString(e, "hintexe");
    mHintExecuter = FindExecuter(hintExecuter.empty() ? "hint" : hintExecuter);

    mDrawType = GetXmlInt(e, "drawtype", mDrawType);
    mMaxClicks = GetXmlInt(e, "maxclicks", kUnlimitedSteps);
    mMaxClicksTool = GetXmlInt(e, "maxclickstool", kUnlimitedSteps);
    mFreezeClicks = GetXmlInt(e, "freezeclicks", kUnlimitedSteps, "fc");
    mFreezeToolClicks = GetXmlInt(e, "freezetoolclicks", 1, "ftc");
    mDelayClick = GetXmlFloat(e, "delayclick", 0.0f);
    mCheckOnlyBounds = Flag(GetXmlBool(e, "cob", false, "checkonlybounds"));
    mCacheRgb = Flag(GetXmlBool(e, "cachergb", mCacheRgb != 0));
    if (!mNeededTools.empty() && mMaxClicksTool == kUnlimitedSteps) mMaxClicksTool = 1;
    // Percent to 0..255; computed wide so that a huge percentage cannot overflow.
    mTestAlpha = TruncToInt32(static_cast<int64_t>(GetXmlInt(e, "testalpha", 25)) * 255 / 100);
    mVisible = Flag(GetXmlBool(e, "v", true, "visible"));
    mDummy = Flag(GetXmlBool(e, "d", false, "dummy"));
    mHideOnClick = Flag(GetXmlBool(e, "hideonclick", false));
    mHoldToolAfterUse = GetXmlInt(e, "holdtoolafteruse", 0);
    mLocked = Flag(GetXmlBool(e, "locked", false, "l"));
    // "setvisibleaftertemptool" is accepted; nothing reads it.
    mAlpha = GetXmlFloat(e, "a", mAlpha, "alpha");
    mAngle = GetXmlFloat(e, "angle", 0.0f) * kDegreesToRadians;
    const float scale = GetXmlFloat(e, "scale", 1.0f);
    mScaleX = mScaleY = scale;
    const float scaleX = GetXmlFloat(e, "scalex", 1.0f);
    if (scaleX != 1.0f) mScaleX = scaleX;
    const float scaleY = GetXmlFloat(e, "scaley", 1.0f);
    if (scaleY != 1.0f) mScaleY = scaleY;
    mHintPointY = GetXmlInt(e, "hpy", 0);
    mHintPointX = GetXmlInt(e, "hpx", 0);
    const std::string blend = GetXmlString(e, "blendmode");
    if (blend == "additive")
        mBlendMode = kObjectBlendAdditive;
    else if (blend == "multiplicative")
        mBlendMode = kObjectBlendMultiply;
    else
        mBlendMode = kObjectBlendNormal;
    // "blink" is accepted; the blink interval comes from the profile.
    mBlinkOffsetX = GetXmlInt(e, "bx", 0);
    mBlinkOffsetY = GetXmlInt(e, "by", 0);
    mX = GetXmlFloat(e, "x", 0.0f);
    mY = GetXmlFloat(e, "y", 0.0f);
    mWidth = GetXmlFloat(e, "w", 0.0f);
    mHeight = GetXmlFloat(e, "h", 0.0f);
    mLoadPosX = TruncToInt32(GetX());
    mLoadPosY = TruncToInt32(GetY());
    mTag = GetXmlFloat(e, "tag", 0.0f);

    mTools.clear();
    ReadTools(GetXmlString(e, "tools"), this, mTools);
    if (!mTools.empty() && mMaxClicks == kUnlimitedSteps) mMaxClicks = static_cast<int32_t>(mTools.size());
    mToolsAE.clear();
    ReadToolsAE(GetXmlString(e, "toolsae"), mToolsAE);

    ReadRefSteps(e, "unlockafterevent", "uae", mUnlockAfterEvent);
    ReadRefSteps(e, "unlockaftertool", "uat", mUnlockAfterTool);
    ReadRefSteps(e, "unlockafterclick", "uac", mUnlockAfterClick);
    ReadRefSteps(e, "deactivateafterevent", "dae", mDeactivateAfterEvent);
    ReadRefSteps(e, "deactivateaftertool", "dat", mDeactivateAfterTool);
    ReadRefSteps(e, "deactivateafterclick", "dac", mDeactivateAfterClick);
    ReadRefSteps(e, "activateafterevent", "aae", mActivateAfterEvent);
    ReadRefSteps(e, "activateaftertool", "aat", mActivateAfterTool);
    ReadRefSteps(e, "activateafterclick", "aac", mActivateAfterClick);
    ReadRefSteps(e, "visibleafterevent", "vae", mVisibleAfterEvent);
    ReadRefSteps(e, "visibleaftertool", "vat", mVisibleAfterTool);
    ReadRefSteps(e, "visibleafterclick", "vac", mVisibleAfterClick);
    ReadRefSteps(e, "hideafterevent", "hae", mHideAfterEvent);
    ReadRefSteps(e, "hideaftertool", "hat", mHideAfterTool);
    ReadRefSteps(e, "hideafterclick", "hac", mHideAfterClick);
    ReadRefSteps(e, "visibleaftertoolcf", "vatcf", mVisibleAfterToolCf);
    ReadRefSteps(e, "visibleafterclickcf", "vaccf", mVisibleAfterClickCf);
    ReadRefSteps(e, "hideaftertoolcf", "hatcf", mHideAfterToolCf);
    ReadRefSteps(e, "hideafterclickcf", "haccf", mHideAfterClickCf);
    ReadRefSteps(e, "lockafterevent", "lae", mLockAfterEvent);
    ReadRefSteps(e, "lockaftertool", "lat", mLockAfterTool);
    ReadRefSteps(e, "lockafterclick", "lac", mLockAfterClick);
    ReadRefSteps(e, "effaftertool", "eat", mEffAfterTool);
    ReadRefSteps(e, "effafterclick", "eac", mEffAfterClick);
    ReadRefSteps(e, "effafterevent", "eae", mEffAfterEvent);
    ReadRefSteps(e, "effsafterevent", "esae", mEffsAfterEvent);
    ReadRefSteps(e, "effsaftertool", "esat", mEffsAfterTool);
    ReadRefSteps(e, "effsafterclick", "esac", mEffsAfterClick);

    ParseTaskSteps(mTasks, GetXmlString(e, "tasks"));
    ParseTaskSteps(mTTasks, GetXmlString(e, "ttasks"));
    ParseTaskSteps(mTasksR, GetXmlString(e, "tasksr"));
    ParseTaskSteps(mTTasksR, GetXmlString(e, "ttasksr"));
    ParseTaskSteps(mETasks, GetXmlString(e, "etasks"));
    ParseTaskSteps(mETasksR, GetXmlString(e, "etasksr"));

    GetXmlList(e, "aobjafterclick", ',', mAObjAfterClick);
    GetXmlList(e, "aobjaftertool", ',', mAObjAfterTool);
    GetXmlList(e, "aobjafterevent", ',', mAObjAfterEvent);
    GetXmlList(e, "robjafterclick", ',', mRObjAfterClick);
    GetXmlList(e, "robjaftertool", ',', mRObjAfterTool);
    GetXmlList(e, "robjafterevent", ',', mRObjAfterEvent);
    GetXmlList(e, "cobjafterclick", ',', mCObjAfterClick);
    GetXmlList(e, "cobjaftertool", ',', mCObjAfterTool);
    GetXmlList(e, "cobjafterevent", ',', mCObjAfterEvent);

    ParseFlagSteps(mFlags, GetXmlString(e, "flags"));
    ParseFlagSteps(mTFlags, GetXmlString(e, "tflags"));
    ParseFlagSteps(mEFlags, GetXmlString(e, "eflags"));
    ParseStateSteps(mStates, GetXmlString(e, "states"));
    ParseStateSteps(mTStates, GetXmlString(e, "tstates"));
    ParseStateSteps(mEStates, GetXmlString(e, "estates"));

    std::string executer = GetXmlString(e, "exe");
    if (executer.empty() && !mTools.empty()) executer = mNeededTools.empty() ? "tool" : "toolaftertool";
    if (!executer.empty()) mExecuter = FindExecuter(executer);
    mToolPower = GetXmlFloat(e, "toolpower", -1.0f);
    mPivotX = GetXmlInt(e, "tcx", 0);
    mPivotY = GetXmlInt(e, "tcy", 0);

    int rect[4] = {0, 0, 0, 0};
    if (GetXmlRect(e, "texrects", rect, ".")) {
        const int32_t cellW = rect[2], cellH = rect[3];
        const int32_t frames = GetXmlInt(e, "frames", 0);
        if (frames > 0) {
            const int32_t sheetW = GetXmlInt(e, "texw", 0);
            // A cell width of 0, or a sheet narrower than one cell, leaves no column: the
            // object then has no frame cells rather than a division by zero.
            const int32_t columns = cellW > 0 ? sheetW / cellW : 0;
            mFrameRects.clear();
            if (columns > 0) {
                mFrameRects.resize(static_cast<size_t>(std::min(frames, kMaxFrameCells)));
                for (size_t i = 0; i < mFrameRects.size(); ++i) {
                    const int64_t column = static_cast<int64_t>(i) % columns, row = static_cast<int64_t>(i) / columns;
                    FrameRect& cell = mFrameRects[i];
                    cell.left = TruncToInt32(static_cast<double>(cellW) * column);
                    cell.top = TruncToInt32(static_cast<double>(cellH) * row);
                    cell.right = TruncToInt32(static_cast<double>(cell.left) + cellW);
                    cell.bottom = TruncToInt32(static_cast<double>(cell.top) + cellH);
                }
            }
        }
        mCurrentFrame = GetXmlInt(e, "startframe", 0);
        mFrameDelay = GetXmlFloat(e, "framedelay", 0.0f);
        const std::string mode = GetXmlString(e, "animmode");
        if (mode == "loop")
            mAnimMode = kAnimLoop;
        else if (mode == "noloop")
            mAnimMode = kAnimOnce;
    }

    mIgnoreSubObjects = Flag(GetXmlBool(e, "ignoresubobjects", false));
    mSkipOwnerOffset = Flag(GetXmlBool(e, "skipowneroffset", false));
    int clip[4] = {mClipRect.x, mClipRect.y, mClipRect.w, mClipRect.h};
    GetXmlRect(e, "cliprect", clip, ".");
    mClipRect = RectI{clip[0], clip[1], clip[2], clip[3]};
    mCanRunXoEffect = Flag(GetXmlBool(e, "canrunxoeffect", mCanRunXoEffect != 0));
    mDrawChildrenFirst = Flag(GetXmlBool(e, "drawchildsfirst", mDrawChildrenFirst != 0));
    mDrawZ = GetXmlInt(e, "drawz", mDrawZ);
    mAllowClickWithTool = Flag(GetXmlBool(e, "allowclickwithtool", mAllowClickWithTool != 0));
    // "canbewrongclickxo" is accepted; nothing reads it.
}
