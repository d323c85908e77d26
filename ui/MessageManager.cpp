/*
 * Queues named messages and hands them to the listeners subscribed to each name. Enqueue fills the
 * queue, Dispatch empties it and looks up a channel by name, and the channel calls OnMessage on
 * its listeners. Subscribe makes a channel together with its first listener, and Unsubscribe drops
 * it with its last. The hub and the record of listeners deleted during a delivery are globals
 * without locks, and listener destructors reach them too.
 */
#include "ui/MessageManager.h"

#include <algorithm>

#include "core/Log.h"

namespace {

TMyMessageManager* gMessageManager = nullptr;

// Listeners deleted while a delivery runs. The delivery works on a copy of the listener
// list, so without this a listener deleted by an earlier one's OnMessage would still be
// called through its dangling pointer.
int gDeliveryDepth = 0;
std::vector<const TMyMessageListener*> gGoneDuringDelivery;

bool GoneDuringDelivery(const TMyMessageListener* listener) {
    return std::find(gGoneDuringDelivery.begin(), gGoneDuringDelivery.end(), listener) !=
           gGoneDuringDelivery.end();
}

}  // namespace

TMyMessageManager* GetMessageManager() {
    if (!gMessageManager) gMessageManager = new TMyMessageManager();
    return gMessageManager;
}

TMyMessageManager* FindMessageManager() { return gMessageManager; }

void DestroyMessageManager() {
    delete gMessageManager;
    // Listeners destroyed after the hub find null here and skip Unsubscribe.
    gMessageManager = nullptr;
}

TMyMessageListener::~TMyMessageListener() {
    if (gDeliveryDepth > 0) gGoneDuringDelivery.push_back(this);
    // Looks the hub up without creating it, so a late destructor does not bring a new one to life.
    if (TMyMessageManager* hub = FindMessageManager()) hub->Unsubscribe(this);
}

void TMyMessageChannel::Deliver(SharedPtr<TMyMessage> message) {
    // OnMessage may subscribe or unsubscribe, which changes mListeners; the copy keeps this loop's
    // iterators valid.
    const std::vector<TMyMessageListener*> listeners = mListeners;
    ++gDeliveryDepth;
    for (TMyMessageListener* listener : listeners) {
        if (GoneDuringDelivery(listener)) continue;
        listener->GetListenerName();
        listener->OnMessage(message);
    }
    // An OnMessage that dispatches again nests deliveries. The outer copies may still hold deleted
    // pointers, so the record lasts until the outermost ends.
    if (--gDeliveryDepth == 0) gGoneDuringDelivery.clear();
}

bool TMyMessageManager::Post(const std::string& name) { return Enqueue(SharedPtr<TMyMessage>(new TMyMessage(name))); }

bool TMyMessageManager::Enqueue(SharedPtr<TMyMessage> message) {
    if (!message || message->GetName().empty()) return false;
    const std::string name = message->GetName();
    for (const SharedPtr<TMyMessage>& pending : mPending)
        if (pending->GetName() == name) return false;
    mPending.push_back(message);
    return true;
}

void TMyMessageManager::Dispatch() {
    if (mPending.empty()) return;
    std::vector<SharedPtr<TMyMessage>> taken;
    // Emptying mPending first lets OnMessage post the same name again without it counting as a
    // duplicate.
    taken.swap(mPending);
    for (size_t i = taken.size(); i-- > 0;) {
        const std::string name = taken[i]->GetName();
        DebugLog("SENDING MESSAGE: %s", name.c_str());
        // The shared pointer keeps the channel alive if its last listener unsubscribes during
        // Deliver.
        if (SharedPtr<TMyMessageChannel> channel = FindChannel(name)) channel->Deliver(taken[i]);
    }
}

bool TMyMessageManager::Subscribe(TMyMessageListener* listener, const std::string& name) {
    if (name.empty()) return false;
    if (SharedPtr<TMyMessageChannel> channel = FindChannel(name)) {
        std::vector<TMyMessageListener*>& list = channel->mListeners;
        if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
        return true;
    }
    SharedPtr<TMyMessageChannel> channel(new TMyMessageChannel(name));
    channel->mListeners.push_back(listener);
    mChannels.push_back(channel);
    return true;
}

void TMyMessageManager::Unsubscribe(TMyMessageListener* listener) {
    for (size_t i = 0; i < mChannels.size();) {
        std::vector<TMyMessageListener*>& list = mChannels[i]->mListeners;
        auto it = std::find(list.begin(), list.end(), listener);
        if (it != list.end()) list.erase(it);
        // Erasing moves the next channel into slot i, so i advances only when nothing was erased.
        if (list.empty())
            mChannels.erase(mChannels.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

SharedPtr<TMyMessageChannel> TMyMessageManager::FindChannel(const std::string& name) const {
    for (const SharedPtr<TMyMessageChannel>& channel : mChannels)
        if (channel->GetName() == name) return channel;
    return SharedPtr<TMyMessageChannel>();
}

void TMyMessageManager::Clear() {
    mPending.clear();
    mChannels.clear();
}
