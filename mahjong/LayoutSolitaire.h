// Solitaire: the tileset holds four suits of fourteen card faces (faces 1-14, 15-28, 29-42,
// 43-56; the fourteenth of each suit only marks an untouched foundation) followed by
// ordinary faces. A free card is played alone onto the foundation of its suit when it is
// one below the card shown there; the other tiles go in pairs of equal faces. The deal
// orders the cards so that the layout can be cleared.
#pragma once

#include "mahjong/Layout.h"

constexpr int32_t kSolitaireSuits = 4;
constexpr int32_t kSolitaireSuitSize = 14;
constexpr int32_t kSolitaireCardEntries = kSolitaireSuits * kSolitaireSuitSize;

class LayoutSolitare2_t : public Layout_t {
public:
    LayoutSolitare2_t();

    bool LoadIni(const std::string& path) override;
    bool LoadXml(const std::string& path) override;
    bool OnPointerUp() override;
    void Undo() override;
    void DrawExtras() override;
    void UpdateExtras(float dt) override;
    void Deal(bool retry) override;
    void RefreshExtras() override;
    bool FacesMatch(int32_t a, int32_t b, bool facesGiven) const override;
    void ComputeMoves() override;
    void OnPairRemoved(int32_t second, int32_t first) override;
    void ResetPlayState() override;
    // Cards never pair, whatever their faces.
    bool CanPair(int32_t a, int32_t b) const override;
    // The cards still to come are dealt to tiles taken alone.
    int32_t DealSingles() const override;

    // A tileset needs the card entries and at least one ordinary face after them; the
    // layout refuses any other (with a log line) rather than read past its end.
    bool HasCardTileset() const;
    // The suit (1-4) of a face, 0 for an ordinary face.
    int32_t SuitOf(int32_t face) const;
    int32_t HighestCardOfSuit(int32_t suit) const;
    bool CanPlayOnFoundation(int32_t tile) const;
    void RefillFoundations();
    void RebuildFoundations();
    // The cards still to come, highest first and suit by suit in turn, then the ordinary
    // faces; cardCount says how many of the pool are cards.
    void BuildCardPool(std::vector<int32_t>& pool, int32_t& cardCount) const;
    TileQuarter& Foundation(int32_t suit) { return mExtraSlots[suit]; }
    // The face a foundation shows while its suit is untouched: 14, 28, 42, 56.
    static int32_t MarkerFace(int32_t index) { return kSolitaireSuitSize * (index + 1); }

private:
    bool CheckTileset(const std::string& path) const;
};
