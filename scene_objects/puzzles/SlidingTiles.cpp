/*
 * Runs a sliding picture puzzle of 16 places, one of them the gap. Load checks the tile list,
 * shuffles it into a solvable layout and hands the pictures to the places. A press moves picture
 * and number to the empty neighbour at once, and the receiving place then animates the slide; at
 * its end the place calls OnTileMoved, which tests for the solution. A gap has no picture and tile
 * number 0, and code that changes one must change the other.
 */
#include "scene_objects/puzzles/SlidingTiles.h"

#include <tinyxml.h>

#include <algorithm>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"

// --- TTagPlace ----------------------------------------------------------------------------

void TTagPlace::SetImage(const std::string& name, int32_t x, int32_t y) {
    if (!mImage) mImage.reset(new StaticImage());
    mImage->mTextureName = name;
    mImage->SetPosition(static_cast<float>(x), static_cast<float>(y), true);
}

void TTagPlace::Update(float dt) {
    if (!mSlide.IsRunning()) return;
    mSlide.Update(dt);
    if (mImage) mImage->SetPosition(mSlide.mCurrentX, mSlide.mCurrentY, true);
    // Reached only if the slide was running before this step, so each slide reports its end once,
    // after the picture has its final position.
    if (!mSlide.IsRunning() && mListener) mListener->OnTileMoved();
}

// --- TTagObject ---------------------------------------------------------------------------

bool TTagObject::IsTileListUsable(const std::vector<TileEntry>& tiles, std::string& why) {
    if (tiles.size() != static_cast<size_t>(kPlaces)) {
        why = std::to_string(tiles.size()) + " image entries for 16 places";
        return false;
    }
    bool seen[kPlaces] = {};
    for (const TileEntry& t : tiles) {
        // The range is tested before the number is used as an index into seen. With 16 entries in
        // range and no repeats, each number must occur exactly once.
        if (t.mNumber < 0 || t.mNumber >= kPlaces || seen[t.mNumber]) {
            why = "tile numbers are not 0 to 15 once each";
            return false;
        }
        seen[t.mNumber] = true;
        if (t.mFile.empty() != (t.mNumber == 0)) {
            why = "tile " + std::to_string(t.mNumber) + (t.mNumber ? " has no picture" : " (the gap) has a picture");
            return false;
        }
    }
    return true;
}

int32_t TTagObject::CountInversions(const std::vector<TileEntry>& tiles) {
    int32_t count = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            // Counts the pairs in which a smaller number follows a larger one, leaving out the
            // gap: 1, 3, 2, 0 has one.
            if (tiles[j].mNumber > 0 && tiles[j].mNumber < tiles[i].mNumber) ++count;
        }
    }
    return count;
}

void TTagObject::Shuffle(std::vector<TileEntry>& tiles) {
    auto indexOf = [&tiles](int32_t number) {
        return std::find_if(tiles.begin(), tiles.end(), [number](const TileEntry& t) { return t.mNumber == number; });
    };
    // Needs a list that passed IsTileListUsable, because a missing number would make indexOf
    // return end(), which must not be swapped. Odd layouts are drawn again: the solved order with
    // only 14 and 15 exchanged has one inversion and no slides can solve it.
    do {
        RandomShuffle(tiles);
        std::iter_swap(indexOf(kHiddenTile), tiles.begin() + kHiddenPlace);
        std::iter_swap(indexOf(0), tiles.end() - 1);
        // With the gap on the last place, an even count of inversions is solvable by slides.
    } while (CountInversions(tiles) % 2 != 0);
}

void TTagObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mMoveSound = GetXmlString(e, "move_sound");
    int32_t k = 0;
    // Positions go to the places in document order, and those beyond the last place are ignored.
    for (const TiXmlElement* pos = e ? e->FirstChildElement("pos") : nullptr; pos && k < kPlaces;
         pos = pos->NextSiblingElement("pos"), ++k) {
        mPlaces[k].mX = GetXmlInt(pos, "x", 0);
        mPlaces[k].mY = GetXmlInt(pos, "y", 0);
    }
    std::vector<TileEntry> tiles;
    for (const TiXmlElement* image = e ? e->FirstChildElement("image") : nullptr; image;
         image = image->NextSiblingElement("image")) {
        tiles.push_back(TileEntry{GetXmlInt(image, "val", 0), GetXmlString(image, "filename")});
    }
    for (int32_t p = 0; p < kPlaces; ++p) {
        TTagPlace& place = mPlaces[p];
        place.mListener = this;
        // Place 0 wants tile 1, place 14 wants tile 15, and the last place wants the gap.
        place.mHome = p + 1 < kPlaces ? p + 1 : 0;
        // Cleared before the list is checked, so that a refused list leaves no pictures of an
        // earlier load.
        place.mImage.reset();
        place.mTile = 0;
    }
    std::string why;
    mUsable = IsTileListUsable(tiles, why) ? 1 : 0;
    if (!mUsable) {
        GetLog()->Write("tag_object %s: %s, the puzzle is left empty", GetName().c_str(), why.c_str());
        return;
    }
    Shuffle(tiles);
    for (int32_t p = 0; p < kPlaces; ++p) {
        TTagPlace& place = mPlaces[p];
        const TileEntry& tile = tiles[static_cast<size_t>(p)];
        // The gap keeps the null picture and the tile number 0 set above.
        if (tile.mFile.empty()) continue;
        place.SetImage(tile.mFile, place.mX, place.mY);
        place.mTile = tile.mNumber;
    }
    // This picture stays out of sight until Unlock shows it, but its tile is already part of the
    // layout.
    if (mPlaces[kHiddenPlace].mImage) mPlaces[kHiddenPlace].mImage->SetVisible(false);
}

int32_t TTagObject::FindEmptyNeighbour(int32_t s) const {
    const int32_t row = s / kSide, col = s % kSide;
    // A direction that leaves the board becomes -1. The column tests stop a step from wrapping
    // into another row: with 4 places to a row, place 4 must not count place 3 as its left
    // neighbour.
    const int32_t candidates[4] = {row > 0 ? s - kSide : -1, row + 1 < kSide ? s + kSide : -1,
                                   col > 0 ? s - 1 : -1, col + 1 < kSide ? s + 1 : -1};
    for (int32_t t : candidates) {
        if (t >= 0 && !mPlaces[t].mImage) return t;
    }
    return -1;
}

bool TTagObject::OnMouseDown(const SceneMouseEvent& event) {
    if (mLocked) return false;
    if (event.mButton == 1) {
        for (int32_t s = 0; s < kPlaces; ++s) {
            TTagPlace& from = mPlaces[s];
            if (!from.mImage || !from.mImage->HitTest(event.mX, event.mY)) continue;
            const int32_t t = FindEmptyNeighbour(s);
            if (t < 0) {
                PlaySoundThroughSpace("wrong");
                // The search goes on because the picture of a later place may also lie under the
                // point.
                continue;
            }
            GetSoundManager()->PlaySound(mMoveSound);
            TTagPlace& to = mPlaces[t];
            // A tile still sliding into its place stays there until it has arrived.
            if (to.mTile == 0 && !from.mSlide.IsRunning() && !to.mSlide.IsRunning()) {
                // Picture and number change places before the slide begins, so the layout is
                // already final when OnTileMoved checks it. The slide belongs to the receiving
                // place, which now owns the picture.
                to.mImage = std::move(from.mImage);
                to.mTile = from.mTile;
                from.mTile = 0;
                to.mSlide.Start(from.mX, from.mY, to.mX, to.mY, kSlideSeconds);
            }
            return TObject::OnMouseDown(event);
        }
    }
    return TObject::OnMouseDown(event);
}

bool TTagObject::Update(float dt) {
    TObject::Update(dt);
    for (TTagPlace& place : mPlaces) place.Update(dt);
    return false;
}

