#include "graphics/FaderShadow.h"

void TFaderShadow::Start() { mRunning = true; }

void TFaderShadow::Update(float) {
    if (!mRunning) return;
    mRunning = false;
    if (mListener) {
        mListener->OnFaderMiddle();
        mListener->OnFaderEnd();
    }
}
