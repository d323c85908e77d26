/*
 * Moves scene objects along paths set up from XML. The path mover keeps two indexes, the point it
 * left and the one it heads for: StartStep advances them and either starts a slide or jumps, and
 * Update carries the slide, runs event lists on arrival and may start the next step. The target
 * reuses this with eight generated points, the finder with a label it repositions after each
 * update. The arc mover shares none of that and takes its positions from an arc motion. Each
 * LoadState must read fields in the order its SaveState wrote them.
 */
#include "scene_objects/visual/Movers.h"

#include <cmath>
#include <cstdio>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Saturate.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "scene_objects/visual/TextObjects.h"

namespace {
// Drops empty pieces, so "1,2;;3,4" gives two pieces and later ones move up a place; an empty text
// gives an empty list.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty()) out.push_back(piece);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}
}  // namespace

// --- TMoverObject -----------------------------------------------------------------------

void TMoverObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mPoints.clear();
    for (const std::string& piece : Split(GetXmlString(e, "poss"), ';')) {
        if (static_cast<int32_t>(mPoints.size()) >= kMaxPoints) break;
        IntPoint p;
        // An unreadable piece still takes up a slot as a default point, which keeps the following
        // points matched with their times.
        if (std::sscanf(piece.c_str(), "%d,%d", &p.x, &p.y) < 1) p = IntPoint{};
        mPoints.push_back(p);
    }
    mPointCount = static_cast<int32_t>(mPoints.size());
    if (!mPoints.empty()) {
        // The first point overrides the position the base loaded, both the current one and the one
        // remembered as the load position.
        mX = static_cast<float>(mPoints[0].x);
        mY = static_cast<float>(mPoints[0].y);
        mLoadPosX = mPoints[0].x;
        mLoadPosY = mPoints[0].y;
    }
    const std::vector<std::string> times = Split(GetXmlString(e, "time"), ';');
    // There is a slot for each point even when fewer times are given, up to the same limit as the
    // points.
    const size_t slots = std::min<size_t>(std::max<size_t>(mPoints.size(), times.size()), kMaxPoints);
    mTimes.assign(slots, 0.0f);
    for (size_t i = 0; i < times.size() && i < slots; ++i) {
        float t = 0.0f;
        if (std::sscanf(times[i].c_str(), "%f", &t) == 1 && std::isfinite(t)) mTimes[i] = t;
    }
    for (size_t i = 1; i < mTimes.size(); ++i) {
        // A missing, unreadable or zero time takes the first one: three points with "2" give 2, 2,
        // 2, and "2;0;1" gives 2, 2, 1. Later segments can therefore be jumps only when the first
        // time is zero.
        if (mTimes[i] == 0.0f) mTimes[i] = mTimes[0];
    }
    const std::string type = GetXmlString(e, "animtype");
    mLooped = type.empty() || type == "looped" ? 1 : 0;
    mStepOnClick = GetXmlBool(e, "onclick", true) ? 1 : 0;
    mContinueSteps = GetXmlBool(e, "continuesteps", false) ? 1 : 0;
    if (mActive) Activate(0, 0, 0);
}

// With four points and mTo at 3, a looped mover goes to 0 and another stays at 3. Only mTo
// changes; mFrom follows on arrival.
void TMoverObject::TakeNextIndex() {
    if (mPointCount <= 0) return;
    if (mLooped)
        mTo = mTo + 1 >= mPointCount ? 0 : mTo + 1;
    else if (mTo + 1 < mPointCount)
        ++mTo;
}

void TMoverObject::JumpTo(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(mPoints.size())) return;
    const IntPoint& p = mPoints[static_cast<size_t>(index)];
    SetPosition(static_cast<float>(p.x), static_cast<float>(p.y), true);
}

void TMoverObject::StartStep() {
    if (mPoints.empty()) return;
    // The time is looked up by the point being left, so this test must come before TakeNextIndex.
    const bool timed = mFrom >= 0 && static_cast<size_t>(mFrom) < mTimes.size() && mTimes[static_cast<size_t>(mFrom)] != 0.0f;
    if (timed) {
        TakeNextIndex();
        // The indexes stay equal at the end of a path that does not loop, or with a single point;
        // then no slide is started.
        if (mTo != mFrom) {
            const IntPoint& a = mPoints[static_cast<size_t>(mFrom)];
            const IntPoint& b = mPoints[static_cast<size_t>(mTo)];
            mSlide.Start(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                         static_cast<float>(b.y), mTimes[static_cast<size_t>(mFrom)]);
            mMoving = 1;
        }
    } else {
        // A segment without time is completed here: both indexes land on the new point, and no
        // event list runs, since only a finished slide in Update does that.
        mMoving = 0;
        TakeNextIndex();
        mFrom = mTo;
        JumpTo(mTo);
    }
    // The object counts as active only while a slide is under way, so a jump leaves it inactive.
    mActive = mMoving ? 1 : 0;
}

void TMoverObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    StartStep();
}

