// The two layout file forms (INI and XML) and the layout's saved state.
//
// Both files carry a name, the tile count, the grid extent and one entry per tile,
// "layer;row;col;kind+1;section". Entries come from outside: every one is checked against
// the grid, at most 500 are read and the header counts are clamped, each with a log line.
#include <tinyxml.h>

#include <algorithm>
#include <limits>
#include <string>

#include "core/BufferBin.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "mahjong/DealPlanner.h"
#include "mahjong/Layout.h"

namespace {

int32_t Clamped(const std::string& path, const char* what, int32_t value, int32_t limit) {
    if (value >= 0 && value <= limit) return value;
    const int32_t clamped = std::clamp(value, 0, limit);
    GetLog()->Write("layout %s: %s %d is out of range, %d used", path.c_str(), what, value, clamped);
    return clamped;
}

void LogTooManyTiles(const std::string& path) {
    GetLog()->Write("layout %s: more than %d tiles, the rest is ignored", path.c_str(), kLayoutSlots);
}

// Per record in the saved state: tile index, face and action.
constexpr size_t kRecordBytes = 12;

}  // namespace

void Layout_t::ClampCounts(const std::string& path) {
    mTileCount = Clamped(path, "tile count", mTileCount, kLayoutSlots);
    mLayerCount = Clamped(path, "layer count", mLayerCount, kLayoutLayers);
    mRowCount = Clamped(path, "row count", mRowCount, kLayoutRows);
    mColCount = Clamped(path, "column count", mColCount, kLayoutCols);
}

void Layout_t::BeginRead() {
    Init();
    for (LayoutTile& slot : mTileSlots) {
        TileQuarter& first = slot.q[0];
        if (first.mExists) {
            delete first.mAttachedEffect;
            first.mAttachedEffect = nullptr;
        }
        // A slot this file leaves unused must not keep a kind from the layout before.
        for (TileQuarter& quarter : slot.q) {
            quarter.mExists = false;
            quarter.mTileKind = kTileOrdinary;
        }
    }
    mUsedSlots = 0;
}

bool Layout_t::PlaceTile(int32_t slotIndex, const int32_t entry[5], const std::string& path) {
    const int32_t layer = entry[0], row = entry[1], col = entry[2], section = entry[4];
    // The file stores kind + 1; the lowest integer has no kind below it.
    const int32_t kind = entry[3] == std::numeric_limits<int32_t>::min() ? entry[3] : entry[3] - 1;
    LayoutTile& slot = mTileSlots[slotIndex];
    mUsedSlots = std::max(mUsedSlots, slotIndex + 1);
    // A tile covers its row and column and the next ones.
    if (layer < 0 || layer >= kLayoutLayers || row < 0 || row >= kLayoutRows - 1 || col < 0 ||
        col >= kLayoutCols - 1) {
        GetLog()->Write("layout %s: tile %d at layer %d row %d column %d lies outside the grid", path.c_str(),
                        slotIndex, layer, row, col);
        for (TileQuarter& quarter : slot.q) quarter.mLayer = -1;
        return false;
    }
    // Two tiles on one cell of a layer: the upper one hides the other and the layout can
    // never be cleared. The tile is kept, as the file says, and named in the log.
    for (int32_t q = 0; q < 4; ++q) {
        if (mGrid[layer][row + q / 2][col + q % 2] != 1) continue;
        GetLog()->Write("layout %s: tile %d at layer %d row %d column %d lies on a cell another tile holds",
                        path.c_str(), slotIndex, layer, row, col);
        break;
    }
    for (int32_t q = 0; q < 4; ++q) {
        TileQuarter& quarter = slot.q[q];
        quarter.mSection = section;
        quarter.mTileKind = kind;
        quarter.mLayer = layer;
        quarter.mRow = row + q / 2;
        quarter.mCol = col + q % 2;
        quarter.mExists = true;
        mGrid[layer][quarter.mRow][quarter.mCol] = 1;
    }
    TileQuarter& first = slot.q[0];
    if (!first.mTileImage) first.mTileImage = new StaticImage();
    const int32_t* cell = gCellPositions[layer][row][col];
    first.mTileImage->SetPosition(static_cast<float>(cell[0] + 29), static_cast<float>(cell[1] + 34), true);
    first.mTileImage->mDrawParams.flags &= ~kDrawSourceRect;
    // A picture kept from an earlier level may still be hidden by a swap that never landed.
    first.mTileImage->SetVisible(true);
    first.mImageX = static_cast<float>(static_cast<int32_t>(first.mTileImage->GetX()));
    first.mImageY = static_cast<float>(static_cast<int32_t>(first.mTileImage->GetY()));
    if (kind > 0) {
        first.mTileInfo = nullptr;
        const int32_t face = FindFaceByType(kind) + 1;
        for (TileQuarter& quarter : slot.q) quarter.mFace = face;
    }
    return true;
}

