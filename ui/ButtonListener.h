// What a button's owner hears from it; every operation has an empty default.
#pragma once

class TMyButton;

class TMyButtonListener {
public:
    virtual ~TMyButtonListener() = default;
    virtual void OnButtonClick(TMyButton* button) {}
};
