#pragma once
int WinMain(void* instance, void* prevInstance, const char* cmdLine, int showMode);
