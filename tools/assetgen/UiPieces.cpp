// The UI pieces of the demo asset set: the screen-change shadow and the pieces the
// screens share.
#include "AssetGen.h"

#include <cstdio>

namespace {

constexpr int kCanvasW = 1360;
constexpr int kCanvasH = 768;

void GenerateUiPieces(const std::string& assets) {
    // The fader and the shadows draw this at a varying alpha: an opaque black sheet the
    // size of the canvas, so full strength hides the screen change completely.
    assetgen::Canvas shadow(kCanvasW, kCanvasH, {0, 0, 0, 255});
    if (!shadow.SavePng(assets + "/textures/gui/sh1.png")) std::fprintf(stderr, "assetgen: cannot write sh1.png\n");
}

assetgen::Registrar reg("ui", &GenerateUiPieces);

}  // namespace
