// Tilesets: the looks of the mahjong tiles. A tileset is an ordered list of faces, each
// with its picture and the numbers the rules read (matching group, special type); the
// catalogue lists the tilesets of "tilesets/tilesets.xml" and knows the current one.
// Faces are 1-based everywhere in the game: face f is entry f - 1 of the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/StaticImage.h"

class TileInfo {
public:
    int32_t mGroup = 0;  // entries 0..43 of groups 1 (or 2) all match each other
    int32_t mType = 0;   // the special tile kind the face stands for
    int32_t mMast = 0;
    std::string mSprite;  // picture name under "assets/"; empty for none
    StaticImage mImage;
};

class Tileset {
public:
    // Reads the tileset file; a missing or unreadable file leaves a tileset without tiles.
    explicit Tileset(const std::string& path);
    ~Tileset();
    Tileset(const Tileset&) = delete;
    Tileset& operator=(const Tileset&) = delete;

    int32_t GetEntryCount() const { return static_cast<int32_t>(mTiles.size()); }
    // Entry index (0-based), or null outside the list.
    TileInfo* GetEntry(int32_t index) const;
    // Loads every tile's picture the first time; later calls do nothing.
    void LoadPictures();

    std::vector<std::unique_ptr<TileInfo>> mTiles;
    StaticImage mPreview;
    std::string mName;
    bool mLoaded = false;
};

class TilesetCatalog {
public:
    // Appends the tilesets named by the list file; false when the file cannot be read.
    bool Load(const std::string& path);
    void Clear();
    // Makes the index current and loads its pictures once. An index outside the list
    // selects nothing and is logged.
    bool Select(int32_t index);
    // The first tileset of exactly that name (case-sensitive); nothing when none has it.
    bool SelectByName(const std::string& name);
    Tileset* Find(const std::string& name) const;
    int32_t IndexOf(const std::string& name) const;
    // The current tileset, or null when the list is empty.
    Tileset* GetCurrent() const;
    int32_t GetCount() const { return static_cast<int32_t>(mTilesets.size()); }

    int32_t mCurrent = 0;
    std::vector<std::unique_ptr<Tileset>> mTilesets;
};

extern TilesetCatalog gTilesetCatalog;

// The start-up entry points on the global catalogue.
void LoadTilesets(const std::string& path);
void SelectTileset(int index);
void SelectTilesetByName(const std::string& name);
Tileset* FindTileset(const std::string& name);
// Deletes every tileset (their pictures with them).
void DestroyTilesets();
// Null when no tileset could be selected: a level must not start without one.
Tileset* GetCurrentTileset();
