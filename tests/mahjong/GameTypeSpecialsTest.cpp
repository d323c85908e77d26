// The change tile and the remover find the faces they change or take through the rule's
// FacesMatch asked with the faces alone (no tiles, so no places). A rule that keeps those
// tiles must answer there as the faces decide; a rule whose pairs need the tiles' places
// (the great wall's two sides) makes them ordinary tiles when it reads a layout instead, or
// the change and the remover would find nothing and do nothing.
#include <memory>

#include "LayoutFixture.h"
#include "mahjong/GameTypes.h"
#include "mahjong/Layout.h"
#include "mahjong/LayoutWall.h"

using namespace layouttest;

namespace {

// Two tiles of the layout file's sections 1 and 2 pair: the wall's FacesMatch without its
// reading hook, as a new rule copied from it would be.
class TilesOfTwoSides : public Layout_t {
public:
    bool FacesMatch(int32_t a, int32_t b, bool facesGiven) const override {
        int32_t sa = 0, sb = 0;
        if (!facesGiven) {
            if (a < 0 || a >= kLayoutSlots || b < 0 || b >= kLayoutSlots) return false;
            sa = First(a).mSection;
            sb = First(b).mSection;
        }
        if (sa == sb) return false;
        return Layout_t::FacesMatch(a, b, facesGiven);
    }
};

// Whether every ordinary face of the fixture tileset matches some face when the rule is
// asked with the faces alone.
bool EveryFaceHasAPartnerGivenAlone(const Layout_t& rules) {
    constexpr int kOrdinaryFaces = 42;
    for (int face = 1; face <= kOrdinaryFaces; ++face) {
        bool partner = false;
        for (int other = 1; other <= kOrdinaryFaces && !partner; ++other) partner = rules.FacesMatch(face, other, true);
        if (!partner) return false;
    }
    return true;
}

class GameTypeSpecialsTest : public LayoutTest {
protected:
    // Reads ordinary tiles of both sides with a change and a remover tile through the rule:
    // true when either stays a special tile.
    bool KeepsChangeOrRemover(Layout_t& rules) {
        Load(rules,
             {{0, 0, 0, kTileOrdinary, 1}, {0, 0, 4, kTileOrdinary, 2}, {0, 0, 8, kTileOrdinary, 1},
              {0, 0, 12, kTileOrdinary, 2}, {0, 4, 0, kTileChange, 1}, {0, 4, 4, kTileRemover, 2}},
             1);
        bool kept = false;
        for (int i = 0; i < rules.mTileCount; ++i) kept = kept || rules.KindOf(i) == kTileChange || rules.KindOf(i) == kTileRemover;
        return kept;
    }
};

}  // namespace

TEST_F(GameTypeSpecialsTest, EveryGameTypeThatKeepsChangeAndRemoverTilesMatchesFacesGivenAlone) {
    for (const GameTypeRow& row : AllGameTypes()) {
        std::unique_ptr<Layout_t> rules(row.mMakeRules());
        if (!KeepsChangeOrRemover(*rules)) continue;
        EXPECT_TRUE(EveryFaceHasAPartnerGivenAlone(*rules))
            << "game type " << row.mCode << " (" << row.mNameTerm
            << ") keeps change and remover tiles, but its FacesMatch with the faces given matches nothing";
    }
}

// The check above catches a rule copied from the wall's FacesMatch; the wall itself passes
// it by making those tiles ordinary.
TEST_F(GameTypeSpecialsTest, ARuleCopiedFromTheWallWithoutItsReadingHookIsCaught) {
    TilesOfTwoSides copied;
    EXPECT_TRUE(KeepsChangeOrRemover(copied));
    EXPECT_FALSE(EveryFaceHasAPartnerGivenAlone(copied));
    LayoutGreatWall_t wall;
    EXPECT_FALSE(KeepsChangeOrRemover(wall));
}
