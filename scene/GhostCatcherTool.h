// The ghost catcher: the one tool kind that rooms and objects tell apart (kind 3). Its own
// description keys and capture effects are not part of this game yet; it loads as a tool.
#pragma once

#include "scene/Tool.h"

class TGhostCatcherTool : public TTool {
public:
    int GetType() const override { return kGhostCatcherTool; }
};
