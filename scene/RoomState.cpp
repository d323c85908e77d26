// The room's saved state: the space record, the room's own fields, the objects' part once
// more and one nested record per pocket. Positional: it reads back only into a room loaded
// from the same room file.
#include <algorithm>

#include "core/BufferBin.h"
#include "scene/Pocket.h"
#include "scene/Room.h"

void TRoom::SaveState(TBaseBuffer& buffer) {
    TGameSpace::SaveState(buffer);
    buffer.PutByte(mMapFlag ? 1 : 0);
    buffer.PutByte(mNeverShown ? 1 : 0);
    buffer.WriteInt(mShowCount);
    buffer.WriteInt(mCurrentItemListIndex);
    SaveObjectsState(buffer);
    for (TPocket* pocket : mPockets) {
        TBufferBin nested;
        pocket->SaveState(nested);
        buffer.PutBuffer(nested);
    }
}

void TRoom::LoadState(TBaseBuffer& buffer) {
    TGameSpace::LoadState(buffer);
    mMapFlag = buffer.GetByte() != 0;
    mNeverShown = buffer.GetByte() != 0;
    // A count of showings: a negative one (a damaged save) counts as never shown.
    mShowCount = std::max(buffer.ReadInt(), 0);
    mCurrentItemListIndex = buffer.ReadInt();
    TBaseRoom::LoadObjectsState(buffer);
    for (TPocket* pocket : mPockets) {
        TBufferBin nested;
        buffer.GetBuffer(nested);
        pocket->LoadState(nested);
    }
}
