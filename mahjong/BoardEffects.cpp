// The board's effects: what it queues for a removal, a bonus, a caption, the tiles'
// appearance and the background. Effects that report back do so through the board's
// listener interfaces; where an effect is not drawn, the report still comes, one update
// later, so that play runs the same way.
#include <functional>

#include "core/sound/SoundManager.h"
#include "mahjong/BoardMahjong.h"
#include "mahjong/EffectBonusTime.h"

namespace {

// Runs an action once its delay has passed, at an effect-queue update.
class DeferredAction : public DrawObject {
public:
    DeferredAction(float delay, std::function<void()> action) : mDelay(delay), mAction(std::move(action)) {}
    bool Update(float dt) override {
        if (mFinished) return true;
        mDelay -= dt;
        if (mDelay > 0.0f) return false;
        mFinished = 1;
        if (mAction) mAction();
        return true;
    }

private:
    float mDelay;
    std::function<void()> mAction;
};

// The tiles of a fresh deal appear: the layout fades in as a whole.
class LayoutFadeIn : public DrawObject {
public:
    LayoutFadeIn(Layout_t* layout, BoardAppearEffect2Listener* listener) : mLayout(layout), mListener(listener) {
        mFade.Start(0.0f, 1.0f, 0.5f);
    }
    bool Update(float dt) override {
        if (mFade.IsFinished()) {
            if (mListener) mListener->OnAppearFinished();
            return true;
        }
        mFade.Update(dt);
        return false;
    }
    void Draw(float) override {
        const float saved = mLayout->mFadeAlpha;
        mLayout->mFadeAlpha = mFade.GetValue();
        mLayout->DrawTree();
        mLayout->mFadeAlpha = saved;
    }

private:
    Layout_t* mLayout;
    BoardAppearEffect2Listener* mListener;
    IncValue mFade;
};

// A caption picture centred on the canvas: in, hold, out; reports its end to the board.
class CaptionImage : public DrawObject {
public:
    CaptionImage(const char* texture, int32_t id, TBoardMahjong* board) : mId(id), mBoard(board) {
        mImage.Load(texture);
        mImage.SetPosition(680.0f, 384.0f, true);
        mAlpha.Start(0.0f, 1.0f, 0.4f);
    }
    bool Update(float dt) override {
        if (mFinished) return true;
        mElapsed += dt;
        mAlpha.Update(dt);
        if (mElapsed >= 1.0f && !mLeaving) {
            mLeaving = true;
            mAlpha.Start(1.0f, 0.0f, 1.5f);
        }
        if (mLeaving && mAlpha.IsFinished()) {
            mFinished = 1;
            if (mBoard) mBoard->CaptionFinished(mId);
        }
        return mFinished != 0;
    }
    void Draw(float factor) override { mImage.Draw(mAlpha.GetValue() * factor); }

private:
    StaticImage mImage;
    IncValue mAlpha;
    float mElapsed = 0.0f;
    bool mLeaving = false;
    int32_t mId;
    TBoardMahjong* mBoard;
};

}  // namespace

void TBoardMahjong::Defer(float delay, std::function<void()> action) {
    mBoardEffects.Add(new DeferredAction(delay, std::move(action)));
}

void TBoardMahjong::StartAppearEffect(Layout_t* layout) {
    delete mAppearEffect;
    mAppearEffect = new LayoutFadeIn(layout, this);
}

void TBoardMahjong::RetireAppearEffect(bool deferred) {
    if (deferred) {
        // Called by the effect itself: it is deleted once its update has returned.
        if (mAppearEffect && mAppearEffect != mRetiredAppearEffect) {
            delete mRetiredAppearEffect;
            mRetiredAppearEffect = mAppearEffect;
        }
        mAppearEffect = nullptr;
        return;
    }
    delete mRetiredAppearEffect;
    mRetiredAppearEffect = nullptr;
}

void TBoardMahjong::AddCaption(const char* texture, int32_t id) {
    mMessageEffects.Add(new CaptionImage(texture, id, this));
    if (mTrace) mTrace->OnTraceCaption(id);
}

void TBoardMahjong::OnEffectGoFinished(EffectGo*) {}

// The copy's fade keeps the board-effect queue busy for its time, so the board checks the
// layout once the removal has played out.
void TBoardMahjong::AddTileCopy(TileQuarter*, float delay) { Defer(delay + 0.25f, nullptr); }

DrawObject* TBoardMahjong::MakeRing(float, float, float, float, float, float, bool) { return nullptr; }

// Two marks per picture; each lives five seconds.
void TBoardMahjong::AddHintMarks(float, float) {
    for (int i = 0; i < 2; ++i) mHintMarks.Add(new DeferredAction(5.0f, nullptr));
}

void TBoardMahjong::AddRemovalEffects(TileQuarter* tile, int32_t points) {
    AddTileCopy(tile, 0.0f);
    if (tile) ShowScoreText(points, static_cast<int32_t>(tile->mImageX), static_cast<int32_t>(tile->mImageY), 1);
}

void TBoardMahjong::AddSwapFlights(TileQuarter*, TileQuarter*, Layout_t*) {
    Defer(0.0f, [this] { OnSwapFinished(nullptr); });
}

void TBoardMahjong::AddChangeFlashes(const std::vector<TileQuarter*>&, Layout_t*) {
    Defer(0.0f, [this] { OnChangeFinished(nullptr); });
}

void TBoardMahjong::AddRemoverBolts(float, float, const std::vector<std::pair<int32_t, int32_t>>& targets,
                                    Layout_t* layout) {
    const int32_t count = static_cast<int32_t>(targets.size());
    Defer(0.3f, [this, count, layout] {
        for (int32_t i = 0; i < count; ++i) RemoverTargetReached(i, layout);
        RemoverFinished(layout);
    });
}

void TBoardMahjong::OnRemoverFinished(EffectRemover*, void* tag) { RemoverFinished(static_cast<Layout_t*>(tag)); }

void TBoardMahjong::OnTargetReached(EffectRemover*, int32_t index, void* tag) {
    RemoverTargetReached(index, static_cast<Layout_t*>(tag));
}

void TBoardMahjong::StartBonusTimeCounter() {
    BonusTimeParams params;
    params.mStartX = 178;
    params.mStartY = 20;
    params.mTargetX = 228;
    params.mTargetY = 130;
    params.mTextOffsetX = -26;
    params.mTextOffsetY = -22;
    params.mMoveTime = 0.5f;
    params.mDuration = 5.0f;
    DeleteBonusTimeEffect();
    mBonusTimeEffect = new EffectBonusTime(params, this);
}

void TBoardMahjong::CountBonusTimePair() {
    if (mBonusTimeEffect) mBonusTimeEffect->AddPair();
}

void TBoardMahjong::OnBonusTimeTarget(EffectBonusTime*) { GetSoundManager()->PlaySound("timerbonus"); }

void TBoardMahjong::StartBackground(const std::string& name) {
    mBackgroundName = name;
    mBackground.Start(name, "");
    mBackground.mSpareTime = 18000.0f;
    mBackground.mOverlayHold = 90.0f;
    mBackground.mOverlayStart = 60.0f;
}

void TBoardMahjong::UpdateBackground(float dt) { mBackground.Update(dt); }

void TBoardMahjong::DrawBackground() {
    mBackground.Draw();
}

// From the second level on, the picture just loaded waits in the hidden pair: cross-fade to it.
void TBoardMahjong::SwitchBackgroundWhenReady() {
    if (mBackground.mBaseA.GetTexture().IsValid() && mBackground.mBaseB.GetTexture().IsValid())
        mBackground.mSwitchPending = true;
}
