#include "platform/recovery_store.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kLockName = "lock";
constexpr const char* kDataSuffix = ".data";
constexpr const char* kDescriptionSuffix = ".json";
constexpr const char* kFormatTag = "pebble-yard recovery 1";

// The copies are the user's unsaved work: the folders and files are the user's alone,
// whatever the umask (which can only take bits away, so the modes are set, not asked for).
constexpr QFile::Permissions kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kPrivateFolder =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Makes folder (and what it needs above it) and leaves it private, also when it was there
// already with a wider mode.
bool MakePrivateFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) {
        // Another start making the same folder at once is no failure: it is asked again.
        QDir().mkpath(info.absolutePath());
        QDir().mkdir(info.absoluteFilePath(), kPrivateFolder);
    }
    return QFileInfo(folder).isDir() && QFile::setPermissions(folder, kPrivateFolder);
}

bool WriteAtomically(const QString& path, const QByteArray& bytes) {
    // Unbuffered, so that a short write (a full disk) fails here: a buffered one fails in
    // the flush at commit, which QSaveFile does not count, and commits a truncated copy.
    QSaveFile file(path);
    // The new file's mode is set before a byte is in it; the rename keeps it.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           file.setPermissions(kPrivateFile) && file.write(bytes) == bytes.size() && file.commit();
}

std::unique_ptr<QLockFile> MakeLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + QLatin1String(kLockName));
    // Only a dead owner frees a run's lock, however long the run has lasted.
    lock->setStaleLockTime(0);
    return lock;
}

// Goes by the suffix alone, so a folder whose .json file cannot be read still counts as holding a
// copy and is kept.
bool HoldsCopies(const QString& folder) {
    return !QDir(folder)
                .entryList({QStringLiteral("*") + QLatin1String(kDescriptionSuffix)}, QDir::Files)
                .isEmpty();
}

} // namespace

struct RecoveryStore::Claimed {
    QString folder;
    std::unique_ptr<QLockFile> lock;
};

QString RecoveryEntry::DataPath() const {
    return folder + QLatin1Char('/') + key + QLatin1String(kDataSuffix);
}

QString RecoveryEntry::DescriptionPath() const {
    return folder + QLatin1Char('/') + key + QLatin1String(kDescriptionSuffix);
}

// Fills a local entry and assigns it at the end, so the caller's entry is unchanged on false.
// Broken JSON needs no check of its own: it gives an empty object, whose missing format tag fails
// the comparison.
bool ReadRecoveryEntry(const QString& folder, const QString& key, RecoveryEntry& entry) {
    RecoveryEntry read;
    read.folder = folder;
    read.key = key;
    QFile file(read.DescriptionPath());
    constexpr qint64 kLargestDescription = 64 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestDescription) {
        return false;
    }
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    const QJsonObject object = json.object();
    if (object.value(QLatin1String("format")).toString() != QLatin1String(kFormatTag) ||
        !QFileInfo(read.DataPath()).isFile()) {
        return false;
    }
    read.path = object.value(QLatin1String("path")).toString();
    read.title = object.value(QLatin1String("title")).toString();
    read.templateName = object.value(QLatin1String("template")).toString();
    read.written =
        QDateTime::fromString(object.value(QLatin1String("written")).toString(), Qt::ISODateWithMs);
    // An empty path is a document without a file; a relative one is refused because its meaning
    // would depend on the current folder.
    if (!read.path.isEmpty() && !QDir::isAbsolutePath(read.path)) {
        return false;
    }
    entry = read;
    return true;
}

RecoveryStore::RecoveryStore(QString root) : root_(std::move(root)) {}

// Each lock is freed before its folder is removed, because the lock file lies inside it. This
// run's own lock goes with lock_, and without an earlier Finish its folder stays for a later
// ClaimOrphans.
RecoveryStore::~RecoveryStore() {
    for (const auto& claimed : claimed_) {
        claimed->lock->unlock();
        if (!HoldsCopies(claimed->folder)) {
            QDir(claimed->folder).removeRecursively();
        }
    }
}