void TMoverObject::OnClicked(int32_t, int32_t, int32_t) {
    if (mStepOnClick) StartStep();
    if (!mSound.empty()) PlaySoundThroughSpace(mSound);
}

bool TMoverObject::Update(float dt) {
    if (mMoving) {
        mSlide.Update(dt);
        SetPosition(mSlide.mCurrentX, mSlide.mCurrentY, true);
        if (mSlide.IsDone()) {
            // The index and both flags are settled before the event lists run, so a step that a
            // list starts on this mover leaves from the right point and is not cancelled
            // afterwards.
            mFrom = mTo;
            mActive = 0;
            mMoving = 0;
            JumpTo(mTo);
            RunEventStepLists(0);
            // List 0 runs after each finished slide, list 1 only on reaching the last point, which
            // is index 3 of four.
            if (mTo == mPointCount - 1) RunEventStepLists(1);
            if (mContinueSteps) StartStep();
        }
    }
    TObject::Update(dt);
    return false;
}

void TMoverObject::MoveBy(int32_t dx, int32_t dy) {
    TObject::MoveBy(dx, dy);
    for (IntPoint& p : mPoints) {
        // The sum is made in 64 bits and then clamped, because an int32_t addition could overflow.
        p.x = SaturateInt32(int64_t{p.x} + dx);
        p.y = SaturateInt32(int64_t{p.y} + dy);
    }
}

// The points are saved because MoveBy shifts them; the segment times are not, and stay as Load
// read them.
void TMoverObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(mFrom);
    buffer.WriteInt(mTo);
    buffer.WriteInt(mPointCount);
    buffer.WriteBool(mMoving != 0);
    buffer.WriteInt(static_cast<int32_t>(mPoints.size()));
    for (const IntPoint& p : mPoints) {
        buffer.WriteInt(p.x);
        buffer.WriteInt(p.y);
    }
    mSlide.Save(buffer);
}

void TMoverObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const int32_t from = buffer.ReadInt();
    const int32_t to = buffer.ReadInt();
    buffer.ReadInt();  // the point count follows the list itself
    const bool moving = buffer.ReadBool();
    const int32_t count = buffer.ReadInt();
    // The count is checked before it sizes the list, so a damaged record cannot ask for a negative
    // or huge allocation.
    if (buffer.ReadFailed() || count < 0 || count > kMaxPoints) {
        GetLog()->Write("mover %s: saved state damaged, kept as loaded", GetName().c_str());
        return;
    }
    // Points and slide are read into locals and taken over only once the whole record has been
    // read, so a failure halfway leaves the mover's own fields as they were.
    std::vector<IntPoint> points(static_cast<size_t>(count));
    for (IntPoint& p : points) {
        p.x = buffer.ReadInt();
        p.y = buffer.ReadInt();
    }
    IncPoint slide;
    slide.Load(buffer);
    if (buffer.ReadFailed()) {
        GetLog()->Write("mover %s: saved state damaged, kept as loaded", GetName().c_str());
        return;
    }
    mPoints = std::move(points);
    mPointCount = count;
    // Indexes outside the saved points start over at the first point.
    mFrom = from >= 0 && from < count ? from : 0;
    mTo = to >= 0 && to < count ? to : mFrom;
    mMoving = moving ? 1 : 0;
    mSlide = slide;
    // A slide that was under way goes on from the saved slide; starting a step here would
    // send the mover from its last point towards the point after the one it was heading for.
    if (mActive && !mMoving) StartStep();
}

// --- TTargetObject ----------------------------------------------------------------------

void TTargetObject::Load(const TiXmlElement* e, const std::string& folder) {
    TMoverObject::Load(e, folder);
    mTargetRadius = GetXmlInt(e, "targetradius", 25);
    mShakeRadius = GetXmlInt(e, "maxradius", 45);
    // The centre is held in 64 bits so that adding or subtracting the radius cannot overflow
    // before the clamp.
    const int64_t x = TruncToInt32(mX), y = TruncToInt32(mY), r = mShakeRadius;
    const int32_t cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
    // Every second point is the centre. Around 100,100 with radius 45 the outer points are
    // 145,100, then 55,100, then 100,145 and last 100,55. This replaces the path the base has
    // read.
    mPoints = {{cx, cy}, {SaturateInt32(x + r), cy}, {cx, cy}, {SaturateInt32(x - r), cy},
               {cx, cy}, {cx, SaturateInt32(y + r)}, {cx, cy}, {cx, SaturateInt32(y - r)}};
    mPointCount = 8;
    // One time serves all eight segments; zero turns each step into a jump.
    mTimes.assign(8, GetXmlFloat(e, "time", 0.0f));
}

