#include "replace_file.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tool {

namespace {

namespace fs = std::filesystem;

// A stream buffer over a C stream that remembers the first error of its writes.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(std::FILE* file) : file_(file) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

protected:
    int_type overflow(int_type c) override {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
        if (pending > 0 && std::fwrite(pbase(), 1, pending, file_) != pending) {
            return false;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    std::FILE* file_;
    std::array<char, 64 * 1024> buffer_{};
};

// The new file being written, so that a signal that ends the tool takes it away too.
char pendingPath[4096] = {};
volatile std::sig_atomic_t pending = 0;

extern "C" void RemovePendingAndEnd(int signal) {
    if (pending != 0) {
        ::unlink(pendingPath);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void NotePending(const std::string& path) {
    static const bool handled = [] {
        // A signal the tool was started to ignore (nohup, a background job) stays ignored.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
                std::signal(signal, &RemovePendingAndEnd);
            }
        }
        return true;
    }();
    (void)handled;
    pending = 0;
    if (path.size() < sizeof pendingPath) {
        std::memcpy(pendingPath, path.c_str(), path.size() + 1);
        pending = 1;
    }
}

void ForgetPending() {
    pending = 0;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The file a write to path lands in: a symbolic link's target, else path itself.
std::string FinalPath(const std::string& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
        return path;
    }
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

// The new file's stream writes straight to its descriptor, and starts the disk's writeback
// of every few megabytes once they are written: the data is then on its way while the rest
// is being made, and the sync at commit, which still makes the whole file durable before
// it replaces the old one, waits for the last few megabytes alone.
struct Writeback {
    int fd = -1;
    off_t written = 0;
    off_t started = 0; // writeback has been started for the bytes before this
};

constexpr off_t kWritebackRun = off_t{8} << 20;
constexpr std::size_t kStreamBuffer = std::size_t{64} << 10;

extern "C" ssize_t WriteAhead(void* cookie, const char* bytes, std::size_t size) {
    auto* file = static_cast<Writeback*>(cookie);
    for (std::size_t done = 0; done < size;) {
        const ssize_t count = ::write(file->fd, bytes + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            errno = count < 0 ? errno : EIO;
            // Nothing taken is the stream's error (not -1, which it does not expect): the
            // new file is then thrown away.
            return 0;
        }
        done += static_cast<std::size_t>(count);
    }
    file->written += static_cast<off_t>(size);
    if (file->written - file->started >= kWritebackRun) {
        // Only a start: a failure shows again, and fails the commit, in the sync.
        [[maybe_unused]] const int started = ::sync_file_range(
            file->fd, file->started, file->written - file->started, SYNC_FILE_RANGE_WRITE);
        file->started = file->written;
    }
    return static_cast<ssize_t>(size);
}

// The descriptor outlives the stream: the commit syncs and closes it.
extern "C" int KeepOpen(void*) {
    return 0;
}

// The new file beside the target, made private at once; removed again unless committed.
class SideFile {
public:
    explicit SideFile(std::string target) : target_(std::move(target)) {
        const fs::path folder = fs::path(target_).parent_path();
        const std::string name = fs::path(target_).filename().string();
        temp_ = ((folder.empty() ? fs::path(".") : folder) / ("." + name + ".XXXXXX")).string();
        const int fd = ::mkostemp(temp_.data(), O_CLOEXEC);
        if (fd < 0) {
            why_ = std::strerror(errno);
            temp_.clear();
            return;
        }
        NotePending(temp_);
        fd_ = fd;
        writeback_.fd = fd;
        const cookie_io_functions_t calls = {nullptr, &WriteAhead, nullptr, &KeepOpen};
        file_ = ::fopencookie(&writeback_, "wb", calls);
        if (file_ == nullptr) {
            why_ = std::strerror(errno);
            return;
        }
        std::setvbuf(file_, nullptr, _IOFBF, kStreamBuffer);
    }
    ~SideFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!temp_.empty()) {
            ::unlink(temp_.c_str());
        }
        ForgetPending();
    }
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    std::FILE* File() const { return file_; }
    const std::string& Why() const { return why_; }

    // Takes the first error of the writes (a C stream keeps errno of its failed write).
    void NoteWriteError(int error) {
        if (why_.empty() && error != 0) {
            why_ = std::strerror(error);
        }
    }

    // Flushes and syncs the new file, gives it the target's mode (and owner, when it may),
    // and renames it over the target.
    bool Commit() {
        errno = 0;
        if (std::fflush(file_) != 0 || std::ferror(file_) != 0) {
            return Fail(errno != 0 ? errno : EIO);
        }
        const int fd = fd_;
        struct stat old {};
        if (::stat(target_.c_str(), &old) == 0) {
            if (::fchmod(fd, old.st_mode & 07777) != 0) {
                return Fail(errno);
            }
            // Only root may give the file to another owner; for anyone else it is theirs.
            if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
                [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
            }
        } else if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) {
            return Fail(errno);
        }
        if (::fsync(fd) != 0) {
            return Fail(errno);
        }
        std::fclose(file_); // the stream only: the file stays open until here
        file_ = nullptr;
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0) {
            return Fail(errno);
        }
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            return Fail(errno);
        }
        ForgetPending();
        temp_.clear();
        return true;
    }

private:
    bool Fail(int error) {
        NoteWriteError(error);
        return false;
    }

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    Writeback writeback_;
    std::FILE* file_ = nullptr;
    std::string why_;
};

} // namespace

bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                 std::string& why) {
    why.clear();
    SideFile side(FinalPath(path));
    if (side.File() == nullptr) {
        why = side.Why();
        return false;
    }
    errno = 0;
    const bool written = write(side.File());
    if (std::ferror(side.File()) != 0) {
        side.NoteWriteError(errno != 0 ? errno : EIO);
    }
    if (!written || !side.Why().empty() || !side.Commit()) {
        why = side.Why();
        return false;
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::function<bool(std::ostream&)>& write,
                 std::string& why) {
    return ReplaceFile(
        path,
        [&write](std::FILE* file) {
            FileBuffer buffer(file);
            std::ostream out(&buffer);
            const bool written = write(out);
            out.flush();
            return written && bool(out);
        },
        why);
}

bool ReplaceFileBytes(const std::string& path, const char* bytes, std::size_t size,
                      std::string& why) {
    return ReplaceFile(
        path, [bytes, size](std::FILE* out) { return std::fwrite(bytes, 1, size, out) == size; },
        why);
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tool
