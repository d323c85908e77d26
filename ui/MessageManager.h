// The message hub: named messages delivered to their subscribers once a frame.
#pragma once

class TMyMessageManager {
public:
    void Clear() {}
    void Dispatch() {}
};

TMyMessageManager* GetMessageManager();
// The hub when it exists, without creating it.
TMyMessageManager* FindMessageManager();
void DestroyMessageManager();