// Measures from the load position to the current one, cut to whole pixels, with the radius itself
// included: an offset of 15,20 is a distance of 25 and still in place at radius 25. The result is
// also stored in mInPlace, hence the cast in a const method. Doubles keep the squares from
// overflowing.
bool TTargetObject::IsInPlace() const {
    const double dx = static_cast<double>(TruncToInt32(mX)) - mLoadPosX;
    const double dy = static_cast<double>(TruncToInt32(mY)) - mLoadPosY;
    const bool inPlace = static_cast<double>(mTargetRadius) >= std::sqrt(dx * dx + dy * dy);
    const_cast<TTargetObject*>(this)->mInPlace = inPlace ? 1 : 0;
    return inPlace;
}

// --- TFinderMoverObject -----------------------------------------------------------------

void TFinderMoverObject::Load(const TiXmlElement* e, const std::string& folder) {
    TMoverObject::Load(e, folder);
    mLabelX = GetXmlInt(e, "textx", 0);
    mLabelY = GetXmlInt(e, "texty", 0);
    mCount = GetXmlInt(e, "count", 0);
    mCurrentCount = GetXmlInt(e, "curcount", 0);
    // Must follow the base load, which sets this flag from "onclick" with true as its default. A
    // click then only plays the sound.
    mStepOnClick = 0;
}

void TFinderMoverObject::PlaceLabel() {
    if (mLabel) mLabel->SetPosition(mX + static_cast<float>(mLabelX), mY + static_cast<float>(mLabelY), true);
}

// Looks the label up anew among the children and takes the first text object; without one nothing
// is written.
void TFinderMoverObject::ShowCount() {
    mLabel = nullptr;
    for (TObject* child : mChildren) {
        if ((mLabel = dynamic_cast<TTextObject*>(child))) break;
    }
    if (!mLabel) return;
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", mCurrentCount, mCount);
    mLabel->SetText(text);
    PlaceLabel();
}

void TFinderMoverObject::OnFirstShow() {
    TMoverObject::OnFirstShow();
    ShowCount();
}

bool TFinderMoverObject::Update(float dt) {
    // The base moves the object first, so the label is placed against this update's position and
    // does not trail behind.
    TMoverObject::Update(dt);
    if (!mChildren.empty()) {
        mLabel = dynamic_cast<TTextObject*>(mChildren.front());
        PlaceLabel();
    }
    return false;
}

void TFinderMoverObject::SaveState(TBaseBuffer& buffer) {
    // Calls the scene object's version and skips the path mover's, so points and slide are not in
    // the record. LoadState has to skip the same level or the reads would go out of step.
    TObject::SaveState(buffer);
    buffer.WriteInt(mCurrentCount);
}

void TFinderMoverObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const int32_t count = buffer.ReadInt();
    // On a failed read the count from the room file stays, and the label is rewritten either way.
    if (!buffer.ReadFailed()) mCurrentCount = count;
    ShowCount();
}

// --- TArcMoverObject --------------------------------------------------------------------

void TArcMoverObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    const int32_t x = GetXmlInt(e, "rectX", 0), y = GetXmlInt(e, "rectY", 0);
    const int32_t w = GetXmlInt(e, "rectW", 0), h = GetXmlInt(e, "rectH", 0);
    const float start = GetXmlFloat(e, "startAngle", 0.0f);
    const float sweep = GetXmlFloat(e, "sweepAngle", 0.0f);
    const float time = GetXmlFloat(e, "time", 0.0f);
    const bool clockwise = GetXmlBool(e, "clockwise", true);
    const bool play = GetXmlBool(e, "play", false);
    mPlaySound = GetXmlString(e, "play_sound");
    const int32_t loops = GetXmlInt(e, "loop", 1);
    mArc.Start(x, y, w, h, start, sweep, time, clockwise, play, loops);
    // Comes after the arc is set up, since Activate only rewinds it and sets it running.
    if (play) Activate(0, 0, 0);
}

void TArcMoverObject::Activate(int32_t, int32_t, int32_t) {
    mArc.mRunning = true;
    mArc.mDone = false;
    // Time and pass both return to zero, so a repeated activation plays the full number of loops
    // again.
    mArc.mElapsed = 0.0f;
    mArc.mPass = 0;
    if (!mPlaySound.empty()) PlaySoundThroughSpace(mPlaySound);
}

void TArcMoverObject::Deactivate(int32_t step, int32_t x, int32_t y) {
    TObject::Deactivate(step, x, y);
    if (!mPlaySound.empty()) GetSoundManager()->StopSound(mPlaySound);
}

bool TArcMoverObject::Update(float dt) {
    TObject::Update(dt);
    if (mArc.mRunning) {
        mArc.Update(dt);
        // An arc without time ends before it computes a point: the object stays put.
        if (mArc.mTime > 0.0f)
            SetPosition(static_cast<float>(mArc.mPosX), static_cast<float>(mArc.mPosY), true);
        // The last position is set before the list runs, so its events find the object at the end
        // of the arc.
        if (mArc.mDone) RunEventStepLists(0);
    }
    return false;
}

void TArcMoverObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    mArc.Save(buffer);
}

void TArcMoverObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mArc.Load(buffer);
}
