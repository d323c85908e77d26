// The screen fader and the shadows: full-canvas darkening layers. The fader tells its
// listener (the window manager) when the canvas is covered and when it is clear again.
#pragma once

class TFader;

class TFaderListener {
public:
    virtual void OnFaderStart(TFader* fader) {}
    virtual void OnFaderMiddle(TFader* fader) {}
    virtual void OnFaderEnd(TFader* fader) {}

protected:
    ~TFaderListener() = default;
};

// The fader interface; every operation is empty here.
class TFader {
public:
    virtual ~TFader() = default;
    virtual void Update(float dt) {}
    virtual void Draw() {}
    virtual void Start() {}
    // Loads the image again after the graphics were released.
    virtual void Reload() {}
    void SetListener(TFaderListener* listener) { mListener = listener; }
    TFaderListener* GetListener() const { return mListener; }

protected:
    TFaderListener* mListener = nullptr;
};

class TFaderShadow : public TFader {
public:
    void Start() override;
    void Update(float dt) override;

protected:
    bool mRunning = false;
};
