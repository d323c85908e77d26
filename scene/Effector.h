// Effectors: behaviours that animate a scene object along key tracks. Owned by their game
// space and bound to the objects that name them.
#pragma once

#include <string>

class DrawObject;

class TEffector {
public:
    virtual ~TEffector() = default;

    virtual void Start() {}
    virtual void Stop() {}
    virtual bool Update(float dt) { return false; }
    virtual void SetTarget(DrawObject* target) { mTarget = target; }

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    DrawObject* GetTarget() const { return mTarget; }

protected:
    std::string mName;
    DrawObject* mTarget = nullptr;
};
