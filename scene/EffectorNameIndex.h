// The effector names a space's loaded objects carry (the strings its list of effector
// references points at), each filed with the list entries that hold it, in load order. An
// `effector` element finds the objects that name it in one look-up instead of a pass over
// every object, so a room of many objects and many effectors loads in linear time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TEffectorNameIndex {
public:
    // Files every entry of refs (null entries name nothing). refs must outlive the index,
    // and its strings change only through Rename while the index is in use.
    explicit TEffectorNameIndex(const std::vector<std::string*>& refs);

    // The entries (indices into refs) whose string is name, in load order. The list stays
    // valid until the next call.
    const std::vector<size_t>& EntriesNamed(const std::string& name);
    // Gives entry a new name, which it no longer held, and files it there; the entry is
    // dropped from its old name's list when that list is next asked for.
    void Rename(size_t entry, const std::string& name);

    // Entries filed, renamed and handed out so far: the index's work, which grows with the
    // objects and their renames and never with their product.
    uint64_t GetWork() const { return mWork; }

private:
    struct Entries {
        std::vector<size_t> mList;
        bool mSorted = true;  // in load order; an entry renamed here may arrive out of it
    };

    const std::vector<std::string*>& mRefs;
    std::unordered_map<std::string, Entries> mByName;
    uint64_t mWork = 0;
};
