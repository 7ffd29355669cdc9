// The German translation is complete: lupdate, run over today's sources into a copy of the
// repository's .ts, finds no text without a finished German translation, and no
// translation loses a placeholder, a mnemonic or a shortcut of its source.

#include "translation_check.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One text as ReadTs collects it. finished tells only that the translation element had no type
// attribute; the text may still be empty, so the test checks both.
struct TsMessage {
    QString context, source, translation;
    bool finished = false;
};

// The messages of a .ts file that are still in the sources (obsolete and vanished ones are
// history, not texts the program shows).
std::vector<TsMessage> ReadTs(const QString& path, QString& error) {
    // error is written only on failure, so the caller must pass it in empty and look at it before
    // using the messages.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return {};
    }
    std::vector<TsMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    bool current = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            // A context names itself once, ahead of its messages, so the name is held here and
            // copied into each message that follows.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starting from a new value keeps the source or the finished mark of the message
            // before from carrying over.
            message = TsMessage{context, {}, {}, false};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes must be read before readElementText(), which moves the reader on to
            // the end of the element.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            current = type != QLatin1String("obsolete") && type != QLatin1String("vanished");
            // lupdate marks a new or doubtful text type="unfinished"; such a message stays current
            // and is returned, but with finished false.
            message.finished = type.isEmpty();
            // The message is complete only here, since its source comes before its translation. A
            // child element inside the text raises a reader error, which ends the loop and is
            // passed on below.
            message.translation = xml.readElementText();
            if (current) {
                messages.push_back(message);
            }
        }
    }
    // After a parse error the messages read so far are still returned; only error tells that the
    // list is cut short.
    if (xml.hasError()) {
        error = xml.errorString();
    }
    return messages;
}

// Names a message in failure output: context Menu and source &Open give Menu: "&Open".
std::string Describe(const TsMessage& message) {
    return (message.context + QStringLiteral(": \"") + message.source + QLatin1Char('"'))
        .toStdString();
}

TEST(GermanTranslation, EverySourceTextHasAFinishedTranslationThatKeepsItsMarks) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ts = folder.filePath(QStringLiteral("pebble-yard_de.ts"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PEBBLE_TS_FILE), ts));
    // QFile::copy takes over the permissions too, so from a read-only source tree the copy could
    // not be updated by lupdate without this.
    QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);

    // The build passes the options as one string joined by '|', and lupdate reads the names of its
    // sources from the file given after '@'.
    QStringList arguments = QString::fromUtf8(PEBBLE_LUPDATE_OPTIONS).split(QLatin1Char('|'));
    arguments << QStringLiteral("@" PEBBLE_LUPDATE_LIST) << QStringLiteral("-ts") << ts;
    QProcess lupdate;
    // With the channels merged, readAll() below also shows what lupdate wrote to standard error.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(PEBBLE_LUPDATE), arguments);
    // The limit is two minutes, in milliseconds. The wait also fails when lupdate could not be
    // started, and errorString() tells the two apart.
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << lupdate.errorString().toStdString();
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

    QString error;
    const std::vector<TsMessage> messages = ReadTs(ts, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The menus alone hold more than this; fewer means lupdate read the wrong files.
    ASSERT_GT(messages.size(), 100u);

    // Collected rather than checked one by one, so that a single run lists every text that needs
    // work.
    std::vector<std::string> untranslated, damaged;
    for (const TsMessage& message : messages) {
        if (!message.finished || message.translation.isEmpty()) {
            untranslated.push_back(Describe(message));
            // A missing translation is reported once; checking its marks as well would list it a
            // second time as damaged.
            continue;
        }
        for (const QString& problem : TranslationProblems(message.source, message.translation)) {
            damaged.push_back(Describe(message) + " -> \"" + message.translation.toStdString() +
                              "\": " + problem.toStdString());
        }
    }
    std::string list;
    for (const std::string& line : untranslated) {
        list += "\n  " + line;
    }
    // EXPECT lets the test go on, so damaged translations are reported even when others are
    // missing.
    EXPECT_TRUE(untranslated.empty())
        << untranslated.size()
        << " text(s) without a German translation (build update_translations, then edit "
           "translations/pebble-yard_de.ts):"
        << list;
    list.clear();
    for (const std::string& line : damaged) {
        list += "\n  " + line;
    }
    EXPECT_TRUE(damaged.empty()) << list;
}

// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. kept is true when no problem may be reported.
struct MarkCase {
    const char* name;
    const char* source;
    const char* translation;
    bool kept;
};

class TranslationMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(TranslationMarks, AreKeptOrReported) {
    const MarkCase& c = GetParam();
    const QStringList problems =
        TranslationProblems(QString::fromUtf8(c.source), QString::fromUtf8(c.translation));
    // Only whether there are problems is checked, not their wording; the joined lines are there to
    // explain a failure.
    EXPECT_EQ(problems.isEmpty(), c.kept) << problems.join(QLatin1Char('\n')).toStdString();
}

// In "second_mnemonic" the counts are 1 and 2. In the last case the final '%' has nothing after
// it, so both sides yield %1 %2 %4 and match.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationMarks,
    ::testing::Values(
        MarkCase{"menu_item_kept", "&Open...\tCtrl+O", "Ö&ffnen...\tCtrl+O", true},
        MarkCase{"mnemonic_lost", "&Open...\tCtrl+O", "Öffnen...\tCtrl+O", false},
        MarkCase{"second_mnemonic", "&Open", "&Ö&ffnen", false},
        MarkCase{"double_ampersand_is_no_mnemonic", "Copy && Paste", "Kopieren && Einfügen", true},
        MarkCase{"shortcut_changed", "&Delete\tDel", "&Löschen\tEntf", false},
        MarkCase{"shortcut_dropped", "&Delete\tDel", "&Löschen", false},
        MarkCase{"placeholder_dropped", "Unable to write file %1:\n%2", "Kann nicht schreiben: %2",
                 false},
        MarkCase{"placeholder_added", "Page %1", "Seite %1 von %2", false},
        MarkCase{"placeholders_reordered", "%1 piece %2", "Teil %2 von %1", true},
        MarkCase{"printf_placeholder_lost", "The value must lie between %ld and %ld.",
                 "Der Wert muss zwischen %ld und %d liegen.", false},
        MarkCase{"percent_sign_is_no_placeholder", "%1 x %2, %4%", "%1 x %2, %4%", true}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

} // namespace
