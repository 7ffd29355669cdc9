#pragma once
// What the program remembers between runs lives in the user's config folder
// ($XDG_CONFIG_HOME, else ~/.config) under "pebble-yard": one settings file and the
// recovery copies. The folder is looked up on every call, so a test that points
// XDG_CONFIG_HOME at a folder of its own gets a fresh memory.

#include <QSettings>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace platform {

// The program's folder in the user's config folder (not created here).
QString ConfigFolder();
// The settings file in ConfigFolder(); reading a missing one gives no values.
std::unique_ptr<QSettings> OpenSettings();

// Writes what was set in settings to its file now. False when the file cannot be written
// (a full disk, a folder in its place); the first such failure of a run is also told to
// the notice set with SetSettingsUnwritableNotice.
bool StoreSettings(QSettings& settings);
// Told once a run, with the settings file's path, when StoreSettings first fails.
void SetSettingsUnwritableNotice(std::function<void(const QString& path)> notice);

// A top-level window's size, place and maximized state under key.
void SaveWindowPlacement(QSettings& settings, const QString& key, const QWidget& window);
// Puts the window back as saved (kept on a screen); false, with the window untouched, when
// nothing usable was saved.
bool RestoreWindowPlacement(const QSettings& settings, const QString& key, QWidget& window);

} // namespace platform
