// The screen fader: darkens the canvas, reports its middle (when the screen is covered)
// and its end to its listener.
#pragma once

class TFaderListener {
public:
    virtual ~TFaderListener() = default;
    virtual void OnFaderMiddle() {}
    virtual void OnFaderEnd() {}
};

class TFaderShadow {
public:
    virtual ~TFaderShadow() = default;
    void SetListener(TFaderListener* listener) { mListener = listener; }
    virtual void Start();
    virtual void Update(float dt);
    virtual void Draw() {}

protected:
    TFaderListener* mListener = nullptr;
    bool mRunning = false;
};
