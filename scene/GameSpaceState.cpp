// The space's saved state: its flags, each effector's state, its position animators and
// each top-level object's state, every effector and object in a nested buffer of its own.
// The record is positional and reads back only into a space loaded from the same
// description.
#include "core/BufferBin.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"

void TGameSpace::SaveState(TBaseBuffer& buffer) {
    // The section key ("gamespace_" + dotted name) goes to the buffer's section hook,
    // which the binary buffer does not write; computing it keeps the cache filled.
    GetDottedName();
    buffer.WriteString(GetName());
    buffer.PutByte(mStateByte ? 1 : 0);
    buffer.PutByte(mHintFlag ? 1 : 0);
    buffer.WriteString(mStateText);
    buffer.WriteFixed(mAccumulated);
    for (TEffector* effector : mEffectors) {
        TBufferBin nested;
        if (effector) SaveEffectorState(*effector, nested);
        buffer.PutBuffer(nested);
    }
    mPosX.Save(buffer);
    mPosY.Save(buffer);
    SaveObjectsState(buffer);
}

void TGameSpace::LoadState(TBaseBuffer& buffer) {
    GetDottedName();
    SetName(buffer.ReadString());
    mStateByte = buffer.GetByte() != 0 ? 1 : 0;
    mHintFlag = buffer.GetByte() != 0 ? 1 : 0;
    mStateText = buffer.ReadString();
    mAccumulated = buffer.ReadFixed();
    for (TEffector* effector : mEffectors) {
        TBufferBin nested;
        buffer.GetBuffer(nested);
        if (effector) LoadEffectorState(*effector, nested);
    }
    mPosX.Load(buffer);
    mBaseX = mPosX.GetValue();
    mPosY.Load(buffer);
    mBaseY = mPosY.GetValue();
    LoadObjectsState(buffer);
}

void TGameSpace::SaveObjectsState(TBaseBuffer& buffer) {
    for (TObject* object : mObjects) {
        TBufferBin nested;
        object->SaveState(nested);
        buffer.PutBuffer(nested);
    }
}

void TGameSpace::LoadObjectsState(TBaseBuffer& buffer) {
    for (TObject* object : mObjects) {
        TBufferBin nested;
        buffer.GetBuffer(nested);
        object->LoadState(nested);
    }
}
