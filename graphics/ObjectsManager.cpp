#include "graphics/ObjectsManager.h"

#include <algorithm>

#include "graphics/DrawObject.h"

ObjectsManager::~ObjectsManager() {
    if (mOwns) Clear();
}

void ObjectsManager::Add(DrawObject* object) {
    mObjects.push_back(object);
    if (mListener) mListener->OnObjectAdded(object);
}

void ObjectsManager::Update(float dt) {
    // Walk by index: objects added meanwhile (by an update or a listener) land at the end
    // and are reached in this same walk.
    for (size_t i = 0; i < mObjects.size();) {
        DrawObject* object = mObjects[i];
        object->Update(dt);
        // An update may have taken entries out; look again at whatever now sits here.
        if (i >= mObjects.size() || mObjects[i] != object) continue;
        if (!mOwns || !object->IsFinished()) {
            ++i;
            continue;
        }
        // The entry leaves before the listener hears of it, so a listener that touches the
        // queue (Remove, Clear) cannot delete the object a second time.
        mObjects.erase(mObjects.begin() + static_cast<std::ptrdiff_t>(i));
        if (mListener) mListener->OnObjectRemoved(object);
        delete object;
        if (mObjects.empty() && mListener) mListener->OnObjectsEmpty();
    }
}

void ObjectsManager::Draw() {
    for (size_t i = 0; i < mObjects.size(); ++i) mObjects[i]->Draw(1.0f);
}

bool ObjectsManager::Remove(DrawObject* object) {
    auto it = std::find(mObjects.begin(), mObjects.end(), object);
    if (it == mObjects.end()) return false;
    mObjects.erase(it);
    if (mListener) {
        mListener->OnObjectRemoved(object);
        if (mObjects.empty()) mListener->OnObjectsEmpty();
    }
    return true;
}

void ObjectsManager::Clear() {
    // Swap out first: a destructor that reaches back into the queue finds it empty.
    std::vector<DrawObject*> objects;
    objects.swap(mObjects);
    for (DrawObject* object : objects) delete object;
}

DrawObject* ObjectsManager::FindByName(const std::string& name) const {
    for (DrawObject* object : mObjects)
        if (object->GetName() == name) return object;
    return nullptr;
}
