#include "graphics/FaderShadow.h"

void TFaderShadow::Start() {
    mRunning = true;
    if (mListener) mListener->OnFaderStart(this);
}

void TFaderShadow::Update(float) {
    if (!mRunning) return;
    mRunning = false;
    if (mListener) {
        mListener->OnFaderMiddle(this);
        mListener->OnFaderEnd(this);
    }
}
