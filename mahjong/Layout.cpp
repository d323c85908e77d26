// The layout model: the global tables, construction and the small mechanical operations
// (taking tiles off, faces, the grid and the tile under the pointer).
#include "mahjong/Layout.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "mahjong/Tileset.h"

// Per cell: x, y, width and height in pixels. The spare last row and column stay zero, as
// FillTables stops short of them.
int32_t gCellPositions[kLayoutLayers][kLayoutRows + 1][kLayoutCols + 1][4];
int32_t gFacePool[kFacePoolSize];

namespace {

// The marks live until exit and are never destroyed, so no texture is freed after the
// renderer has gone; LayoutsShutdown lets their pictures go in time.
StaticImage* gHoverMark = nullptr;
StaticImage* gSelectionMark = nullptr;
StaticImage* gShadeImage = nullptr;

// Takes the pointer by reference so that the first call can create the picture and later calls
// find the same one.
StaticImage& Mark(StaticImage*& slot) {
    if (!slot) slot = new StaticImage();
    return *slot;
}

void FillTables() {
    std::memset(gCellPositions, 0, sizeof(gCellPositions));
    for (int32_t layer = 0; layer < kLayoutLayers; ++layer)
        for (int32_t row = 0; row < kLayoutRows; ++row)
            for (int32_t col = 0; col < kLayoutCols; ++col) {
                int32_t* cell = gCellPositions[layer][row][col];
                // Each layer is drawn 6 pixels right of and 5 above the one below, which makes
                // stacks look raised. Layer 2, row 3, column 5 lands at x = 212 + 120 + 12 = 344
                // and y = 85 + 93 - 10 = 168.
                cell[0] = 212 + 24 * col + 6 * layer;
                cell[1] = 85 + 31 * row - 5 * layer;
                cell[2] = 51;
                cell[3] = 64;
            }
    // Faces 1..27 four times, 28..31 once, 32..35 four times, 36..39 once, 40..42 four times.
    int32_t n = 0;
    // The calls below write 108 + 4 + 16 + 4 + 12 = 144 faces without a bounds check, so
    // kFacePoolSize must change together with them.
    auto add = [&n](int32_t first, int32_t last, int32_t copies) {
        for (int32_t face = first; face <= last; ++face)
            for (int32_t i = 0; i < copies; ++i) gFacePool[n++] = face;
    };
    add(1, 27, 4);
    add(28, 31, 1);
    add(32, 35, 4);
    add(36, 39, 1);
    add(40, 42, 4);
}

// Fills the tables during static initialisation, so a layout can be used without LayoutsInit.
// Filling them again there is harmless, since each fill starts from the beginning.
struct TablesAtStart {
    TablesAtStart() { FillTables(); }
} gTablesAtStart;

}  // namespace

StaticImage& HoverMark() { return Mark(gHoverMark); }
StaticImage& SelectionMark() { return Mark(gSelectionMark); }
StaticImage& ShadeImage() { return Mark(gShadeImage); }

void LayoutsInit() {
    FillTables();
    for (StaticImage* mark : {&HoverMark(), &SelectionMark(), &ShadeImage()}) mark->UnloadTexture();
    HoverMark().Load("textures/over");
    SelectionMark().Load("textures/over");
    ShadeImage().Load("textures/collgrey");
}

void LayoutsShutdown() {
    for (StaticImage* mark : {&HoverMark(), &SelectionMark(), &ShadeImage()}) mark->UnloadTexture();
}

Layout_t::Layout_t() {
    Init();
    // Init leaves this table alone. Bytes of 0xFF read as -1 in its 16-bit cells, so FindTileAt
    // finds no tile until BuildCellOwners has run.
    std::memset(mCellOwner, 0xFF, sizeof(mCellOwner));
}

Layout_t::~Layout_t() {
    for (LayoutTile& slot : mTileSlots)
        for (TileQuarter& quarter : slot.q) {
            delete quarter.mTileImage;
            quarter.mTileImage = nullptr;
        }
    ClearShuffleEffects();
    DeleteAttachedEffects();
    // DeleteAttachedEffects walks the tile slots only, so the extra slots' effects have to be
    // deleted here.
    for (TileQuarter& extra : mExtraSlots) {
        delete extra.mTileImage;
        delete extra.mAttachedEffect;
    }
}

