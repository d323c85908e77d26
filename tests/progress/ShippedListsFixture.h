// The stage list and the reward list this build ships, read from its assets as the game
// reads them, into the global catalogue and reward list.
#pragma once

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "TestSupport.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"

namespace testsupport {

// Clears the catalogue, the rewards and the reward counters, then reads the shipped lists;
// `rewards` keeps the reward file for a caller that walks it. Call with ASSERT_NO_FATAL_FAILURE.
inline void ReadShippedLists(TiXmlDocument& rewards) {
    gStageCatalog.Clear();
    DeleteRewards();
    gRewardConnector.ResetAll();
    TiXmlDocument stages;
    ASSERT_TRUE(stages.LoadFile((BuildDir() + "/assets/stages.xml").c_str()));
    ASSERT_TRUE(rewards.LoadFile((BuildDir() + "/assets/rewards.xml").c_str()));
    ParseStagesElement(stages.RootElement()->FirstChildElement("stages"));
    ReadRewardList(rewards.RootElement());
}

}  // namespace testsupport
