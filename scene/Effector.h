// Effectors: small behaviours attached to scene objects.
#pragma once

class TEffector {
public:
    virtual ~TEffector() = default;
};
