#include "platform/save_file.h"

#include <QSaveFile>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>
#include <streambuf>

namespace platform {

namespace {

// A stream buffer that hands its bytes to a QIODevice and fails once the device does.
class DeviceBuffer : public std::streambuf {
public:
    explicit DeviceBuffer(QIODevice& device) : device_(device) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    // The system's error number of the write that failed, 0 when none was seen.
    int SystemError() const { return systemError_; }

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
        const qint64 pending = pptr() - pbase();
        errno = 0;
        if (pending > 0 && device_.write(pbase(), pending) != pending) {
            // A short write (a full disk, a file-size limit) leaves the device's own error
            // text empty of the reason; the system's number still holds it.
            systemError_ = errno;
            return false;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    QIODevice& device_;
    std::array<char, 64 * 1024> buffer_{};
    int systemError_ = 0;
};

} // namespace

bool SaveFile(const QString& path, const std::function<bool(std::ostream&)>& write,
              QString* error) {
    // QSaveFile writes a temporary file beside path and renames it over path on commit,
    // keeping the old file's permissions and resolving a symbolic link to its target.
    QSaveFile file(path);
    // Unbuffered: the stream buffer below holds the bytes, and a buffered device would
    // report a failed write only from its flush at commit, which QSaveFile then ignores,
    // committing a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    DeviceBuffer buffer(file);
    std::ostream out(&buffer);
    const bool written = write(out);
    out.flush();
    if (!written || !out || file.error() != QFileDevice::NoError) {
        if (error != nullptr && (!out || file.error() != QFileDevice::NoError)) {
            *error = buffer.SystemError() != 0
                         ? QString::fromLocal8Bit(std::strerror(buffer.SystemError()))
                         : file.errorString();
        }
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

bool SaveFile(const QString& path, const QByteArray& bytes, QString* error) {
    return SaveFile(
        path,
        [&bytes](std::ostream& out) {
            out.write(bytes.constData(), bytes.size());
            return bool(out);
        },
        error);
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
