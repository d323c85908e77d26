// The player's profile: progress, options and volumes.
#pragma once

#include <string>

class TBaseUserInfo {
public:
    virtual ~TBaseUserInfo() = default;
    virtual bool Load(const std::string& path) { return false; }
    virtual bool Save(const std::string& path) { return false; }
    virtual void Reset() {}
};

class TUserInfo : public TBaseUserInfo {};

TUserInfo* GetUserInfo();
