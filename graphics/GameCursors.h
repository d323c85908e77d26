// The mouse cursors of "cursors.xml": software cursors (an image, possibly a strip of
// animation frames, drawn at the pointer after everything else) and system cursors (the
// same kind of image made the hardware pointer). The custom-cursor option picks the set.
// The cursor set also keeps where the pointer is; the frame loop animates and draws it.
#pragma once

#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "graphics/StaticImage.h"

class TiXmlElement;

struct CursorRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const CursorRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

class TGameCursor {
public:
    TGameCursor() = default;
    virtual ~TGameCursor() = default;
    TGameCursor(const TGameCursor&) = delete;
    TGameCursor& operator=(const TGameCursor&) = delete;

    virtual void LoadImage();
    virtual void Update(float dt);
    // Starts the cursor again at its first frame.
    virtual void Activate();
    // The image's top-left corner goes to the pointer minus the hotspot.
    virtual void Draw(int x, int y);
    virtual void DrawAt(int x, int y);

    // "name", "filename", "rect", "hotspot", "frames", "speed", "system".
    void Read(const TiXmlElement* element);
    // Frames sit row by row from the image's top-left corner, rect width x height each.
    CursorRect FrameRect(int frame) const;

    std::string mName;
    std::string mFilename;
    int mRect[4] = {0, 0, 0, 0};
    IntPoint mHotspot;
    int mFrames = 1;
    float mSpeed = 0.0f;
    bool mSystem = false;
    float mElapsed = 0.0f;
    int mFrame = 0;
    StaticImage mImage;

protected:
    void ShowFrame(int frame);
};

// A hardware cursor: installed when activated, never drawn by the game.
class TSystemGameCursor : public TGameCursor {
public:
    void LoadImage() override { TGameCursor::LoadImage(); }
    void Update(float dt) override {}
    void Activate() override;
    void Draw(int x, int y) override {}
};

TGameCursor* CreateGameCursor(bool system);

class TGameCursors {
public:
    TGameCursors() = default;
    virtual ~TGameCursors() { Clear(); }
    TGameCursors(const TGameCursors&) = delete;
    TGameCursors& operator=(const TGameCursors&) = delete;

    // Appends one cursor per "cursor" child, in document order.
    void Load(const TiXmlElement* element);
    // The first cursor of that name in the active set (software while custom, else system).
    TGameCursor* Find(const std::string& name) const;
    // Makes the named cursor current and activates it; a name the set lacks changes nothing.
    void Select(const std::string& name);
    // The active set's "default" becomes current and starts again, even when it already is.
    void SetDefault();
    // Switches between the software (true) and the system set, showing the system
    // pointer only for the latter, and keeps the current cursor's name.
    void SetCustom(bool custom);
    bool IsCustom() const { return mCustom; }
    void Clear();

    bool HasCurrent() const { return mCurrent != nullptr; }
    TGameCursor* GetCurrent() const { return mCurrent; }
    void UpdateCurrent(float dt);
    // The current cursor at the last pointer position.
    void DrawCurrent();
    const std::vector<TGameCursor*>& Cursors() const { return mCursors; }

    // Canvas pixels, written by the input dispatch.
    int mX = 0;
    int mY = 0;
    // Cleared when the pointer leaves the window: nothing is animated or drawn then.
    bool mPointerInside = true;

private:
    std::vector<TGameCursor*> mCursors;
    TGameCursor* mCurrent = nullptr;
    bool mCustom = true;
};

TGameCursors* GetGameCursors();
// The set when it exists, without creating it.
TGameCursors* FindGameCursors();
void DestroyGameCursors();
// Reads the cursors of the file, loads their images and makes "default" current.
void LoadCursors(const std::string& path);
