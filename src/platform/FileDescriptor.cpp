// Owns a POSIX file descriptor.
#include "platform/FileDescriptor.h"

#include <unistd.h>

#include <utility>

namespace halden::platform {

FileDescriptor::~FileDescriptor() {
    Close();
}

// The source is left with -1, so only one object ever closes the descriptor.
FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this check, assigning an object to itself would close its descriptor.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FileDescriptor::Close() {
    if (fd_ < 0) {
        return true;
    }
    // The field is cleared even if close fails, so the number, which may soon belong to another
    // file, is not closed twice.
    return ::close(std::exchange(fd_, -1)) == 0;
}

}  // namespace halden::platform
