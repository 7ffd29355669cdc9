#pragma once
// Recovery copies: while a document has unsaved changes the program keeps a copy of it in
// the user's config folder (never beside the user's file), so that a run that ends in a
// crash or a kill can be recovered at the next start.
//
// Layout: <root>/<run>/ holds one run's copies: "lock" (held while the run lives) and for
// each document <key>.data (its content as its file would hold it) and <key>.json (what
// it is: its file, its title, its template). The data is written first, each file
// atomically, so a description always stands beside a whole copy. A run that ends
// cleanly removes its folder; a folder whose lock is free belongs to a run that died.

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QByteArray;
class QLockFile;

namespace platform {

struct RecoveryEntry {
    QString folder;       // the run's folder that holds the copy
    QString key;          // the copy's name within it
    QString path;         // the document's own file; empty when it has none
    QString title;        // the document's title
    QString templateName; // TemplateName() of the document's template
    QDateTime written;    // when the copy was written (UTC)

    QString DataPath() const;
    QString DescriptionPath() const;
};

class RecoveryStore {
public:
    // root: the folder of every run's copies (made when needed).
    explicit RecoveryStore(QString root);
    // Lets go of this run's lock and of the folders claimed from dead runs; removes no
    // copy of this run (Finish does).
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // Makes and locks this run's folder; false when that fails (no copies are kept then).
    bool Start();
    bool Started() const { return lock_ != nullptr; }
    const QString& RunFolder() const { return runFolder_; }

    // Writes or replaces the copy under key; false when it could not be written.
    bool Write(const QString& key, const RecoveryEntry& about, const QByteArray& bytes);
    void Remove(const QString& key);
    // The run ended cleanly: its folder and copies go.
    void Finish();
    // The run ends but its copies stay for the next start to offer: the lock goes.
    void Leave();

    // The copies of runs that died, oldest first. Their folders stay claimed (locked
    // against other runs) until this store is destroyed; those left without copies are
    // removed then.
    std::vector<RecoveryEntry> ClaimOrphans();
    // Deletes one orphan copy (after it was recovered or discarded).
    void Discard(const RecoveryEntry& entry);

private:
    struct Claimed;

    QString root_;
    QString runFolder_;
    std::unique_ptr<QLockFile> lock_;
    std::vector<std::unique_ptr<Claimed>> claimed_;
};

// Reads one copy's description; false when it is missing or not one of ours.
bool ReadRecoveryEntry(const QString& folder, const QString& key, RecoveryEntry& entry);

} // namespace platform
