/*
 * Builds a grid of cells from XML and glides a ball along its rows and columns. A press is turned
 * into a cell by CellAt, judged by IsReachable and carried out by StartMove, which makes the
 * target the current cell at once; Update then draws the ball along the way and checks for the end
 * cell on arrival. Load must have built the grid and LoadTextures must have found the ball before
 * OnShow can place it. Without a ball the cell logic still runs, only nothing is moved on screen.
 */
#include "scene_objects/puzzles/Labyrinth.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "core/Log.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"

namespace {
bool InRange(int32_t v, int32_t count) { return v >= 0 && v < count; }
}  // namespace

void TLabyrinthObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    // Reset before any early return, so that loading a faulty maze over a good one leaves no old
    // grid behind.
    mCells.clear();
    mWalls.clear();
    mRows = mCols = 0;
    mCurrentRow = mCurrentCol = mEndRow = mEndCol = 0;
    mBallName = GetXmlString(e, "ballobj");
    if (!e) return;
    const int32_t rows = GetXmlInt(e, "rows", 0), cols = GetXmlInt(e, "cols", 0);
    const TiXmlElement* rect = e->FirstChildElement("rect");
    // The search runs over later siblings of "rect", so a "map_desc" placed before it is not
    // found.
    const TiXmlElement* desc = rect ? rect->NextSiblingElement("map_desc") : nullptr;
    const int32_t startRow = GetXmlInt(desc, "start_i", 0), startCol = GetXmlInt(desc, "start_j", 0);
    const int32_t endRow = GetXmlInt(desc, "end_i", 0), endCol = GetXmlInt(desc, "end_j", 0);
    // A maze that cannot be walked is left without a grid: it takes no presses and the
    // ball stays where it is, instead of stepping off the map.
    const char* fault = nullptr;
    // Testing rows - 1 against 0..255 accepts rows from 1 to 256; columns likewise.
    if (!InRange(rows - 1, kMaxSide) || !InRange(cols - 1, kMaxSide))
        fault = "rows or cols outside 1..256";
    else if (!rect || !desc)
        fault = "no rect or map_desc element";
    else if (!InRange(startRow, rows) || !InRange(startCol, cols))
        fault = "start cell outside the map";
    else if (!InRange(endRow, rows) || !InRange(endCol, cols))
        fault = "end cell outside the map";
    if (fault) {
        GetLog()->Write("labyrinth_object %s: %s, the maze is left out", GetName().c_str(), fault);
        return;
    }

    mRows = rows;
    mCols = cols;
    mCurrentRow = startRow;
    mCurrentCol = startCol;
    mEndRow = endRow;
    mEndCol = endCol;
    const int64_t width = GetXmlInt(rect, "width", 0), height = GetXmlInt(rect, "height", 0);
    // Cells are laid out in scene coordinates from the object's position at load time, and moving
    // the object later does not move them. With left 100 and width 40, column 3 starts at x 220.
    const int64_t left = TruncToInt32(GetX()), top = TruncToInt32(GetY());
    mCells.assign(static_cast<size_t>(rows), std::vector<RectI>(static_cast<size_t>(cols)));
    mWalls.assign(static_cast<size_t>(rows), std::vector<uint8_t>(static_cast<size_t>(cols), 0));
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < cols; ++j) {
            RectI& cell = mCells[static_cast<size_t>(i)][static_cast<size_t>(j)];
            cell.x = TruncToInt32(static_cast<double>(left + j * width));
            cell.y = TruncToInt32(static_cast<double>(top + i * height));
            cell.w = static_cast<int32_t>(width);
            cell.h = static_cast<int32_t>(height);
        }
    }
    // Rows and values beyond the grid are not stored.
    int32_t row = 0;
    // Missing rows or values stay 0, which is free. Only a value that reads as 1 makes a wall;
    // other numbers and text count as free.
    for (const TiXmlElement* map = desc->FirstChildElement("map"); map && row < rows;
         map = map->NextSiblingElement("map"), ++row) {
        std::istringstream values(GetXmlString(map, "row"));
        std::string value;
        for (int32_t col = 0; col < cols && values >> value; ++col)
            mWalls[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::atoi(value.c_str()) == 1 ? 1 : 0;
    }
}

bool TLabyrinthObject::IsWall(int32_t row, int32_t col) const {
    // Everything outside the grid counts as wall, so callers need no bounds check of their own.
    if (!InRange(row, mRows) || !InRange(col, mCols)) return true;
    return mWalls[static_cast<size_t>(row)][static_cast<size_t>(col)] != 0;
}

bool TLabyrinthObject::IsReachable(int32_t row, int32_t col) const {
    if (!HasGrid() || !InRange(row, mRows) || !InRange(col, mCols)) return false;
    // The ball's own cell matches neither this case nor the next, so it is not reachable, and
    // neither is a cell on a diagonal.
    if (row == mCurrentRow && col != mCurrentCol) {
        // From the target towards the ball, the target included and the ball's cell not.
        const int32_t step = col < mCurrentCol ? 1 : -1;
        // With the ball in column 2 and the target in column 5, the step is -1 and columns 5, 4
        // and 3 are tested.
        for (int32_t c = col; c != mCurrentCol; c += step) {
            if (IsWall(row, c)) return false;
        }
        return true;
    }
    if (col == mCurrentCol && row != mCurrentRow) {
        const int32_t step = row < mCurrentRow ? 1 : -1;
        for (int32_t r = row; r != mCurrentRow; r += step) {
            if (IsWall(r, col)) return false;
        }
        return true;
    }
    return false;
}

