#pragma once
// The list of recently used files shown in the File menu: newest first, each file once,
// at most kMaxRecentFiles, kept in the settings file.

#include <QStringList>

class QSettings;

namespace platform {

inline constexpr int kMaxRecentFiles = 8;

class RecentFiles {
public:
    const QStringList& Paths() const { return paths_; }
    // Puts path (made absolute) first; the oldest beyond the limit goes.
    void Add(const QString& path);
    void Remove(const QString& path);

    // Reads the list; entries that are not absolute paths, repeats and any beyond the
    // limit are dropped, so an edited settings file cannot make the menu grow.
    void Load(const QSettings& settings);
    void Save(QSettings& settings) const;

private:
    QStringList paths_;
};

// A File-menu entry's text: "&1 /home/ann/blob.QMD", with '&' in the path kept literal.
QString RecentFileItemText(int index, const QString& path);

} // namespace platform
