// The effect queue: an ordered list of drawables updated and drawn every frame. An owning
// queue deletes each object as soon as it reports itself finished; a listener hears of
// additions, removals and the queue running empty.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class DrawObject;

class ObjectsManagerListener {
public:
    virtual ~ObjectsManagerListener() = default;
    virtual void OnObjectAdded(DrawObject* object) {}
    // The object is leaving the queue; it is still alive during the call.
    virtual void OnObjectRemoved(DrawObject* object) {}
    // The last object has left.
    virtual void OnObjectsEmpty() {}
};

class ObjectsManager {
public:
    explicit ObjectsManager(bool owns = true, ObjectsManagerListener* listener = nullptr)
        : mOwns(owns), mListener(listener) {}
    ~ObjectsManager();
    ObjectsManager(const ObjectsManager&) = delete;
    ObjectsManager& operator=(const ObjectsManager&) = delete;

    void Add(DrawObject* object);
    // Insertion order is update and draw order.
    void Update(float dt);
    void Draw();
    // Hands the object back to the caller without deleting it; false when not queued.
    bool Remove(DrawObject* object);
    // Deletes every object; no listener calls.
    void Clear();
    // The first object with exactly that name, or null.
    DrawObject* FindByName(const std::string& name) const;

    size_t GetCount() const { return mObjects.size(); }
    bool IsEmpty() const { return mObjects.empty(); }
    DrawObject* GetAt(size_t i) const { return i < mObjects.size() ? mObjects[i] : nullptr; }
    void SetOwns(bool owns) { mOwns = owns; }
    bool Owns() const { return mOwns; }
    void SetListener(ObjectsManagerListener* listener) { mListener = listener; }

private:
    std::vector<DrawObject*> mObjects;
    bool mOwns;
    ObjectsManagerListener* mListener;
};
