// The push-messaging client on a desktop.
#include "platform/DesktopMessaging.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <random>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "platform/PrivateFolder.h"
#include "platform/PushMessageReader.h"
#include "platform/Storage.h"

namespace halden::platform {

namespace fs = std::filesystem;

namespace {

// Keeps the topic set, a token and a queue of messages, and hands the token and the messages to
// observers from Poll. Inbox files pass from ReadInbox through Push into messages_, and Deliver
// empties that queue once somebody listens. Token requests only leave a task behind, which the
// next Poll completes. Disk changes run as jobs on the writer, and leaving_, guarded by its mutex,
// tells ReadInbox which files those jobs still have to remove.
constexpr std::size_t kMaxTopicsFileBytes = 64 * 1024;
constexpr auto kPrivateFile = fs::perms::owner_read | fs::perms::owner_write;

// The messaging service's own rule for topic names; it also keeps the topics
// file one name a line.
bool IsValidTopic(const std::string& topic) {
    return !topic.empty() && topic.size() <= 900 &&
           std::all_of(topic.begin(), topic.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '%';
           });
}

std::string NewToken() {
    std::random_device random;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token(64, '0');
    for (char& c : token) {
        c = "0123456789abcdef"[digit(random)];
    }
    return token;
}

void Complete(std::shared_ptr<PlatformTask>& task) {
    task->Complete(PlatformTask::Status::RanToCompletion);
    task.reset();
}

}  // namespace

DesktopMessaging::DesktopMessaging(Storage& storage)
    : storage_(storage),
      topicsFile_(storage.PersistentDataPath() / kTopicsFileName),
      inbox_(storage.PersistentDataPath() / kInboxFolderName),
      token_(NewToken()) {
    PrivateFolder::Make(inbox_);
    LoadTopics();
    // Non-blocking, so that draining the watch in InboxChanged ends when no event is left instead
    // of holding up the frame.
    inboxWatch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inboxWatch_ >= 0 &&
        inotify_add_watch(inboxWatch_, inbox_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        close(inboxWatch_);
        inboxWatch_ = -1;
    }
    if (inboxWatch_ < 0) {
        engine::Log::Warning("The inbox folder cannot be watched; it is listed at every frame");
    }
}

DesktopMessaging::~DesktopMessaging() {
    if (inboxWatch_ >= 0) {
        close(inboxWatch_);
    }
}

void DesktopMessaging::Subscribe(const std::string& topic) {
    ChangeTopic(TopicAction::Subscribe, topic);
}

void DesktopMessaging::Unsubscribe(const std::string& topic) {
    ChangeTopic(TopicAction::Unsubscribe, topic);
}

void DesktopMessaging::ChangeTopic(TopicAction action, const std::string& topic) {
    if (!IsValidTopic(topic)) {
        engine::Log::Warning("The messaging service refuses the topic name \"" + topic + "\"");
        return;
    }
    const bool changed =
        action == TopicAction::Subscribe ? topics_.insert(topic).second : topics_.erase(topic) > 0;
    if (changed) {
        SaveTopics();
    }
    topicObservers_.Notify(action, topic);
}

