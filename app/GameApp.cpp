#include "app/GameApp.h"
int WinMain(void*, void*, const char*, int) { return 0; }
