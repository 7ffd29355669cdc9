/*
 * Builds a Landlock ruleset in the parent and applies it in the child. Prepare asks for the
 * kernel's version, declares the rights to control, adds a rule for each path through AddRule and
 * keeps the ruleset's descriptor in rulesetFd_, which ApplyInChild uses after the fork. A right
 * that is handled but granted by no rule is refused.
 */
#include "platform/file_access_limit.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// Landlock's file-system rights by the ABI version that brought them; the kernel refuses
// a right it does not know, so only those of its version are handled.
constexpr std::uint64_t kExecute = 1ULL << 0;
constexpr std::uint64_t kWriteFile = 1ULL << 1;
constexpr std::uint64_t kReadFile = 1ULL << 2;
constexpr std::uint64_t kReadDir = 1ULL << 3;
// Bits 0 to 12, which is 0x1FFF.
constexpr std::uint64_t kFirstVersionRights = (1ULL << 13) - 1; // execute ... make symlink
constexpr std::uint64_t kRefer = 1ULL << 13;                    // version 2
constexpr std::uint64_t kTruncate = 1ULL << 14;                 // version 3

// Rights that a rule beneath a plain file (not a folder) may hold.
constexpr std::uint64_t kFileRights = kExecute | kWriteFile | kReadFile | kTruncate;

// With the version flag the call makes no ruleset and returns a version number. A failure, as on a
// kernel without Landlock, becomes 0, which Supported and Prepare take as no support.
int AbiVersion() {
    const long version =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return version < 0 ? 0 : static_cast<int>(version);
}

// Version 1 gives 0x1FFF, version 2 gives 0x3FFF, and version 3 or later gives 0x7FFF.
std::uint64_t HandledRights(int version) {
    std::uint64_t rights = kFirstVersionRights;
    if (version >= 2) {
        rights |= kRefer;
    }
    if (version >= 3) {
        rights |= kTruncate;
    }
    return rights;
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Adds one rule; a missing path is no error (there is nothing to allow).
bool AddRule(int ruleset, const QString& path, std::uint64_t rights, QString& whyNot) {
    const QByteArray local = QFile::encodeName(path);
    // O_PATH only names the place in the file system, so no read permission on the file itself is
    // needed.
    const int fd = open(local.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return true;
        }
        whyNot = QStringLiteral("%1: %2").arg(path, SystemError(errno));
        return false;
    }
    struct stat status {};
    if (fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode)) {
        // The kernel rejects folder rights on a plain file. The read set 13 (execute 1, read file
        // 4, read folder 8) becomes 5 here.
        rights &= kFileRights;
    }
    landlock_path_beneath_attr rule{};
    rule.allowed_access = rights;
    rule.parent_fd = fd;
    const long added =
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    // Taken before close, which may change errno.
    const int error = errno;
    close(fd);
    if (added != 0) {
        whyNot = QStringLiteral("%1: %2").arg(path, SystemError(error));
        return false;
    }
    return true;
}

} // namespace

FileAccessLimit::~FileAccessLimit() {
    if (rulesetFd_ >= 0) {
        close(rulesetFd_);
    }
}

bool FileAccessLimit::Supported() {
    return AbiVersion() >= 1;
}

bool FileAccessLimit::Prepare(const std::vector<QString>& readable,
                              const std::vector<QString>& writable, QString& whyNot) {
    const int version = AbiVersion();
    if (version < 1) {
        whyNot = QCoreApplication::translate(
            "FileAccessLimit", "This system cannot limit a program's file access (Landlock).");
        return false;
    }
    const std::uint64_t handled = HandledRights(version);
    landlock_ruleset_attr attributes{};
    attributes.handled_access_fs = handled;
    const long ruleset = syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0);
    if (ruleset < 0) {
        whyNot = SystemError(errno);
        return false;
    }
    const int fd = static_cast<int>(ruleset);
    const std::uint64_t readRights = kExecute | kReadFile | kReadDir;
    for (const QString& path : readable) {
        if (!AddRule(fd, path, readRights, whyNot)) {
            close(fd);
            return false;
        }
    }
    for (const QString& path : writable) {
        // Writable paths get every handled right, reading and running included.
        if (!AddRule(fd, path, handled, whyNot)) {
            close(fd);
            return false;
        }
    }
    // The old ruleset gives way only once the new one is complete, so a failed Prepare leaves
    // earlier rules in place.
    if (rulesetFd_ >= 0) {
        close(rulesetFd_);
    }
    rulesetFd_ = fd;
    return true;
}

bool FileAccessLimit::ApplyInChild() const noexcept {
    if (rulesetFd_ < 0) {
        return false;
    }
    // Required of an unprivileged process, and keeps a set-user-id program from escaping.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return false;
    }
    // On failure the process keeps the file access it had, so the caller has to look at the result
    // before exec.
    return syscall(SYS_landlock_restrict_self, rulesetFd_, 0) == 0;
}

} // namespace platform
