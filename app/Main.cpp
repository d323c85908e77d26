// The game executable: a thin entry point over the engine library.
#include "app/GameApp.h"

int main(int argc, char** argv) { return WinMain(nullptr, nullptr, nullptr, 0); }
