// Counted handles: CountedPtr (a plain counted pointer), RefPtr (the strong handle) and
// WeakRefPtr (a view that does not keep the pointee alive). Textures and open files are
// shared through them; main thread only, so the counts are plain integers.
#pragma once

#include <cstdint>

template <typename T>
class CountedPtr {
public:
    CountedPtr() = default;
    explicit CountedPtr(T* p) { Reset(p); }
    CountedPtr(const CountedPtr& other) { *this = other; }
    ~CountedPtr() { Release(); }

    CountedPtr& operator=(const CountedPtr& other) {
        if (other.mPtr == mPtr) return *this;
        Release();
        mPtr = other.mPtr;
        if (!mPtr) return *this;
        if (other.mCount) {
            mCount = other.mCount;
            ++*mCount;
        } else {
            mCount = new int32_t(1);
        }
        return *this;
    }

    void Reset(T* p) {
        if (p == mPtr) return;
        Release();
        if (p) {
            mPtr = p;
            mCount = new int32_t(1);
        }
    }

    T* Get() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    T* operator->() const { return mPtr; }
    int32_t UseCount() const { return mCount ? *mCount : 0; }

private:
    void Release() {
        if (!mPtr) return;
        if (--*mCount == 0) {
            delete mCount;
            delete mPtr;
        }
        mPtr = nullptr;
        mCount = nullptr;
    }

    T* mPtr = nullptr;
    int32_t* mCount = nullptr;
};

template <typename T>
class WeakRefPtr;

// The cell's own value is the strong count; the CountedPtr's count is the number of
// handles (strong or weak) that still look at the cell.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* p) {
        if (p) {
            mPtr = p;
            mCell.Reset(new int32_t(1));
        }
    }
    RefPtr(const RefPtr& other) : mPtr(other.mPtr), mCell(other.mCell) {
        if (!mPtr) return;
        if (mCell.Get())
            ++*mCell;
        else
            mCell.Reset(new int32_t(1));
    }
    ~RefPtr() { Release(); }

    RefPtr& operator=(const RefPtr& other) {
        if (other.mPtr == mPtr) return *this;
        Release();
        mPtr = other.mPtr;
        mCell = other.mCell;
        if (mPtr) {
            if (mCell.Get())
                ++*mCell;
            else
                mCell.Reset(new int32_t(1));
        }
        return *this;
    }

    // Drops this handle's strong share; the pointee goes with the last one.
    void Release() {
        if (!mPtr) return;
        if (!mCell.Get() || --*mCell <= 0) {
            T* dying = mPtr;
            mPtr = nullptr;
            mCell = CountedPtr<int32_t>();
            delete dying;
            return;
        }
        mPtr = nullptr;
        mCell = CountedPtr<int32_t>();
    }

    void Reset() { *this = RefPtr(); }
    T* Get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    bool IsValid() const { return mPtr != nullptr; }
    explicit operator bool() const { return mPtr != nullptr; }
    int32_t StrongCount() const { return mCell.Get() ? *mCell : 0; }
    int32_t HolderCount() const { return mCell.UseCount(); }

private:
    friend class WeakRefPtr<T>;
    RefPtr(T* p, const CountedPtr<int32_t>& cell) : mPtr(p), mCell(cell) { ++*mCell; }

    T* mPtr = nullptr;
    CountedPtr<int32_t> mCell;
};

template <typename T>
class WeakRefPtr {
public:
    WeakRefPtr() = default;
    WeakRefPtr(const RefPtr<T>& strong) : mPtr(strong.mPtr), mCell(strong.mCell) {}

    // A strong handle to the pointee while any strong handle is alive, else empty.
    RefPtr<T> Lock() const {
        if (!mCell.Get() || *mCell == 0 || !mPtr) return RefPtr<T>();
        return RefPtr<T>(mPtr, mCell);
    }
    bool Expired() const { return !mCell.Get() || *mCell == 0; }
    int32_t HolderCount() const { return mCell.UseCount(); }

private:
    T* mPtr = nullptr;
    CountedPtr<int32_t> mCell;
};
