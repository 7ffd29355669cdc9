// The program speaks the language the environment asks for: German where a German
// translation exists, English (the source texts) in the C locale and for a language
// without one, with Qt's own buttons following along.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {

struct LanguageCase {
    const char* name;
    std::map<std::string, std::string> environment;
    bool german;
};

// The child's report: "key: value" lines.
std::map<std::string, std::string> StartIn(const LanguageCase& c) {
    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const auto& [name, value] : c.environment) {
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(PEBBLE_LANGUAGE_CHILD_PATH), {config.path()});
    std::map<std::string, std::string> report;
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        return report;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        if (colon > 0) {
            report[line.left(colon).toStdString()] =
                QString::fromUtf8(line.mid(colon + 2)).toStdString();
        }
    }
    return report;
}

// The case's name for test lists and failures, where gtest would print bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ProgramLanguage, MenusDialogsAndQtButtonsFollowTheLocale) {
    const LanguageCase& c = GetParam();
    const std::map<std::string, std::string> report = StartIn(c);
    ASSERT_EQ(report.count("menus"), 1u) << "the child did not report";
    if (c.german) {
        // The start-up model's work view merges its menus into the frame's.
        EXPECT_EQ(report.at("menus"), "&Datei|&Bearbeiten|&Ansicht|&Werkzeuge|&Modellierer|"
                                      "&Objekte|O&ptionen|&Fenster|&Hilfe");
        EXPECT_EQ(report.at("file").rfind("&Neu\tCtrl+N|Ö&ffnen...\tCtrl+O|", 0), 0u)
            << report.at("file");
        EXPECT_EQ(report.at("button"), "Neu (Ctrl+N)");
        EXPECT_EQ(report.at("dialog"), "Parameter der Volumendarstellung");
        EXPECT_EQ(report.at("qt"), "Abbrechen");
    } else {
        EXPECT_EQ(report.at("menus"),
                  "&File|&Edit|&View|&Tools|&Modeler|&Objects|&Options|&Window|&Help");
        EXPECT_EQ(report.at("file").rfind("&New\tCtrl+N|&Open...\tCtrl+O|", 0), 0u)
            << report.at("file");
        EXPECT_EQ(report.at("button"), "New (Ctrl+N)");
        EXPECT_EQ(report.at("dialog"), "Volume Visualization Parameters");
        EXPECT_EQ(report.at("qt"), "Cancel");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ProgramLanguage,
    ::testing::Values(
        LanguageCase{
            "german_lang_and_language", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de"}}, true},
        LanguageCase{"german_lang_only", {{"LANG", "de_DE.UTF-8"}}, true},
        LanguageCase{"german_messages_in_an_english_locale",
                     {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}},
                     true},
        LanguageCase{"c_locale", {{"LANG", "C"}}, false},
        LanguageCase{
            "lc_all_c_overrides_german_lang", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C"}}, false},
        // Qt has French texts of its own, the program none: it stays English throughout.
        LanguageCase{"language_without_translation", {{"LANG", "fr_FR.UTF-8"}}, false}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
