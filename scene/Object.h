// The scene-object base: everything placed in a room or game space derives from it.
#pragma once

class TObject {
public:
    virtual ~TObject() = default;
};
