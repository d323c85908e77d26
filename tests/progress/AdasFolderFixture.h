// Ada's folder (fixtures/profile-two-changed-bytes): the shipped stage and reward lists read,
// the game's profile installed, a listener of damaged files in place, and her profile's bytes
// as the game saved them (mOriginal, 439 bytes). Each test of her folder derives from it with
// the listener it needs.
#pragma once

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "ProfileBytes.h"
#include "ShippedListsFixture.h"
#include "TestSupport.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "progress/UserInfo.h"

namespace testsupport {

// What the player is told of a profile read back, mended or started afresh, one line each;
// a test's listener adds the other notices it looks at.
struct ToldProfileLines : TDamagedFileListener {
    void OnDamagedProfile(const std::string& player, const std::string& keptPath) override {
        told.push_back("afresh " + player + " " + keptPath);
    }
    void OnMendedProfile(const std::string& player, const std::string& keptPath, bool saved) override {
        told.push_back("mended " + player + " " + keptPath + (saved ? "" : " not saved"));
    }
    void OnRestoredProfile(const std::string& player, const std::string& keptPath, bool saved,
                           bool earlierSave) override {
        told.push_back((earlierSave ? "from a copy maybe earlier " : "from the copy ") + player + " " + keptPath +
                       (saved ? "" : " not saved"));
    }
    void OnReadBackProfile(const std::string& player, const std::string& keptPath, bool fromCopy) override {
        told.push_back((fromCopy ? "read back from the copy " : "read back ") + player + " " + keptPath);
    }
    std::vector<std::string> told;
};

template <class Listener>
class AdasFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseGameIdentity();
        EmptyUserFolder();
        TiXmlDocument rewards;
        ASSERT_NO_FATAL_FAILURE(ReadShippedLists(rewards));
        InstallProfileProvider();
        ResetDamagedFiles();
        SetDamagedFileListener(&mListener);
        mOriginal = profilebytes::Fixture("user1-original");
        ASSERT_EQ(mOriginal.size(), 439u);
    }
    void TearDown() override {
        InjectLinkFailure(UserFolder(), 0);
        SetDamagedFileListener(nullptr);
        SetProfileProvider(nullptr);
        ResetDamagedFiles();
        gStageCatalog.Clear();
        DeleteRewards();
        gRewardConnector.ResetAll();
    }
    static std::string UserFile(const std::string& name) { return UserFolder() + "/" + name; }

    Listener mListener;
    std::string mOriginal;
};

}  // namespace testsupport
