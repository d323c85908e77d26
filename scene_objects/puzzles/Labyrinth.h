// The maze: a grid of equal cells, some of them walls, and a ball (a child object named by
// "ballobj") resting in one cell. A press on a free cell in the ball's row or column with
// no wall in between sends the ball gliding there, 0.1 s per cell; coming to rest on the
// end cell runs the event lists of index 0. A refused press plays "need_tool" and raises
// the blocked flag, whose hint is the first "hint" entry.
#pragma once

#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "scene/Object.h"

class TLabyrinthObject : public TObject {
public:
    // A maze bigger than this in either direction is not one a room describes.
    static constexpr int32_t kMaxSide = 256;
    static constexpr float kSecondsPerCell = 0.1f;

    ~TLabyrinthObject() override = default;

    // Glides the ball; on arrival releases it and checks for the end cell.
    bool Update(float dt) override;
    int32_t GetType() const override { return 26; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    // Finds the ball among the descendants (the tree's load gives it its textures).
    void LoadTextures() override;
    // Reads the grid; start or end cells outside it leave the maze without a grid, logged.
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Puts the ball on the current cell.
    void OnShow() override;

    // The first "hint" entry while the last press was refused, else "".
    virtual std::string GetBlockedHint() const;

    bool HasGrid() const { return mRows > 0 && mCols > 0; }
    bool IsWall(int32_t row, int32_t col) const;
    // Whether the ball may glide from the current cell to (row, col).
    bool IsReachable(int32_t row, int32_t col) const;
    // The cell holding the point, or false.
    bool CellAt(int32_t x, int32_t y, int32_t& row, int32_t& col) const;
    void CellCentre(int32_t row, int32_t col, int32_t& x, int32_t& y) const;
    void StartMove(int32_t row, int32_t col);
    // The ball's top-left corner such that its middle lies on the point.
    void PlaceBall(int32_t cx, int32_t cy);
    TObject* GetBall() const { return mBall; }

    std::vector<std::vector<RectI>> mCells;      // [row][col]
    std::vector<std::vector<uint8_t>> mWalls;    // [row][col], 1 = wall
    int32_t mRows = 0;
    int32_t mCols = 0;
    int32_t mCurrentRow = 0;
    int32_t mCurrentCol = 0;
    int32_t mEndRow = 0;
    int32_t mEndCol = 0;
    std::string mBallName;
    TObject* mBall = nullptr;  // a descendant; owned by the tree
    IncPoint mMove;
    uint8_t mBlocked = 0;
};
