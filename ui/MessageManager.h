// The message hub: named messages posted by one part of the game reach every listener
// subscribed to that name, one frame later (the frame loop dispatches once per frame,
// never inside the poster's call). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "OrvaneCommon/SharedPtr.h"

class TMyMessage {
public:
    explicit TMyMessage(std::string name) : mName(std::move(name)) {}
    virtual ~TMyMessage() = default;
    std::string GetName() const { return mName; }

private:
    std::string mName;
};

class TMyMessageListener;

class TMyMessageChannel {
public:
    explicit TMyMessageChannel(std::string name) : mName(std::move(name)) {}
    std::string GetName() const { return mName; }
    // Serves the listeners as they were when delivery began, in subscription order.
    void Deliver(SharedPtr<TMyMessage> message);

    std::string mName;
    // Not owned, no duplicates.
    std::vector<TMyMessageListener*> mListeners;
};

class TMyMessageListener {
public:
    TMyMessageListener() = default;
    TMyMessageListener(const TMyMessageListener&) = delete;
    TMyMessageListener& operator=(const TMyMessageListener&) = delete;
    // Leaves every channel, so a listener never outlives its subscriptions.
    virtual ~TMyMessageListener();
    virtual void OnMessage(SharedPtr<TMyMessage> message) {}
    // A name for diagnostics.
    virtual std::string GetListenerName() const { return "unknown"; }
};

class TMyMessageManager {
public:
    TMyMessageManager() = default;
    TMyMessageManager(const TMyMessageManager&) = delete;
    TMyMessageManager& operator=(const TMyMessageManager&) = delete;
    ~TMyMessageManager() { Clear(); }

    // Queues a new message of that name; false when the name is empty or already pending.
    bool Post(const std::string& name);
    bool Enqueue(SharedPtr<TMyMessage> message);
    // Delivers what was pending, newest first; messages posted meanwhile wait a frame.
    void Dispatch();
    bool Subscribe(TMyMessageListener* listener, const std::string& name);
    void Unsubscribe(TMyMessageListener* listener);
    SharedPtr<TMyMessageChannel> FindChannel(const std::string& name) const;
    void Clear();

    const std::vector<SharedPtr<TMyMessageChannel>>& Channels() const { return mChannels; }
    const std::vector<SharedPtr<TMyMessage>>& Pending() const { return mPending; }

private:
    std::vector<SharedPtr<TMyMessageChannel>> mChannels;
    std::vector<SharedPtr<TMyMessage>> mPending;
};

// The hub, created empty on first use.
TMyMessageManager* GetMessageManager();
// The hub when it exists, without creating it.
TMyMessageManager* FindMessageManager();
void DestroyMessageManager();
