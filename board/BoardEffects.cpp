// The board's effects: what it queues for a removal, a bonus, a caption, the tiles'
// appearance and the background, each one a drawable of its own that reports back through
// the board's listener interfaces when it has played out.
#include "core/sound/SoundManager.h"
#include "board/AppearEffects.h"
#include "board/BoardMahjong.h"
#include "board/EffectBonusChange.h"
#include "board/EffectBonusTime.h"
#include "board/FlightEffects.h"
#include "board/TileEffects.h"
#include "ui/SimpleTextImage.h"

namespace {

constexpr int32_t kCanvasCentreX = 680;
constexpr int32_t kCanvasCentreY = 384;

// The owner kind (the drawable's owner value) of the bolt that carries a finished
// counter's seconds to the clock: the board's remover callbacks leave it alone.
constexpr int32_t kTimerBolt = 1;

}  // namespace

void TBoardMahjong::StartAppearEffect(Layout_t* layout) {
    delete mAppearEffect;
    mAppearEffect = new BoardAppearEffect2(layout, this);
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
    mMessageEffects.Add(new EffectGo(texture, kCanvasCentreX, kCanvasCentreY, 0.5f, this, id, 1.5f));
    if (mTrace) mTrace->OnTraceCaption(id);
}

void TBoardMahjong::OnEffectGoFinished(EffectGo* effect) {
    if (effect) CaptionFinished(effect->mId);
}

void TBoardMahjong::AddTileCopy(TileQuarter* tile, float delay) {
    if (!tile || !tile->mTileImage) return;
    mBoardEffects.Add(
        new SimpleEffect2(tile->mImageX, tile->mImageY, tile->mTileImage->GetTexture(), tile, delay, 0.25f));
}

EffectChange3One* TBoardMahjong::MakeRing(float x, float y, float offsetX, float offsetY, float endScale,
                                          float duration, bool endless) {
    auto* ring = new EffectChange3One(x, y, offsetX, offsetY, 0.0f, 0.0f, 0.0f, endScale, duration);
    if (endless) ring->mCycles = -1;
    return ring;
}

// Two marks per picture, turning against each other.
void TBoardMahjong::AddHintMarks(float x, float y) {
    mHintMarks.Add(new MahjongHintEffect(x, y, 1));
    mHintMarks.Add(new MahjongHintEffect(x, y, -1));
}

void TBoardMahjong::AddRemovalEffects(TileQuarter* tile, int32_t points) {
    if (!tile) return;
    AddTileCopy(tile, 0.0f);
    mBoardEffects.Add(MakeRing(tile->mImageX, tile->mImageY, 0.0f, 0.0f, 3.0f, 0.3f, false));
    ShowScoreText(points, static_cast<int32_t>(tile->mImageX), static_cast<int32_t>(tile->mImageY), 0);
}

void TBoardMahjong::AddSwapFlights(TileQuarter* first, TileQuarter* second, Layout_t* layout) {
    // The second flight reports its arrival; the layout then swaps the faces.
    const struct {
        TileQuarter* from;
        TileQuarter* to;
        SwapListener* listener;
    } flights[] = {{first, second, nullptr}, {second, first, this}};
    for (const auto& f : flights) {
        auto* flight = new EffectSinus(0, layout, f.listener, f.from->mImageX, f.from->mImageY, f.to->mImageX,
                                       f.to->mImageY);
        if (f.from->mTileImage) flight->mImage.SetTexture(f.from->mTileImage->GetTexture());
        if (flight->mMover) flight->mMover->Restart();
        mBoardEffects.Add(flight);
    }
    // Two tiles in one place fly nowhere: the swap is over at once.
    if (first->mImageX == second->mImageX && first->mImageY == second->mImageY) OnSwapFinished(layout);
}

void TBoardMahjong::AddChangeFlashes(const std::vector<TileQuarter*>& tiles, Layout_t* layout) {
    mBoardEffects.Add(new EffectBonusChange(tiles, layout, this));
}

void TBoardMahjong::AddRemoverBolts(float x, float y, const std::vector<std::pair<int32_t, int32_t>>& targets,
                                    Layout_t* layout) {
    std::vector<IntPoint> path;
    for (const auto& t : targets) path.push_back(IntPoint{t.first, t.second});
    mBoardEffects.Add(new EffectRemover(x, y, path, this, layout));
}

void TBoardMahjong::OnRemoverFinished(EffectRemover* effect, void* tag) {
    if (effect && effect->mUserValue == kTimerBolt) return;
    RemoverFinished(static_cast<Layout_t*>(tag));
}

void TBoardMahjong::OnTargetReached(EffectRemover* effect, int32_t index, void* tag) {
    if (effect && effect->mUserValue == kTimerBolt) return;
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

void TBoardMahjong::OnBonusTimeTarget(EffectBonusTime* effect) {
    if (effect && mTimerValueLabel && mTimerValueLabel->mVisible) {
        const std::vector<IntPoint> clock = {IntPoint{mTimerValueLabel->GetX() + mTimerValueLabel->GetWidth() / 2,
                                                      mTimerValueLabel->GetY() + mTimerValueLabel->GetHeight() / 2}};
        auto* bolt = new EffectRemover(effect->GetMotion().mCurrentX, effect->GetMotion().mCurrentY, clock, this, nullptr);
        bolt->mUserValue = kTimerBolt;
        mBoardEffects.Add(bolt);
    }
    GetSoundManager()->PlaySound("timerbonus");
}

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
