#include "core/Termins.h"

static TTermins* gTermins = nullptr;

TTermins* GetTermins() {
    if (!gTermins) gTermins = new TTermins();
    return gTermins;
}

void DestroyTermins() {
    delete gTermins;
    gTermins = nullptr;
}

bool TTermins::LoadXml(const std::string&) { return false; }

std::string TTermins::GetTerm(const std::string& key) const {
    auto it = mTerms.find(key);
    return it == mTerms.end() ? key : it->second;
}