void Layout_t::Init() {
    std::memset(mGrid, -1, sizeof(mGrid));
    for (int32_t i = 0; i < kLayoutSlots; ++i)
        for (TileQuarter& quarter : mTileSlots[i].q) {
            quarter.mCol = 0;
            quarter.mRow = 0;
            quarter.mTileIndex = i;
        }
}

// Empties the slots but keeps their pictures for the next tiles. The grid is not touched here;
// RebuildGrid brings it in line with the slots.
void Layout_t::ClearTiles() {
    for (LayoutTile& slot : mTileSlots) {
        if (!slot.q[0].mExists) continue;
        delete slot.q[0].mAttachedEffect;
        slot.q[0].mAttachedEffect = nullptr;
        for (TileQuarter& quarter : slot.q) quarter.mExists = false;
    }
    mTileCount = 0;
    mBonusInFlight = false;
    // A shuffle under way goes with its tiles, unannounced: its end would tell the board
    // that the emptied layout is done.
    mShuffleMode = 0;
    mShuffleDealDue = false;
    ClearShuffleEffects();
}

bool Layout_t::IsOnBoard(int32_t tile) const {
    return tile >= 0 && tile < kLayoutSlots && mTileSlots[tile].q[0].mExists;
}

int32_t Layout_t::KindOf(int32_t tile) const {
    return tile >= 0 && tile < kLayoutSlots ? mTileSlots[tile].q[0].mTileKind : kTileOrdinary;
}

TileQuarter* Layout_t::FirstOrNull(int32_t tile) {
    return tile >= 0 && tile < kLayoutSlots ? &mTileSlots[tile].q[0] : nullptr;
}

// Cells outside the grid count as uncovered. UpdateVisibility relies on this when it looks past
// the board's edge.
bool Layout_t::IsCellCovered(int32_t layer, int32_t row, int32_t col) const {
    if (layer < 0 || layer >= kLayoutLayers || row < 0 || row >= kLayoutRows || col < 0 || col >= kLayoutCols)
        return false;
    return mGrid[layer][row][col] != -1;
}

void Layout_t::PushUndo(int32_t tile, int32_t action) {
    // A tile outside the slots is recorded with face 0, which SetTileFace ignores.
    const int32_t face = tile >= 0 && tile < kLayoutSlots ? First(tile).mFace : 0;
    mCurrentStep.push_back(UndoRecord{tile, face, action});
}

// Only the existence flags, the attached effect and the grid cells go; face, position and picture
// stay in the slot. Passing false for recount suits taking several tiles in a row, but the counts
// and the visibility are then stale until Recount and UpdateVisibility run.
void Layout_t::RemoveTile(int32_t tile, int32_t action, bool record, bool recount) {
    if (tile < 0 || tile >= kLayoutSlots) return;
    if (record) PushUndo(tile, action);
    LayoutTile& slot = mTileSlots[tile];
    if (slot.q[0].mExists) {
        delete slot.q[0].mAttachedEffect;
        slot.q[0].mAttachedEffect = nullptr;
        for (TileQuarter& quarter : slot.q) quarter.mExists = false;
    }
    // The bounds are checked because a refused entry has a negative layer and would index outside
    // the grid.
    for (TileQuarter& quarter : slot.q)
        if (quarter.mLayer >= 0 && quarter.mLayer < kLayoutLayers && quarter.mRow >= 0 && quarter.mRow < kLayoutRows &&
            quarter.mCol >= 0 && quarter.mCol < kLayoutCols)
            mGrid[quarter.mLayer][quarter.mRow][quarter.mCol] = -1;
    if (recount) {
        Recount();
        UpdateVisibility();
    }
}

int32_t Layout_t::CountPlayable() const {
    int32_t n = 0;
    for (int32_t i = 0; i < mTileCount; ++i) {
        const int32_t kind = KindOf(i);
        if (IsOnBoard(i) && (kind == kTileOrdinary || kind == kTileGoal || kind == kTileGoalToBe)) ++n;
    }
    return n;
}

// The first count takes in tiles of any kind, the second only those CountPlayable accepts, so
// special tiles can remain when no playable one does.
void Layout_t::Recount() {
    mRemainingTiles = 0;
    for (int32_t i = 0; i < mTileCount; ++i)
        if (IsOnBoard(i)) ++mRemainingTiles;
    mRemainingPlayable = CountPlayable();
}

