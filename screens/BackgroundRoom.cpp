#include "screens/BackgroundRoom.h"

void TBackgroundRoom::Load(const std::string&) {}
void TBackgroundRoom::Show() {}
void TBackgroundRoom::Update(float) {}
void TBackgroundRoom::Draw() {}