bool Layout_t::FinishRead(const std::string& path) {
    OnLayoutRead();
    mUndoSteps.clear();
    mCurrentStep.clear();
    mHintCursor = mHovered = mSelected = -1;
    RebuildGrid();
    BuildCellOwners();
    Recount();
    BuildDrawOrder();
    UpdateVisibility();
    if (mRemainingTiles == 0) {
        GetLog()->Write("layout %s holds no tile", path.c_str());
        return false;
    }
    // Dealt tiles that are taken in pairs must come in pairs: with one over, the board ends
    // with a tile that nothing matches.
    int32_t dealt = 0;
    for (int32_t tile = 0; tile < mUsedSlots; ++tile)
        if (DealRoleOf(tile) == kDealFaced) ++dealt;
    const int32_t paired = dealt - std::min(dealt, DealSingles());
    if (paired % 2 != 0)
        GetLog()->Write("layout %s: %d ordinary tiles to take in pairs, an odd number: one can never be taken",
                        path.c_str(), paired);
    return true;
}

bool Layout_t::LoadIni(const std::string& path) {
    ResetPlayState();
    IniFile_t ini;
    if (!ini.Load(path, true)) {
        GetLog()->Write("layout %s could not be read", path.c_str());
        return false;
    }
    IniSection_t& info = ini.GetSection("info");
    info.GetString("LAYOUTNAME", "", mLayoutName);
    mTileCount = info.GetInt("ITEMSCOUNT", 0);
    mLayerCount = info.GetInt("LAYERCOUNT", 0);
    mRowCount = info.GetInt("ROWCOUNT", 0);
    mColCount = info.GetInt("COLCOUNT", 0);
    ClampCounts(path);
    BeginRead();
    // Entries are numbered from 0 up to the tile count as given in the file.
    const int32_t declared = std::max(info.GetInt("ITEMSCOUNT", 0), 0);
    int32_t entry[5] = {0, 0, 0, 0, 0};
    int32_t missing = 0;
    for (int32_t k = 0; k < declared; ++k) {
        if (k >= kLayoutSlots) {
            LogTooManyTiles(path);
            break;
        }
        std::string text;
        info.GetString(std::to_string(k), "", text);
        // A short entry keeps the numbers it lacks from the entry before; an absent one
        // leaves its slot empty rather than stacking a copy of the tile before.
        if (text.empty()) {
            ++missing;
            continue;
        }
        ScanInts(text.c_str(), ";", entry, 5);
        PlaceTile(k, entry, path);
    }
    if (missing > 0) GetLog()->Write("layout %s: %d tile entries are missing", path.c_str(), missing);
    return FinishRead(path);
}