void Layout_t::RebuildGrid() {
    std::memset(mGrid, -1, sizeof(mGrid));
    for (const LayoutTile& slot : mTileSlots) {
        if (!slot.q[0].mExists) continue;
        for (const TileQuarter& quarter : slot.q)
            if (quarter.mLayer >= 0 && quarter.mLayer < kLayoutLayers && quarter.mRow >= 0 &&
                quarter.mRow < kLayoutRows && quarter.mCol >= 0 && quarter.mCol < kLayoutCols)
                mGrid[quarter.mLayer][quarter.mRow][quarter.mCol] = 1;
    }
}

void Layout_t::BuildCellOwners() {
    std::memset(mCellOwner, 0xFF, sizeof(mCellOwner));
    // Going from the last slot to the first lets the lowest index win a cell that two entries
    // share. Existence is not looked at, so a cell keeps its owner after the tile has left, and
    // TileAt has to check the grid and IsOnBoard itself.
    for (int32_t i = mUsedSlots - 1; i >= 0; --i)
        for (const TileQuarter& quarter : mTileSlots[i].q)
            if (quarter.mLayer >= 0)  // a refused entry has no cells
                mCellOwner[quarter.mLayer][quarter.mRow][quarter.mCol] = static_cast<int16_t>(i);
}

int32_t Layout_t::FindTileAt(int32_t layer, int32_t row, int32_t col) const {
    if (layer < 0 || layer >= kLayoutLayers || row < 0 || row >= kLayoutRows || col < 0 || col >= kLayoutCols)
        return -1;
    return mCellOwner[layer][row][col];
}

// Searches from the top layer down, so the upper of two overlapping tiles is found. A covered cell
// only leads to its tile; the test is against the whole box, placed from the tile's first quarter.
// Left and top edges belong to the box, right and bottom edges do not.
int32_t Layout_t::TileAt(float x, float y) const {
    for (int32_t layer = mLayerCount - 1; layer >= 0; --layer)
        for (int32_t row = 0; row < mRowCount; ++row)
            for (int32_t col = 0; col < mColCount; ++col) {
                if (mGrid[layer][row][col] == -1) continue;
                const int32_t tile = FindTileAt(layer, row, col);
                if (!IsOnBoard(tile)) continue;
                const TileQuarter& first = First(tile);
                const int32_t* cell = gCellPositions[first.mLayer][first.mRow][first.mCol];
                if (x >= cell[0] && x < cell[0] + kTileBoxWidth && y >= cell[1] && y < cell[1] + kTileBoxHeight)
                    return tile;
            }
    return -1;
}

// A tile counts as hidden only when nine cells of the next layer are all covered. That layer is
// drawn to the right and up, so a tile's left and bottom strips still show, which is why one more
// column on the left and one more row below are needed to hide it. A tile at row 4, column 6 is
// hidden by rows 4 to 6, columns 5 to 7.
void Layout_t::UpdateVisibility() {
    for (int32_t i = 0; i < kLayoutSlots; ++i) {
        LayoutTile& slot = mTileSlots[i];
        bool visible;
        const TileQuarter& first = slot.q[0];
        if (!first.mExists) {
            visible = false;
        } else if (first.mCol == 0 || first.mLayer >= mLayerCount - 1) {
            visible = true;
        } else {
            visible = false;
            for (int32_t r = first.mRow; r <= first.mRow + 2 && !visible; ++r)
                for (int32_t c = first.mCol - 1; c <= first.mCol + 1 && !visible; ++c)
                    if (!IsCellCovered(first.mLayer + 1, r, c)) visible = true;
        }
        for (TileQuarter& quarter : slot.q) quarter.mPartlyVisible = visible;
    }
}

Tileset* Layout_t::GetTileset() const { return GetCurrentTileset(); }

// Faces count from 1 and entries from 0, so face 5 is entry 4; face 0 means no face.
TileInfo* Layout_t::EntryOfFace(int32_t face) const {
    const Tileset* tileset = GetTileset();
    return tileset && face > 0 ? tileset->GetEntry(face - 1) : nullptr;
}

bool Layout_t::HoldsOrdinaryOrGoalFace(int32_t tile) const {
    if (tile < 0 || tile >= kLayoutSlots) return false;
    const TileInfo* info = EntryOfFace(First(tile).mFace);
    return info && (info->mType == 0 || info->mType == kTileGoal);
}

