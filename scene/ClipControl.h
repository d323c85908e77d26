// What a tool that plays a clip needs of the clip object the object factory makes under the
// type "video": the size the clip shows at and a stop that ends it as its end would. The
// video object, a floor above the scene, implements it; the scene knows it only by this.
#pragma once

class TClipControl {
public:
    // The picture size of the open clip, 0 x 0 while none is open; a clip that carries its
    // alpha in the right half of its frame shows half the frame's width.
    virtual float GetShownClipWidth() const = 0;
    virtual float GetShownClipHeight() const = 0;
    // Stops the clip so that it reports itself finished.
    virtual void StopClip() = 0;

protected:
    ~TClipControl() = default;
};
