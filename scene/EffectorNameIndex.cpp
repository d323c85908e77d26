/*
 * Files list positions under the string each pointer holds; a renamed entry lingers in its old
 * list until a look-up compares it with its current string and drops it.
 */
#include "scene/EffectorNameIndex.h"

#include <algorithm>

TEffectorNameIndex::TEffectorNameIndex(const std::vector<std::string*>& refs) : mRefs(refs) {
    for (size_t entry = 0; entry < refs.size(); ++entry) {
        if (!refs[entry]) continue;
        mByName[*refs[entry]].mList.push_back(entry);
        ++mWork;
    }
}

const std::vector<size_t>& TEffectorNameIndex::EntriesNamed(const std::string& name) {
    static const std::vector<size_t> kNone;
    const auto found = mByName.find(name);
    if (found == mByName.end()) return kNone;
    std::vector<size_t>& list = found->second.mList;
    // Entries renamed since the list was last asked for leave it now, each once.
    size_t kept = 0;
    for (size_t entry : list) {
        ++mWork;
        // kept never passes the read position, so compacting in place overwrites only slots
        // already read.
        if (*mRefs[entry] == name) list[kept++] = entry;
    }
    list.resize(kept);
    if (!found->second.mSorted) {
        std::sort(list.begin(), list.end());
        found->second.mSorted = true;
    }
    return list;
}

void TEffectorNameIndex::Rename(size_t entry, const std::string& name) {
    *mRefs[entry] = name;
    Entries& entries = mByName[name];
    // A list 2, 5 that gains 3 becomes 2, 5, 3 and is sorted at the next look-up.
    if (!entries.mList.empty() && entries.mList.back() > entry) entries.mSorted = false;
    entries.mList.push_back(entry);
    ++mWork;
}
