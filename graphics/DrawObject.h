// graphics/: textures, drawables, animations, fades, image fonts and particles. It may use
// core/ and the bottom floor, and must not know windows, scenes, the mahjong rules or the
// screens: what draws it is decided above.
//
// The base of everything drawn and updated each frame: images, animations, effects,
// particle systems and, further up, scene objects and layouts. Holds position, size,
// alpha, scale, angle and visibility; owners decide what Draw and Update mean.
#pragma once

#include <cstdint>
#include <string>

class DrawObject {
public:
    DrawObject() = default;
    DrawObject(const DrawObject&) = default;
    DrawObject& operator=(const DrawObject&) = default;
    virtual ~DrawObject() = default;

    // alphaFactor is the owner's alpha, 1.0 at top level.
    virtual void Draw(float alphaFactor) {}
    virtual void IsDone() {}
    // True when the object has finished.
    virtual bool Update(float dt) { return false; }
    virtual bool IsFinished() const { return mFinished != 0; }
    // The flag means "centred" to images and "move the children too" to scene objects.
    virtual void SetPosition(float x, float y, bool flag);
    virtual void Init() {}
    virtual void SetVisible(bool visible) { mVisible = visible ? 1 : 0; }
    virtual bool IsVisible() const { return mVisible != 0; }
    virtual void NoOp() {}
    virtual float GetX() const { return mBaseX; }
    virtual float GetY() const { return mBaseY; }
    virtual void SetScale(float s) { SetScale(s, s); }
    virtual void SetScale(float sx, float sy) {
        mScaleX = sx;
        mScaleY = sy;
    }
    virtual float GetScaleX() const { return mScaleX; }
    virtual float GetScaleY() const { return mScaleY; }
    virtual void Restart() {}

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    uint8_t mFinished = 0;
    int32_t mUserValue = 0;  // not read by the graphics classes
    std::string mName;
    float mTag = 0.0f;  // a value scene descriptions may set
    float mSpare = 0.0f;
    uint8_t mVisible = 1;
    float mBaseX = 0.0f;
    float mBaseY = 0.0f;
    float mSpare2[2] = {0.0f, 0.0f};
    float mAlpha = 1.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mAngle = 0.0f;  // radians
};
