// The push-messaging client on a desktop. Topic subscriptions are kept in a
// file in the persistent folder ("topics", one name a line); messages come
// from the driver (Push) or as JSON files dropped into the inbox folder,
// which are consumed in name order. The token is made up here, lives for
// the run and is never written anywhere. The topics file is written off the
// caller's thread, the latest set last, and so are the removals of the
// inbox's files (a message read is deleted, a refused file renamed aside).
// The inbox is listed only when the kernel reports a file closed after writing
// or moved into it (and at the first poll): an idle frame does not touch the
// disk, and a file still being written is not read half-way.
#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/BackgroundWriter.h"
#include "platform/Messaging.h"

namespace halden::platform {

class Storage;

class DesktopMessaging : public Messaging {
  public:
    static constexpr const char* kTopicsFileName = "topics";
    static constexpr const char* kInboxFolderName = "inbox";

    // Reads the stored subscriptions and makes the inbox folder.
    explicit DesktopMessaging(Storage& storage);
    ~DesktopMessaging() override;
    DesktopMessaging(const DesktopMessaging&) = delete;
    DesktopMessaging& operator=(const DesktopMessaging&) = delete;

    void Subscribe(const std::string& topic) override;
    void Unsubscribe(const std::string& topic) override;
    std::shared_ptr<const PlatformTask> DeleteToken() override;
    std::shared_ptr<const PlatformTask> GetToken() override;
    ObserverList<const std::string&>& TokenReceived() override { return tokenObservers_; }
    ObserverList<const PushMessage&>& MessageReceived() override { return messageObservers_; }
    void Poll() override;
    // Returns once the topics set so far are in the file and the inbox's
    // files read so far are gone from it.
    void Flush();

    // False for a text that is not a push message.
    bool Push(std::string_view json);

    const std::set<std::string>& SubscribedTopics() const { return topics_; }
    // The topics file's text and back; lines that are no valid topic name
    // are left out.
    static std::set<std::string> ReadTopics(std::string_view text);
    static std::string WriteTopics(const std::set<std::string>& topics);
    std::filesystem::path InboxFolder() const { return inbox_; }
    // Every subscribe and unsubscribe asked for (the driver prints them).
    ObserverList<TopicAction, const std::string&>& TopicRequests() { return topicObservers_; }

  private:
    void ChangeTopic(TopicAction action, const std::string& topic);
    void LoadTopics();
    void SaveTopics();
    void ReadInbox();
    // True when the inbox may hold files not read yet; drains the watch.
    bool InboxChanged();
    bool IsLeaving(const std::filesystem::path& file);
    void Remove(const std::filesystem::path& file, bool taken);
    void FinishTokenWork();
    void Deliver();

    Storage& storage_;
    std::filesystem::path topicsFile_;
    std::filesystem::path inbox_;
    std::set<std::string> topics_;
    std::string token_;
    bool tokenAnnounced_ = false;
    std::shared_ptr<PlatformTask> deletion_;
    std::shared_ptr<PlatformTask> renewal_;
    std::deque<PushMessage> messages_;
    int inboxWatch_ = -1;  // the kernel's watch of the inbox; -1: listed every poll
    bool inboxListed_ = false;
    ObserverList<const std::string&> tokenObservers_;
    ObserverList<const PushMessage&> messageObservers_;
    ObserverList<TopicAction, const std::string&> topicObservers_;
    // Inbox files read and not yet removed by the writer: a poll passes
    // over them, so no message is delivered twice.
    std::mutex leavingMutex_;
    std::set<std::filesystem::path> leaving_;
    // Last, so it stops first, with the work still waiting done.
    BackgroundWriter writer_{storage_};
};

}  // namespace halden::platform
