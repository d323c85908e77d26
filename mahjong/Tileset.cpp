/*
 * Builds the tilesets from XML and keeps track of the current one. TilesetCatalog::Load makes a
 * Tileset per list entry; its constructor reads the faces' numbers and picture names, while the
 * pictures themselves wait until Select calls LoadPictures. The catalogue owns the tilesets, so
 * pointers from Find and GetCurrent end with Clear. The free functions forward to gTilesetCatalog,
 * and the loading and selecting ones drop its success result.
 */
#include "mahjong/Tileset.h"

#include <tinyxml.h>

#include "core/Log.h"
#include "core/Xml.h"
#include "graphics/Texture.h"

TilesetCatalog gTilesetCatalog;

Tileset::Tileset(const std::string& path) {
    // A document separate from the catalogue's list, whose elements Load is still walking while it
    // constructs tilesets. It is deleted at the end of the constructor.
    TiXmlDocument* doc = nullptr;
    TiXmlElement* root = LoadXmlDocument(path, doc);
    std::vector<TiXmlElement*> tiles;
    GetXmlChildren(root, "tile", tiles);
    for (TiXmlElement* element : tiles) {
        auto info = std::make_unique<TileInfo>();
        info->mGroup = GetXmlInt(element, "group", 0);
        info->mType = GetXmlInt(element, "type", 0);
        info->mSprite = GetXmlString(element, "sprite", "");
        info->mMast = GetXmlInt(element, "mast", 0);
        mTiles.push_back(std::move(info));
    }
    delete doc;
}

Tileset::~Tileset() {
    for (auto& tile : mTiles) tile->mImage.UnloadTexture();
}

// For face f callers pass f - 1, so face 0 arrives as -1 and gives null.
TileInfo* Tileset::GetEntry(int32_t index) const {
    if (index < 0 || index >= GetEntryCount()) return nullptr;
    return mTiles[static_cast<size_t>(index)].get();
}

void Tileset::LoadPictures() {
    if (mLoaded) return;
    for (auto& tile : mTiles) {
        StaticImage& image = tile->mImage;
        if (image.GetTexture().IsValid() && !image.mTextureName.empty()) image.UnloadTexture();
        // A face without a sprite gets no picture but keeps its entry, so the faces after it keep
        // their numbers.
        if (tile->mSprite.empty()) continue;
        image.mTextureName = tile->mSprite;
        RefPtr<TTexture> texture = LoadTextureWithMask(tile->mSprite, tile->mSprite, true);
        // The plain picture is the fallback when the load with a mask gives no valid texture.
        if (!texture.IsValid()) texture = LoadTexture(tile->mSprite);
        image.SetTexture(texture);
    }
    // Set even if a picture failed to load, so selecting the tileset again does not retry it.
    mLoaded = true;
}

// Leaves mCurrent alone: after a first load GetCurrent already gives entry 0, but its face
// pictures are missing until it is selected.
bool TilesetCatalog::Load(const std::string& path) {
    TiXmlElement* root = LoadXml(path);
    if (!root) return false;
    std::vector<TiXmlElement*> entries;
    GetXmlChildren(root, "tileset", entries);
    for (TiXmlElement* element : entries) {
        auto tileset = std::make_unique<Tileset>(GetXmlString(element, "path", ""));
        tileset->mName = GetXmlString(element, "name", "");
        const std::string preview = GetXmlString(element, "preview", "");
        if (!preview.empty()) tileset->mPreview.Load(preview);
        mTilesets.push_back(std::move(tileset));
    }
    ReleaseSharedXml();
    return true;
}

void TilesetCatalog::Clear() {
    mTilesets.clear();
    mCurrent = 0;
}

bool TilesetCatalog::Select(int32_t index) {
    if (index < 0 || index >= GetCount()) {
        GetLog()->Write("no tileset %d to select: the catalogue holds %d", index, GetCount());
        return false;
    }
    // Changed only after the range check, so a failed selection keeps the earlier tileset current.
    mCurrent = index;
    mTilesets[static_cast<size_t>(index)]->LoadPictures();
    return true;
}

int32_t TilesetCatalog::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < mTilesets.size(); ++i)
        if (mTilesets[i]->mName == name) return static_cast<int32_t>(i);
    return -1;
}

bool TilesetCatalog::SelectByName(const std::string& name) {
    const int32_t index = IndexOf(name);
    // An unknown name is -1 and stops here, so Select does not log it.
    return index >= 0 && Select(index);
}

Tileset* TilesetCatalog::Find(const std::string& name) const {
    const int32_t index = IndexOf(name);
    return index >= 0 ? mTilesets[static_cast<size_t>(index)].get() : nullptr;
}

Tileset* TilesetCatalog::GetCurrent() const {
    if (mCurrent < 0 || mCurrent >= GetCount()) return nullptr;
    return mTilesets[static_cast<size_t>(mCurrent)].get();
}

void LoadTilesets(const std::string& path) { gTilesetCatalog.Load(path); }
void SelectTileset(int index) { gTilesetCatalog.Select(index); }
void SelectTilesetByName(const std::string& name) { gTilesetCatalog.SelectByName(name); }
Tileset* FindTileset(const std::string& name) { return gTilesetCatalog.Find(name); }
void DestroyTilesets() { gTilesetCatalog.Clear(); }
Tileset* GetCurrentTileset() { return gTilesetCatalog.GetCurrent(); }
