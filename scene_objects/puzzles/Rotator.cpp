/*
 * Hands a wheel picture to a rotation effect and runs event step lists with 0 when the turn is
 * over. Activate adds one named effect, Update advances the list, and the effect gets this object
 * as its listener. A save holds only whether a turn was running; loading makes that a pending
 * completion for the next Update.
 */
#include "scene_objects/puzzles/Rotator.h"

#include <tinyxml.h>

#include "core/BufferBin.h"
#include "core/Xml.h"
#include "graphics/StaticImageXml.h"

void TRotatorObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mTurnCount = GetXmlFloat(e, "turns", 0.0f);
    mTurnTime = GetXmlFloat(e, "time", -1.0f);
    if (const TiXmlElement* img = e ? e->FirstChildElement("img") : nullptr) LoadStaticImageFromXml(mWheel, img, folder);
}

void TRotatorObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    if (IsTurning()) return;
    // The target is absolute, so the turns add to the present angle: 2 turns from 1.0 rad aim at
    // about 13.57 rad.
    const float target = mTurnCount * 6.2831855f + mWheel.GetAngle();
    mTurns.Add(new TRotationEffect(target, mTurnTime, &mWheel, kTurnName, this));
}

void TRotatorObject::OnRotationDone(const std::string&) { RunEventStepLists(0); }

bool TRotatorObject::Update(float dt) {
    TObject::Update(dt);
    mTurns.Update(dt);
    if (mCompletionPending) {
        mCompletionPending = 0;
        RunEventStepLists(0);
    }
    return false;
}

void TRotatorObject::DrawTree() {
    TObject::DrawTree();
    if (mVisible) mWheel.Draw(1.0f);
}

void TRotatorObject::LoadTextures() {
    TObject::LoadTextures();
    mWheel.Load(mWheel.GetTextureName());
}

void TRotatorObject::UnloadTextures() {
    TObject::UnloadTextures();
    mWheel.UnloadTexture();
}

void TRotatorObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(IsTurning());
}

void TRotatorObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const bool turning = buffer.ReadBool();
    // A failed read leaves the flag as it was.
    if (!buffer.ReadFailed()) mCompletionPending = turning ? 1 : 0;
}
