#pragma once
// Limits what files a child process may touch, enforced by the kernel (Linux Landlock):
// it may read (and run programs) beneath the readable paths, read and write beneath the
// writable folders, and nothing else. The rules are made in the parent before the process
// starts; the child only applies them between fork and exec, where nothing but system
// calls is safe, and the limits then hold for the program it runs and for its children.
// Without Landlock (an older kernel, or one built without it) nothing can be limited:
// Supported() says so and Prepare fails.

#include <QString>

#include <vector>

namespace platform {

class FileAccessLimit {
public:
    FileAccessLimit() = default;
    FileAccessLimit(const FileAccessLimit&) = delete;
    FileAccessLimit& operator=(const FileAccessLimit&) = delete;
    ~FileAccessLimit();

    // Whether this kernel can limit a process's file access.
    static bool Supported();

    // Makes the rules. A path that does not exist is left out (nothing there to allow); a
    // readable path may be a single file. False, with whyNot set, when the rules cannot be
    // made.
    bool Prepare(const std::vector<QString>& readable, const std::vector<QString>& writable,
                 QString& whyNot);
    bool IsPrepared() const { return rulesetFd_ >= 0; }

    // In the child between fork and exec: applies the prepared rules to the calling process
    // for good. Only system calls; false when they refused.
    bool ApplyInChild() const noexcept;

private:
    int rulesetFd_ = -1;
};

} // namespace platform
