// A tool: an inventory item of the scene layer that the player holds and applies to scene
// objects. TTool keeps what a room file's `tool` element says (id, inventory, cursor and
// window images, parts, subtools, sounds, power) and the little state that changes while
// the tool is used. Lists of tools and their loading live in scene/ToolList.h.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"

class TBaseBuffer;
class TObject;
class TiXmlElement;

// An effect a tool runs while it is taken or applied: a drawable with a back and a front
// pass drawn around the tool at the cursor.
class TToolEffect : public DrawObject {
public:
    virtual void DrawFront(float x, float y, float a, float b) {}
    virtual void DrawBack(float x, float y, float a, float b) {}
};

// Effects by name; each entry makes a new effect that the tool then owns. Empty unless an
// embedding game registers effects: a name that is absent starts nothing.
using ToolEffectMaker = std::function<TToolEffect*()>;
extern std::map<std::string, ToolEffectMaker> gToolEffects;

// One `tool` child of a tool.
struct ToolPart {
    std::string mId;
    std::string mImageName;
    StaticImage mImage;
    std::string mParams[3];  // "param1".."param3", kept only
};

// One entry of "subtools": a name and two images.
struct SubTool {
    std::string mName;
    uint8_t mCollected = 0;
    StaticImage mFirstImage;
    StaticImage mSecondImage;
};

struct ToolPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ToolPoint& o) const { return x == o.x && y == o.y; }
};

class TTool {
public:
    enum Kind { kPlainTool = 0, kGhostCatcherTool = 3 };

    TTool();
    TTool(const TTool&) = delete;
    TTool& operator=(const TTool&) = delete;
    virtual ~TTool();

    virtual int GetType() const { return kPlainTool; }
    // A room tool always counts as complete; else all parts collected (or, with subtools,
    // every subtool collected).
    virtual bool IsComplete() const;
    virtual void Complete() { mCollected = mPartsNeeded; }
    // Stops the effects and sets the power to 0.
    virtual void Reset();
    virtual void OnTake(int32_t a = 0, int32_t b = 0);
    virtual void OnApply(int32_t x, int32_t y, int32_t toolStep);
    // Marks the first subtool of that name collected (none for an empty name) and counts
    // one more collected part in every case.
    virtual void CollectSubtool(const std::string& name);
    virtual void UncollectSubtool(const std::string& name);
    virtual void Update(float dt);
    virtual void StopEffects();
    virtual void DrawBack(float x, float y, float a, float b);
    virtual void DrawFront(float x, float y, float a, float b);
    virtual void LoadState(TBaseBuffer& buffer);
    // Reads a `tool` element; called once per tool, before a subclass reads its own keys.
    virtual void Load(const TiXmlElement* element);
    virtual void SaveState(TBaseBuffer& buffer) const;
    virtual int32_t ClampY(int32_t y) const { return y > mMinY ? y : mMinY; }
    virtual void LoadImages();
    virtual void UnloadImages();
    virtual void LoadWindowImage();
    virtual void UnloadWindowImage();

    // Starts a power change (the power then runs down to 0 over "powertime"); answers the
    // power it starts from.
    float SetPower(float power);
    // The id objects compare with their tool lists: the current part's while the tool is in
    // parts, else the tool's own.
    const std::string& GetCurrentId() const;
    // The cursor image; falls back to the inventory image. Null only for a tool never loaded.
    StaticImage* GetFlyImage();
    ToolPoint GetHotPoint() const;
    ToolPoint GetHandPoint() const;
    StaticImage* GetInventoryImage(const std::string& name);
    bool IsCompleteAfterOneMore() const;

    const std::string& GetId() const { return mId; }
    float GetPower() const { return mPower.GetValue(); }
    TToolEffect* GetTakeEffect() const { return mTakeEffect; }
    TToolEffect* GetApplyEffect() const { return mApplyEffect; }

    ToolPart mOwnPart;
    std::string mId;
    std::string mOwner;  // the room whose `tools` element declared it
    uint8_t mRoomTool = 0;
    int32_t mMaxClicks = 1;
    float mReleaseTime = 0.0f;
    uint8_t mHideConnected = 1;
    uint8_t mAlwaysVisibleConnected = 0;
    uint8_t mScaling = 1;
    std::string mWindowImageName;              // "img"
    std::vector<std::string> mInvImageNames;   // "imginv"
    std::vector<std::string> mFlyImageNames;   // "imgfly"
    std::vector<StaticImage> mFlyImages;
    std::vector<StaticImage> mInvImages;
    std::vector<ToolPoint> mHotPoints;   // the tool's, then each part's
    std::vector<ToolPoint> mHandPoints;  // offset of the cursor image; (0, 0) centres it
    StaticImage mWindowImage;
    std::vector<std::string> mRtaa, mRtar, mRoaa, mRoar, mAoaa, mAoar;  // kept only
    int32_t mFlyIndex = 0;
    int32_t mPartIndex = 0;
    std::vector<ToolPart> mParts;
    int32_t mUseState = 0;  // 2 from a take until the next apply
    int32_t mHitOffsetX = 0;
    int32_t mHitOffsetY = 0;
    int32_t mMinY = -10000;
    float mPowerTime = 0.0f;
    IncValue mPower;
    std::string mEffectName;       // "effect": started on take and on a power change
    std::string mApplyEffectName;  // "effectapply"
    uint8_t mSpecial = 0;
    int32_t mPartsNeeded = 1;  // "parts"
    int32_t mCollected = 0;
    int32_t mWeight = 0;
    uint8_t mImagesLoaded = 0;
    uint8_t mLoadOnStart = 0;
    std::string mSound;
    std::string mSoundTake;
    std::string mRoom;
    std::vector<std::string> mToolNames;  // "tool", kept only
    std::vector<int32_t> mToolValues;     // as many zeros
    uint8_t mAssembled = 0;
    std::vector<SubTool> mSubTools;
    int32_t mSubPartsDraw = 0;  // "subpurtsdraw"
    // The object the tool was taken from, which places puzzles exchange pieces with; not
    // owned. Nothing in the game records it yet, so it stays null.
    TObject* mSourceObject = nullptr;
    int32_t mReserved[2] = {0, 0};

protected:
    // A new effect from gToolEffects, started; null for an empty or unknown name.
    static TToolEffect* StartEffect(const std::string& name);
    void DeleteTakeEffect();
    void DeleteApplyEffect();

    TToolEffect* mTakeEffect = nullptr;
    TToolEffect* mApplyEffect = nullptr;
};
