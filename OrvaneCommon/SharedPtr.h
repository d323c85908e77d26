// OrvaneCommon/ (bottom floor): small shared utilities that every folder may use. It uses
// only the standard library and knows nothing of the engine or the game.
//
// Reference-counted pointer whose counts live in one registry per pointee type (mAllPtrs),
// keyed by address: a new SharedPtr made from a plain pointer of an object that is already
// shared joins its count. Main thread only: the registries have no lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

// A release that the registry cannot match is a programming error: report it the way a
// failed assertion does and end the process. The report names the check by its fixed line
// number (102 for an unknown address, 103 for a count not above 0), whatever line of this
// file holds it, so that reports stay comparable.
#define SHARED_PTR_CHECK(cond, line)                                                                      \
    do {                                                                                                  \
        if (!(cond)) {                                                                                    \
            std::fprintf(stderr, "%s:%d: Assertion `%s' failed.\n", "OrvaneCommon/SharedPtr", line, #cond); \
            std::fflush(stderr);                                                                          \
            std::abort();                                                                                 \
        }                                                                                                 \
    } while (0)

template <typename T>
class SharedPtr {
public:
    SharedPtr() = default;
    SharedPtr(T* p) : mPtr(p) {  // NOLINT: made from plain pointers on purpose
        if (mPtr) AddRef(mPtr);
    }
    SharedPtr(const SharedPtr& other) : mPtr(other.mPtr) {
        if (mPtr) AddRef(mPtr);
    }
    ~SharedPtr() {
        if (mPtr) Release(mPtr);
    }

    SharedPtr& operator=(const SharedPtr& other) { return Assign(other.mPtr); }
    SharedPtr& operator=(T* p) { return Assign(p); }

    void Reset() {
        T* old = mPtr;
        mPtr = nullptr;
        if (old) Release(old);
    }

    T* Get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    bool IsNull() const { return mPtr == nullptr; }

    bool operator==(const SharedPtr& other) const { return mPtr == other.mPtr; }
    bool operator!=(const SharedPtr& other) const { return mPtr != other.mPtr; }
    bool operator==(const T* p) const { return mPtr == p; }
    bool operator!=(const T* p) const { return mPtr != p; }
    bool operator<(const SharedPtr& other) const { return mPtr < other.mPtr; }

    static void AddRef(T* p) { ++mAllPtrs[p]; }

    static void Release(T* p) {
        auto it = mAllPtrs.find(p);
        SHARED_PTR_CHECK(it != mAllPtrs.end(), 102);
        SHARED_PTR_CHECK(it->second > 0, 103);
        if (--it->second == 0) {
            mAllPtrs.erase(it);
            delete p;
        }
    }

    // The number of holders of p (0 when it is not shared).
    static int32_t CountOf(const T* p) {
        auto it = mAllPtrs.find(const_cast<T*>(p));
        return it == mAllPtrs.end() ? 0 : it->second;
    }

    // Address -> number of SharedPtr holders, for every live pointee of type T.
    static inline std::map<T*, int32_t> mAllPtrs;

private:
    // The new pointee is counted before the old one is released, so that replacing an
    // object by itself never deletes it.
    SharedPtr& Assign(T* p) {
        if (p == mPtr) return *this;
        if (p) AddRef(p);
        T* old = mPtr;
        mPtr = p;
        if (old) Release(old);
        return *this;
    }

    T* mPtr = nullptr;
};