void Layout_t::SetTileFace(int32_t tile, int32_t face) {
    if (face == 0 || tile < 0 || tile >= kLayoutSlots) return;
    LayoutTile& slot = mTileSlots[tile];
    TileQuarter& first = slot.q[0];
    Tileset* tileset = GetTileset();
    // A negative face (a damaged saved state) names no entry.
    TileInfo* info = EntryOfFace(face);
    // An unknown face is logged and still stored below, with no entry and a blank picture, so the
    // number is there to look up again when ApplyTileset runs.
    if (!info)
        GetLog()->Write("tile %d: face %d is not in the tileset (%d entries)", tile, face,
                        tileset ? tileset->GetEntryCount() : 0);
    first.mTileInfo = info;
    if (first.mTileImage) {
        if (info)
            first.mTileImage->ShareTexture(info->mImage);
        else
            first.mTileImage->SetTexture(RefPtr<TTexture>());
    }
    for (TileQuarter& quarter : slot.q) quarter.mFace = face;
}

// Returns an entry index, not a face number, so callers use it without subtracting 1. The search
// runs backwards, so the last entry of a type wins; a type with no entry gives 0, the first entry.
int32_t Layout_t::FindFaceByType(int32_t type) const {
    Tileset* tileset = GetTileset();
    if (!tileset) return 0;
    for (int32_t i = tileset->GetEntryCount() - 1; i >= 0; --i)
        if (tileset->GetEntry(i)->mType == type) return i;
    return 0;
}

// Changes only the picture and entry of special tiles; mFace keeps its number.
void Layout_t::RefreshSpecialFaces() {
    Tileset* tileset = GetTileset();
    if (!tileset) return;
    for (LayoutTile& slot : mTileSlots) {
        TileQuarter& first = slot.q[0];
        if (first.mTileKind == kTileOrdinary) continue;
        TileInfo* info = tileset->GetEntry(FindFaceByType(first.mTileKind));
        if (!info) continue;
        first.mTileInfo = info;
        if (first.mTileImage) first.mTileImage->ShareTexture(info->mImage);
    }
}

void Layout_t::ApplyTileset() {
    Tileset* tileset = GetTileset();
    // Also clears the entry pointer when the lookup fails, so no slot goes on pointing into the
    // previous tileset.
    auto refresh = [tileset](TileQuarter& quarter, int32_t entry) {
        TileInfo* info = tileset ? tileset->GetEntry(entry) : nullptr;
        quarter.mTileInfo = info;
        if (info)
            quarter.mTileImage->ShareTexture(info->mImage);
        else
            quarter.mTileImage->SetTexture(RefPtr<TTexture>());
    };
    for (LayoutTile& slot : mTileSlots) {
        TileQuarter& first = slot.q[0];
        if (!first.mTileImage) continue;
        // Special tiles are looked up by kind, the others by their stored face, turned from a face
        // number into an entry index.
        refresh(first, first.mTileKind != kTileOrdinary ? FindFaceByType(first.mTileKind) : first.mFace - 1);
    }
    for (TileQuarter& extra : mExtraSlots)
        if (extra.mTileImage && extra.mFace != 0) refresh(extra, extra.mFace - 1);
}

bool Layout_t::NextHint() {
    if (mMoves.empty()) return false;
    // Wraps round: with three moves the cursor goes from 2 back to 0, and a cursor of -1 starts at
    // 0.
    mHintCursor = (mHintCursor + 1) % static_cast<int32_t>(mMoves.size());
    return true;
}

LayoutMove Layout_t::GetHintMove() const {
    // The list of moves may have shrunk since the cursor was set, so a cursor outside it gives an
    // empty move.
    if (mHintCursor < 0 || mHintCursor >= static_cast<int32_t>(mMoves.size())) return LayoutMove();
    return mMoves[static_cast<size_t>(mHintCursor)];
}

int32_t Layout_t::GetTopLayer() const {
    int32_t top = 0;
    // Tiles already taken still count, as their slots keep their layer, so the result does not
    // sink as the board empties.
    for (int32_t i = 0; i < mUsedSlots; ++i) top = std::max(top, mTileSlots[i].q[0].mLayer);
    return top;
}

void Layout_t::DeleteAttachedEffects() {
    for (LayoutTile& slot : mTileSlots)
        for (TileQuarter& quarter : slot.q) {
            delete quarter.mAttachedEffect;
            quarter.mAttachedEffect = nullptr;
        }
}

// Hands out a copy, so the caller can reorder or thin it without changing the shared pool.
void Layout_t::FillFacePool(std::vector<int32_t>& out) const { out.assign(gFacePool, gFacePool + kFacePoolSize); }

void Layout_t::Notify(void (LayoutListener::*event)()) {
    if (mLayoutListener) (mLayoutListener->*event)();
}