bool TTagObject::IsSolved() const {
    for (const TTagPlace& place : mPlaces) {
        if (place.mTile != place.mHome) return false;
    }
    return true;
}

void TTagObject::OnTileMoved() {
    if (!IsSolved()) return;
    PlaySoundThroughSpace("onwin");
    RunEventStepLists(0);
}

void TTagObject::Activate(int32_t, int32_t, int32_t) {
    if (mPlaces[kActivatePlace].mImage) mPlaces[kActivatePlace].mImage->SetVisible(false);
    // GetLockedHint uses the stage as its index, so each activation moves on to the next hint.
    ++mHintStage;
}

void TTagObject::Unlock() {
    ++mHintStage;
    mLocked = 0;
    mUnlocked = 1;
    if (mPlaces[kHiddenPlace].mImage) mPlaces[kHiddenPlace].mImage->SetVisible(true);
}

void TTagObject::OnShow() {
    TObject::OnShow();
    // mUnlocked is part of the saved state, so a board unlocked before a save gets its picture
    // back here, although Load has hidden it.
    if (mUnlocked && mPlaces[kHiddenPlace].mImage) mPlaces[kHiddenPlace].mImage->SetVisible(true);
}

std::string TTagObject::GetLockedHint() const {
    // The stage can grow past the last hint, and the answer is then an empty text.
    if (!mLocked || mHintStage < 0 || static_cast<size_t>(mHintStage) >= mHintsLocked.size()) return std::string();
    return mHintsLocked[static_cast<size_t>(mHintStage)];
}

void TTagObject::DrawTree() {
    TObject::DrawTree();
    if (!mVisible) return;
    for (TTagPlace& place : mPlaces) {
        if (place.mImage) place.mImage->Draw(1.0f);
    }
}

void TTagObject::LoadTextures() {
    TObject::LoadTextures();
    for (TTagPlace& place : mPlaces) {
        if (place.mImage) place.mImage->Load(place.mImage->mTextureName);
    }
    // LoadState reads this to decide whether a changed picture needs its texture at once.
    mTexturesLoaded = 1;
}

void TTagObject::UnloadTextures() {
    TObject::UnloadTextures();
    for (TTagPlace& place : mPlaces) {
        if (place.mImage) place.mImage->UnloadTexture();
    }
    mTexturesLoaded = 0;
}

void TTagObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(mHintStage);
    buffer.PutByte(mUnlocked ? 1 : 0);
    for (const TTagPlace& place : mPlaces) {
        // Each place writes a record of its own, so a gap can store just its number while a tile
        // adds its picture name and position.
        TBufferBin record;
        record.WriteInt(place.mTile);
        if (place.mTile != 0) {
            const StaticImage* image = place.mImage.get();
            record.WriteString(image ? image->mTextureName : std::string());
            record.WriteInt(image ? TruncToInt32(image->GetX()) : place.mX);
            record.WriteInt(image ? TruncToInt32(image->GetY()) : place.mY);
        }
        buffer.PutBuffer(record);
    }
}

void TTagObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mHintStage = buffer.ReadInt();
    mUnlocked = buffer.GetByte() ? 1 : 0;
    for (TTagPlace& place : mPlaces) {
        TBufferBin record;
        // When the records run out, the remaining places stay as they are.
        if (!buffer.GetBuffer(record)) break;
        // A slide from before the load would carry a picture the record may have moved.
        place.mSlide.mRunning = 0;
        place.mTile = record.ReadInt();
        if (place.mTile == 0) {
            place.mImage.reset();
            continue;
        }
        const std::string name = record.ReadString();
        const int32_t x = record.ReadInt(), y = record.ReadInt();
        // Compared before SetImage overwrites the old name. A texture is loaded here only for a
        // new or renamed picture while textures are in use; otherwise LoadTextures does it later.
        const bool renamed = !place.mImage || place.mImage->mTextureName != name;
        place.SetImage(name, x, y);
        if (renamed && mTexturesLoaded) place.mImage->Load(name);
    }
}
