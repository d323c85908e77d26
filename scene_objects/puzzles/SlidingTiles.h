// The fifteen-tile sliding puzzle: sixteen places numbered 0 to 15 in four rows of four
// (neighbours by the numbering, wherever the room draws them), fifteen picture tiles and a
// gap. The tiles are shuffled into a solvable order at load, with tile 13 on place 3 and
// hidden until the puzzle is unlocked. A press on a tile next to the gap slides it in;
// the puzzle is solved when every tile lies on its home place and the gap on place 15.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/StaticImage.h"
#include "scene/Object.h"

class TTagListener {
public:
    virtual ~TTagListener() = default;
    // A place's slide has ended.
    virtual void OnTileMoved() {}
};

struct TTagPlace {
    int32_t mHome = 0;  // the tile number that belongs here (0: the gap)
    int32_t mX = 0;     // centre, canvas pixels
    int32_t mY = 0;
    std::unique_ptr<StaticImage> mImage;  // null for the gap
    int32_t mTile = 0;                    // the tile lying here (0: the gap)
    TTagListener* mListener = nullptr;
    IncPoint mSlide;  // carries the picture into this place

    // Steps the slide and keeps the picture on it; tells the listener when it ends.
    void Update(float dt);
    // A picture of that name centred on the point.
    void SetImage(const std::string& name, int32_t x, int32_t y);
};

class TTagObject : public TObject, public TTagListener {
public:
    static constexpr int32_t kPlaces = 16;
    static constexpr int32_t kSide = 4;
    static constexpr int32_t kHiddenTile = 13;  // the piece the player earns
    static constexpr int32_t kHiddenPlace = 3;
    static constexpr int32_t kActivatePlace = 12;
    static constexpr float kSlideSeconds = 0.08f;

    ~TTagObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 38; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    // Reads the places and the tile list. A list that is not the numbers 0 to 15 once each
    // (the gap without a picture, every tile with one) is refused: the puzzle stays empty.
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnShow() override;
    // Hides the tile on place 12 and moves the locked hint on; the object's own active flag
    // and activation sounds are left alone.
    void Activate(int32_t step, int32_t x, int32_t y) override;
    // Moves the locked hint on, clears the lock and shows tile 13's place.
    void Unlock() override;
    void DrawTree() override;
    void OnTileMoved() override;

    // While locked, the "hintlocked" entry of the hint stage ("" past the list's end).
    virtual std::string GetLockedHint() const;

    struct TileEntry {
        int32_t mNumber = 0;
        std::string mFile;
    };
    // The shuffle: uniform, then tile 13 to entry 3 and the gap to the last entry, again
    // until the number of inversions is even (which makes the order solvable).
    static void Shuffle(std::vector<TileEntry>& tiles);
    static int32_t CountInversions(const std::vector<TileEntry>& tiles);
    // The list holds the numbers 0 to 15 once each, the gap without a picture and every
    // tile with one; otherwise why is set.
    static bool IsTileListUsable(const std::vector<TileEntry>& tiles, std::string& why);

    bool IsSolved() const;
    bool IsUsable() const { return mUsable != 0; }
    // The neighbour of place s that holds no picture, or -1 (searched up, down, left, right).
    int32_t FindEmptyNeighbour(int32_t s) const;

    TTagPlace mPlaces[kPlaces];
    int32_t mHintStage = 0;
    std::string mMoveSound;
    uint8_t mUnlocked = 0;
    uint8_t mUsable = 0;
    uint8_t mTexturesLoaded = 0;  // a picture named by a loaded state loads at once
};