bool TLabyrinthObject::CellAt(int32_t x, int32_t y, int32_t& row, int32_t& col) const {
    for (int32_t i = 0; i < mRows; ++i) {
        for (int32_t j = 0; j < mCols; ++j) {
            const RectI& cell = mCells[static_cast<size_t>(i)][static_cast<size_t>(j)];
            // The left and top edges belong to the cell, the right and bottom ones do not, so a
            // point on a shared border falls in just one cell. The wide sums keep a cell near the
            // integer limit from overflowing.
            if (cell.x <= x && x < static_cast<int64_t>(cell.x) + cell.w && cell.y <= y &&
                y < static_cast<int64_t>(cell.y) + cell.h) {
                row = i;
                col = j;
                return true;
            }
        }
    }
    return false;
}

void TLabyrinthObject::CellCentre(int32_t row, int32_t col, int32_t& x, int32_t& y) const {
    x = y = 0;
    if (!InRange(row, mRows) || !InRange(col, mCols)) return;
    const RectI& cell = mCells[static_cast<size_t>(row)][static_cast<size_t>(col)];
    // Halves are whole pixels: a cell at x 100 with width 41 has its centre at 120.
    x = TruncToInt32(static_cast<double>(cell.x) + cell.w / 2);
    y = TruncToInt32(static_cast<double>(cell.y) + cell.h / 2);
}

void TLabyrinthObject::PlaceBall(int32_t cx, int32_t cy) {
    if (!mBall) return;
    // For a ball 30 wide and a centre at 120, the left edge goes to 105.
    const int64_t x = static_cast<int64_t>(cx) - mBall->GetWidth() / 2;
    const int64_t y = static_cast<int64_t>(cy) - mBall->GetHeight() / 2;
    mBall->SetPosition(static_cast<float>(x), static_cast<float>(y), true);
}

bool TLabyrinthObject::OnMouseDown(const SceneMouseEvent& event) {
    if (mLocked) return false;
    if (event.mButton == 1) {
        // Cells do not overlap, so at most one holds the press.
        int32_t row, col;
        if (CellAt(event.mX, event.mY, row, col)) {
            // Must be tested before StartMove, which does not look at walls itself.
            if (IsReachable(row, col)) {
                StartMove(row, col);
                PlaySoundThroughSpace("move");
                mBlocked = 0;
                return TObject::OnMouseDown(event);
            }
            GetSoundManager()->PlaySound("need_tool");
            // Stays raised until a move is accepted; a press outside the grid leaves it as it is.
            mBlocked = 1;
        }
    }
    return TObject::OnMouseDown(event);
}

void TLabyrinthObject::StartMove(int32_t row, int32_t col) {
    // A move that starts while the last one still runs leaves from the cell the last one
    // was heading for, not from where the ball is drawn.
    int32_t fromX, fromY, toX, toY;
    CellCentre(mCurrentRow, mCurrentCol, fromX, fromY);
    CellCentre(row, col, toX, toY);
    // A reachable target differs in one direction only, so the larger difference is the path
    // length: from column 1 to column 5 is 4 cells, or 0.4 s.
    const int32_t cells = std::max(std::abs(row - mCurrentRow), std::abs(col - mCurrentCol));
    mMove.Start(fromX, fromY, toX, toY, static_cast<float>(cells) * kSecondsPerCell);
    // Set only after both centres and the length are taken from the old cell. From here on the
    // next press is judged from the target, even while the ball is still gliding.
    mCurrentRow = row;
    mCurrentCol = col;
    if (mBall) mBall->ActivateNoArgs();
}

bool TLabyrinthObject::Update(float dt) {
    TObject::Update(dt);
    if (mMove.IsRunning()) {
        mMove.Update(dt);
        // Done before the arrival test, so the ball has its last position when the event lists
        // run.
        PlaceBall(TruncToInt32(mMove.mCurrentX), TruncToInt32(mMove.mCurrentY));
        if (!mMove.IsRunning()) {
            if (mBall) mBall->DeactivateNoArgs();
            // The current cell is the move's target, so gliding across the end cell without
            // stopping there does not count.
            if (mCurrentRow == mEndRow && mCurrentCol == mEndCol) RunEventStepLists(0);
        }
    }
    return false;
}

void TLabyrinthObject::LoadTextures() {
    TObject::LoadTextures();
    // The pointer is looked up again at each texture load; an empty name gives null without a
    // search.
    mBall = mBallName.empty() ? nullptr : FindChildById(mBallName);
    if (!mBall)
        GetLog()->Write("labyrinth_object %s: no ball named \"%s\" among its objects", GetName().c_str(),
                        mBallName.c_str());
}

void TLabyrinthObject::OnShow() {
    TObject::OnShow();
    if (!HasGrid()) return;
    int32_t x, y;
    CellCentre(mCurrentRow, mCurrentCol, x, y);
    PlaceBall(x, y);
}

std::string TLabyrinthObject::GetBlockedHint() const {
    return mBlocked && !mHints.empty() ? mHints.front() : std::string();
}