bool RecoveryStore::Start() {
    if (Started()) {
        return true;
    }
    const QString name = QStringLiteral("run-%1-%2")
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(QCoreApplication::applicationPid());
    const QString folder = root_ + QLatin1Char('/') + name;
    if (!MakePrivateFolder(root_) || !MakePrivateFolder(folder)) {
        return false;
    }
    std::unique_ptr<QLockFile> lock = MakeLock(folder);
    if (!lock->tryLock(0)) {
        QDir(folder).removeRecursively();
        return false;
    }
    QFile::setPermissions(lock->fileName(), kPrivateFile);
    runFolder_ = folder;
    lock_ = std::move(lock);
    return true;
}

bool RecoveryStore::Write(const QString& key, const RecoveryEntry& about, const QByteArray& bytes) {
    if (!Started()) {
        return false;
    }
    // The folder and key in about are replaced and its time is ignored, so a caller need fill in
    // only path, title and template.
    RecoveryEntry entry = about;
    entry.folder = runFolder_;
    entry.key = key;
    QJsonObject object;
    object.insert(QLatin1String("format"), QLatin1String(kFormatTag));
    object.insert(QLatin1String("path"), entry.path);
    object.insert(QLatin1String("title"), entry.title);
    object.insert(QLatin1String("template"), entry.templateName);
    object.insert(QLatin1String("written"),
                  QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    return WriteAtomically(entry.DataPath(), bytes) &&
           WriteAtomically(entry.DescriptionPath(), QJsonDocument(object).toJson());
}

void RecoveryStore::Remove(const QString& key) {
    if (!Started()) {
        return;
    }
    RecoveryEntry entry;
    entry.folder = runFolder_;
    entry.key = key;
    // The description goes first: a copy without one is never offered.
    QFile::remove(entry.DescriptionPath());
    QFile::remove(entry.DataPath());
}

void RecoveryStore::Finish() {
    if (!Started()) {
        return;
    }
    // With lock_ reset Started() is false, so a second Finish does nothing and a later Write is
    // refused.
    lock_->unlock();
    lock_.reset();
    QDir(runFolder_).removeRecursively();
    runFolder_.clear();
}

void RecoveryStore::Leave() {
    if (!Started()) {
        return;
    }
    lock_->unlock();
    lock_.reset();
    runFolder_.clear();
}

std::vector<RecoveryEntry> RecoveryStore::ClaimOrphans() {
    std::vector<RecoveryEntry> found;
    const QFileInfoList runs = QDir(root_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& run : runs) {
        const QString folder = run.absoluteFilePath();
        // Passes over this run's folder and those an earlier call claimed, so calling again does
        // not offer the same copies twice.
        if (folder == QFileInfo(runFolder_).absoluteFilePath() ||
            std::any_of(claimed_.begin(), claimed_.end(),
                        [&folder](const auto& claimed) { return claimed->folder == folder; })) {
            continue;
        }
        std::unique_ptr<QLockFile> lock = MakeLock(folder);
        if (!lock->tryLock(0)) {
            continue; // a live run's, or one another start is offering right now
        }
        const QStringList descriptions = QDir(folder).entryList(
            {QStringLiteral("*") + QLatin1String(kDescriptionSuffix)}, QDir::Files, QDir::Name);
        for (const QString& name : descriptions) {
            RecoveryEntry entry;
            // completeBaseName drops just the last suffix, so "a.b.json" gives the key "a.b". A
            // copy that cannot be read is left out but stays on disk.
            if (ReadRecoveryEntry(folder, QFileInfo(name).completeBaseName(), entry)) {
                found.push_back(entry);
            }
        }
        // Claimed even when nothing in it was readable, so that the destructor also removes
        // folders without copies.
        claimed_.push_back(std::make_unique<Claimed>(Claimed{folder, std::move(lock)}));
    }
    // Stable, so copies with equal times keep the listing's order, which is by name within a
    // folder.
    std::stable_sort(
        found.begin(), found.end(),
        [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.written < b.written; });
    return found;
}

// Needs no Start, unlike Remove, as the entry names its own folder.
void RecoveryStore::Discard(const RecoveryEntry& entry) {
    QFile::remove(entry.DescriptionPath());
    QFile::remove(entry.DataPath());
}

} // namespace platform