bool Layout_t::LoadXml(const std::string& path) {
    ResetPlayState();
    TiXmlDocument* doc = nullptr;
    TiXmlElement* root = LoadXmlDocument(path, doc);
    if (!root) {
        GetLog()->Write("layout %s could not be read", path.c_str());
        delete doc;
        return false;
    }
    TiXmlElement* info = root->FirstChildElement("info");
    mLayoutName = GetXmlString(info, "name", "");
    mTileCount = GetXmlInt(info, "items", 0);
    mLayerCount = GetXmlInt(info, "layers", 0);
    mRowCount = GetXmlInt(info, "rows", 0);
    mColCount = GetXmlInt(info, "cols", 0);
    ClampCounts(path);
    BeginRead();
    int32_t entry[5] = {0, 0, 0, 0, 0};
    int32_t k = 0;
    int32_t missing = 0;
    for (TiXmlElement* coll = root->FirstChildElement("coll"); coll; coll = coll->NextSiblingElement("coll"), ++k) {
        if (k >= kLayoutSlots) {
            LogTooManyTiles(path);
            break;
        }
        const std::string text = GetXmlString(coll, "i", "");
        if (text.empty()) {
            ++missing;
            continue;
        }
        ScanInts(text.c_str(), ";", entry, 5);
        PlaceTile(k, entry, path);
    }
    delete doc;
    if (missing > 0) GetLog()->Write("layout %s: %d tile entries are missing", path.c_str(), missing);
    return FinishRead(path);
}

// The state keeps every number as a full 32-bit value, so layouts of any size, faces of
// any tileset and undo steps of any length come back exactly.
void Layout_t::SaveLayoutState(TBaseBuffer& buffer) const {
    for (int32_t i = 0; i < mTileCount; ++i) {
        const TileQuarter& first = First(i);
        buffer.WriteBool(first.mExists);
        buffer.WriteInt(first.mFace);
        buffer.WriteInt(first.mTileKind);
    }
    buffer.WriteInt(static_cast<int32_t>(mUndoSteps.size()));
    for (const UndoStep& step : mUndoSteps) {
        buffer.WriteInt(static_cast<int32_t>(step.size()));
        for (const UndoRecord& record : step) {
            buffer.WriteInt(record.mTile);
            buffer.WriteInt(record.mFace);
            buffer.WriteInt(record.mAction);
        }
    }
}

void Layout_t::LoadLayoutState(TBaseBuffer& buffer) {
    ResetPlayState();
    for (int32_t i = 0; i < mTileCount; ++i) {
        LayoutTile& slot = mTileSlots[i];
        const bool exists = buffer.ReadBool();
        // Faces count from 1 and 0 is none: a negative face (a damaged state) becomes none,
        // so that nothing later works out an entry below the smallest integer.
        const int32_t face = std::max(buffer.ReadInt(), 0);
        const int32_t kind = buffer.ReadInt();
        if (buffer.ReadFailed()) break;
        // A refused entry has no cells to come back on.
        const bool placeable = slot.q[0].mLayer >= 0;
        if (slot.q[0].mExists && !exists) {
            delete slot.q[0].mAttachedEffect;
            slot.q[0].mAttachedEffect = nullptr;
        }
        if (exists && placeable && !slot.q[0].mTileImage) slot.q[0].mTileImage = new StaticImage();
        for (TileQuarter& quarter : slot.q) {
            quarter.mExists = exists && placeable;
            quarter.mFace = face;
            quarter.mTileKind = kind;
        }
        SetTileFace(i, face);
    }
    mUndoSteps.clear();
    mCurrentStep.clear();
    const int32_t steps = buffer.ReadInt();
    for (int32_t s = 0; s < steps && !buffer.ReadFailed(); ++s) {
        const int32_t records = buffer.ReadInt();
        if (records < 0 || static_cast<size_t>(records) > buffer.Remaining() / kRecordBytes) {
            GetLog()->Write("layout state: damaged undo history dropped");
            mUndoSteps.clear();
            break;
        }
        UndoStep step;
        for (int32_t r = 0; r < records; ++r) {
            UndoRecord record;
            record.mTile = buffer.ReadInt();
            record.mFace = std::max(buffer.ReadInt(), 0);
            record.mAction = buffer.ReadInt();
            // Records of tiles the layout does not have cannot be restored.
            if (record.mTile >= 0 && record.mTile < mTileCount) step.push_back(record);
        }
        mUndoSteps.push_back(step);
    }
    RebuildGrid();
    Recount();
}

void Layout_t::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    SaveLayoutState(buffer);
}

void Layout_t::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    LoadLayoutState(buffer);
}

void Layout_t::Load(const TiXmlElement* element, const std::string& folder) {
    TObject::Load(element, folder);
    const std::string path = GetXmlString(element, "layout", "");
    if (LoadIni(path)) Deal(true);
}
