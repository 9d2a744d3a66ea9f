// Owns a POSIX file descriptor and closes it on every path out; move-only.
#pragma once

namespace halden::platform {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Closing can report a late write error, so a writer must look at it.
    bool Close();

  private:
    int fd_;
};

}  // namespace halden::platform
