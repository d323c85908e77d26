// The cursor set: the named cursors of "cursors.xml", the current one, and where the
// pointer is. The frame loop updates and draws the current cursor.
#pragma once

#include <string>

class TGameCursors {
public:
    void SetCustom(bool custom) { mCustom = custom; }
    bool IsCustom() const { return mCustom; }
    // Whether a current cursor exists, its animation step and its drawing at (mX, mY).
    bool HasCurrent() const { return false; }
    void UpdateCurrent(float dt) {}
    void DrawCurrent() {}
    // Makes the named cursor of the active set current; the default cursor again.
    void Select(const std::string& name) {}
    void SetDefault() {}

    bool mPointerInside = false;
    int mX = 0;
    int mY = 0;

private:
    bool mCustom = true;
};

TGameCursors* GetGameCursors();
// The set when it exists, without creating it.
TGameCursors* FindGameCursors();
void DestroyGameCursors();
void LoadCursors(const std::string& path);
