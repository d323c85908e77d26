// The video scene object: plays an Ogg Theora clip at its place in a room when activated,
// fires timed cues while it runs and reports its end like a click; and the wrapper that runs
// its own event lists when the video inside it finishes. Decoding is the player's business
// (video/VideoWindow); this unit only paces it and draws its texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "core/ValueAnimators.h"
#include "scene/ClipControl.h"
#include "scene/Object.h"
#include "video/VideoWindow.h"

class TTexture;

struct VideoCue {
    std::string mName;
    float mTime = 0.0f;  // seconds of clip time
};

// "name,time;name,time": one cue per item; an item that is not exactly a name and a time
// gives a cue with an empty name at time 0.
std::vector<VideoCue> ParseVideoCues(const std::string& text);

class TVideoObjectListener {
public:
    virtual ~TVideoObjectListener() = default;
    virtual void OnVideoFinished() {}
    virtual void OnVideoLoopDone(int32_t passes) {}
};

class TVideoObject : public TObject, public TVideoWindowDataListener, public TClipControl {
public:
    TVideoObject();
    ~TVideoObject() override;

    bool Update(float dt) override;
    int32_t GetType() const override { return 10; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    bool PointInside(int32_t x, int32_t y) override;
    void DrawTree() override;

    void OnLoopDone(int32_t count) override;

    void OpenPlayer(const std::string& fileName, bool stretch, int32_t loops, bool withAlpha);
    void ShowFirstFrame();
    virtual void OnVideoFinished();

    float GetShownClipWidth() const override;
    float GetShownClipHeight() const override;
    void StopClip() override;

    const std::string& GetClipName() const { return mClipName; }

    TVideoWindow* mPlayer = nullptr;  // owned
    uint8_t mSavedFlag = 0;
    float mClipTime = 0.0f;
    float mDecodeTimer = 0.0f;
    int32_t mActivations = 0;
    int32_t mMaxCountActive = 1;
    uint8_t mStretch = 0;
    uint8_t mFrameShown = 0;
    uint8_t mEnded = 1;
    RefPtr<TTexture> mTexture;
    float mFps = 0.0f;
    float mFrameInterval = 0.0f;
    int32_t mLoops = 1;
    uint8_t mWithAlpha = 0;
    float mRepeatTime = 0.0f;
    float mRepeatRand = 0.0f;
    IncValue mRepeatTimer;
    uint8_t mPlayed = 0;
    uint8_t mFirstFrameOnLoad = 1;
    uint8_t mHideInterf = 0;
    uint8_t mRestoreInterf = 1;
    uint8_t mLockLocation = 0;
    uint8_t mUnlockLocation = 1;
    TVideoObjectListener* mVideoListener = nullptr;  // not owned
    uint8_t mCheckCoords = 0;
    uint8_t mLoadIfPlayed = 1;
    int32_t mMonologIndex = 0;
    std::vector<VideoCue> mMonologs;
    int32_t mSoundIndex = 0;
    std::vector<VideoCue> mSounds;
    uint8_t mShowFrame = 0;
    uint8_t mHideFrame = 1;

private:
    void DeletePlayer();
    // Converts the decoder's current frame into the texture.
    void ConvertFrame();
    // Posts the next cue of the list once the clip time has reached it.
    void FireDueCue(std::vector<VideoCue>& cues, int32_t& index, const char* event);

    std::string mClipName;  // the clip's file name, from the "name" attribute
};

// A container that runs its event lists of event 0 once the video object that is its first
// child finishes after the wrapper was activated. A wrapper whose first child is not a
// video object is inert.
class TFinishVideoWrapperObject : public TObject, public TVideoObjectListener {
public:
    int32_t GetType() const override { return 78; }
    bool Update(float dt) override;
    void OnLoaded() override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void LoadState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnVideoFinished() override;

    uint8_t mArmed = 0;
    uint8_t mFinished = 0;
};
