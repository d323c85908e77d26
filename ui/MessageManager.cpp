#include "ui/MessageManager.h"

static TMyMessageManager* gMessageManager = nullptr;

TMyMessageManager* GetMessageManager() {
    if (!gMessageManager) gMessageManager = new TMyMessageManager();
    return gMessageManager;
}

TMyMessageManager* FindMessageManager() { return gMessageManager; }

void DestroyMessageManager() {
    delete gMessageManager;
    gMessageManager = nullptr;
}
