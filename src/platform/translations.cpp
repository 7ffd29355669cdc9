/*
 * Loads translation catalogs for a locale, swaps them into the running application and looks up
 * table texts through them. InstallTranslations takes out the previous set, loads the program's
 * catalog and then perhaps Qt's, and installs what it found. Qt does not own installed
 * translators, so one static list keeps them alive between calls; it has no lock.
 */
#include "platform/translations.h"

#include "resources/resource_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr const char* kProgramCatalog = "pebble-yard";

// Installed translators live as long as the program; a second call replaces them.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// Tries the folders in order and returns null when none has a match. Within a folder Qt goes from
// specific to general: de_AT tries pebble-yard_de_AT before pebble-yard_de.
std::unique_ptr<QTranslator> LoadFirst(const QLocale& locale, const QString& catalog,
                                       const QStringList& folders) {
    for (const QString& folder : folders) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, catalog, QStringLiteral("_"), folder)) {
            return translator;
        }
    }
    return nullptr;
}

} // namespace

QStringList TranslationFolders() {
    res::RegisterResourceFiles();
    // A binary in /opt/app/bin gives /opt/app/share/pebble-yard/translations; the path is only
    // computed, not checked for existence.
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../share/pebble-yard/translations"));
    return {QDir::cleanPath(installed), QStringLiteral(":/i18n")};
}

QStringList InstallTranslations(const QLocale& locale) {
    for (const std::unique_ptr<QTranslator>& translator : Installed()) {
        QCoreApplication::removeTranslator(translator.get());
    }
    Installed().clear();
    QStringList found;
    if (auto own = LoadFirst(locale, QString::fromLatin1(kProgramCatalog), TranslationFolders())) {
        found << own->language();
        Installed().push_back(std::move(own));
    }
    // Qt's own texts only with a program translation: an English program keeps English
    // dialogs even where Qt could speak the locale's language.
    if (!found.isEmpty()) {
        const QStringList qtFolder{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
        if (auto qt = LoadFirst(locale, QStringLiteral("qtbase"), qtFolder)) {
            Installed().push_back(std::move(qt));
        }
    }
    // Qt asks the translator installed last first, so qtbase is consulted before the program's
    // catalog.
    for (const std::unique_ptr<QTranslator>& translator : Installed()) {
        QCoreApplication::installTranslator(translator.get());
    }
    return found;
}

QString TableText(const char* context, const char* text) {
    if (text == nullptr) {
        return QString();
    }
    // Without a matching translation this returns the source text itself, so English needs no
    // catalog.
    return QCoreApplication::translate(context, text);
}

} // namespace platform
