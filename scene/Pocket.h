// A pocket: a close-up room shown over the room that holds it (its owner), opened by a
// click or a tool on an owner's object and closed when its work is done. It adds to the
// room the appear and disappear zoom (a "showpocket" effector), a frame image over its
// objects, a rectangle that limits its mouse input, and the "PD" and "PH" profile pairs.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>

#include "graphics/StaticImage.h"
#include "scene/Room.h"

class TPocket : public TRoom {
public:
    TPocket();
    ~TPocket() override;

    int32_t GetKind() const override { return kSpacePocket; }
    void LoadSettings(const TiXmlElement* element) override;
    void Show() override;
    void Hide() override;
    void ApplyScripts() override;
    void DrawLayer0() override;
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    void LoadTextures(int32_t unused = 0) override;
    void UnloadTextures() override;
    void MoveObjectsBy(int32_t dx, int32_t dy) override;
    TEffector* GetEffector(int32_t index) const override;
    int32_t GetEffectorCount() const override;
    void AlignToPanel(const TiXmlElement* element) override {}
    // This pocket for its own name, else the first of its own pockets of that name.
    TPocket* FindPocket(const std::string& name) override;

    // Each of x, y, w, h that is 0 takes the bounding box of the visible top-level objects.
    void FitRectToObjects();
    // Where the zoom starts and ends; FLT_MAX means not set.
    bool HasStartPoint() const { return mStartX != FLT_MAX || mStartY != FLT_MAX; }

    int32_t mBackImageX = 0;
    int32_t mBackImageY = 0;
    std::string mBoxObject;
    TRoom* mOwnerRoom = nullptr;  // not owned
    float mStartX = FLT_MAX;
    float mStartY = FLT_MAX;
    bool mActivateShadow = true;
    StaticImage mFrameImage;
    bool mLoadTexturesOnLoadOwner = false;
    float mAppearTime = 0.3f;
    float mDisappearTime = 0.3f;

private:
    // The start point's y as the zoom effector takes it: negated unless the renderer is
    // the Direct3D one.
    float ZoomStartY() const;
};
