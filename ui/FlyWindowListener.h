// What a fly window's owner hears from it; every operation has an empty default.
#pragma once

class TFlyWindowListener {
public:
    virtual ~TFlyWindowListener() = default;
};
