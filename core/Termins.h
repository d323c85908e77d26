// The table of localised texts, looked up by lower-case key; a missing key shows itself.
#pragma once

#include <map>
#include <string>

class TTermins {
public:
    bool LoadXml(const std::string& path);
    // The term of the key, or the key itself when there is none.
    std::string GetTerm(const std::string& key) const;

private:
    std::map<std::string, std::string> mTerms;
};

TTermins* GetTermins();
void DestroyTermins();