std::set<std::string> DesktopMessaging::ReadTopics(std::string_view text) {
    std::set<std::string> topics;
    while (!text.empty()) {
        // Without a final newline find gives npos, and the minimum takes the rest as the line:
        // "a\nb" gives a, then b.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string line(text.substr(0, end));
        if (IsValidTopic(line)) {
            topics.insert(std::move(line));
        }
        // After an unterminated last line end + 1 is one past the text, and remove_prefix must not
        // go beyond its size.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return topics;
}

std::string DesktopMessaging::WriteTopics(const std::set<std::string>& topics) {
    std::string text;
    for (const std::string& topic : topics) {
        text += topic + '\n';
    }
    return text;
}

void DesktopMessaging::LoadTopics() {
    topics_ = ReadTopics(storage_.ReadFile(topicsFile_, kMaxTopicsFileBytes).value_or(""));
}

void DesktopMessaging::SaveTopics() {
    writer_.Write(topicsFile_, WriteTopics(topics_), kPrivateFile,
                  "The topic subscriptions could not be saved");
}

void DesktopMessaging::Flush() {
    writer_.Flush();
}

std::shared_ptr<const PlatformTask> DesktopMessaging::DeleteToken() {
    deletion_ = std::make_shared<PlatformTask>();
    return deletion_;
}

std::shared_ptr<const PlatformTask> DesktopMessaging::GetToken() {
    renewal_ = std::make_shared<PlatformTask>();
    return renewal_;
}

bool DesktopMessaging::Push(std::string_view json) {
    auto message = PushMessageReader::Read(json);
    if (message) {
        messages_.push_back(std::move(*message));
    }
    return message.has_value();
}

// Delivery comes last, so a message read or a token renewed in this poll can reach its observers
// in the same poll.
void DesktopMessaging::Poll() {
    ReadInbox();
    FinishTokenWork();
    Deliver();
}

bool DesktopMessaging::InboxChanged() {
    if (inboxWatch_ < 0) {
        return true;
    }
    // The events say only that something arrived; the listing finds what.
    bool changed = !inboxListed_;
    alignas(inotify_event) std::array<char, 4096> events;
    // Drained before the folder is listed: a file arriving during the listing leaves a new event
    // and is found at the next poll.
    while (read(inboxWatch_, events.data(), events.size()) > 0) {
        changed = true;
    }
    inboxListed_ = true;
    return changed;
}

void DesktopMessaging::ReadInbox() {
    if (!InboxChanged()) {
        return;
    }
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(inbox_, error)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // The directory iterator promises no order; sorting puts 01.json before 02.json.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        if (IsLeaving(file)) {
            continue;
        }
        const auto text = storage_.ReadFile(file, PushMessageReader::kMaxBytes);
        const bool taken = text && Push(*text);
        if (!taken) {
            engine::Log::Warning("The inbox file " + file.filename().string() +
                                 " is not a push message; it is set aside");
        }
        Remove(file, taken);
    }
}

bool DesktopMessaging::IsLeaving(const fs::path& file) {
    std::lock_guard lock(leavingMutex_);
    return leaving_.contains(file);
}

void DesktopMessaging::Remove(const fs::path& file, bool taken) {
    {
        std::lock_guard lock(leavingMutex_);
        // Entered before the job is queued; otherwise a quick writer could erase the name first
        // and leave it here for good, and later files of that name would be passed over.
        leaving_.insert(file);
    }
    writer_.Queue(file, [this, file, taken] {
        if (taken) {
            storage_.DeleteFile(file);
        } else {
            // a.json becomes a.json.rejected, whose extension is no longer .json, so later
            // listings skip it.
            storage_.MoveFile(file, fs::path(file) += ".rejected", kPrivateFile);
        }
        // The name is released only after the disk work, and the mutex is not held during that
        // work, so IsLeaving does not wait for the disk.
        std::lock_guard lock(leavingMutex_);
        leaving_.erase(file);
    });
}

void DesktopMessaging::FinishTokenWork() {
    // Deletion goes before renewal: when both are asked for between two polls, the old token is
    // cleared and a new one drawn. The other way round would end with no token.
    if (deletion_) {
        token_.clear();
        Complete(deletion_);
    }
    if (renewal_) {
        if (token_.empty()) {
            token_ = NewToken();
            tokenAnnounced_ = false;
        }
        Complete(renewal_);
    }
}

void DesktopMessaging::Deliver() {
    if (!token_.empty() && !tokenAnnounced_ && !tokenObservers_.Empty()) {
        // Set before Notify, so an observer that calls Poll does not set off a second
        // announcement.
        tokenAnnounced_ = true;
        tokenObservers_.Notify(token_);
    }
    while (!messages_.empty() && !messageObservers_.Empty()) {
        // Taken off the queue before Notify, so an observer may push another message or poll again
        // without this one being delivered twice.
        const PushMessage message = std::move(messages_.front());
        messages_.pop_front();
        messageObservers_.Notify(message);
    }
}

}  // namespace halden::platform
