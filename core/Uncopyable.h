// The engine's non-copyable mix-in: a class that owns a handle to an outside resource
// (an SDL texture, an OpenAL source) derives from it so that no copy can free it twice.
#pragma once

class TUncopyable {
protected:
    TUncopyable() = default;
    ~TUncopyable() = default;

public:
    TUncopyable(const TUncopyable&) = delete;
    TUncopyable& operator=(const TUncopyable&) = delete;
};
