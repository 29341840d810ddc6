/*
 * Runs the localization checks on small source trees written for the purpose and compares the
 * printed lines and the status. Message lists are turned into translation files, placed below a
 * temporary root, and read back by the checks from there. The tests start from an English and a
 * German list that agree, then change one thing, so the expected problem can be traced to that
 * change. A run that gets through its input prints a line of counts first; one that can't read its
 * input prints the failure without it.
 */
#include "SelfTests/Localization/LocalizationChecks.h"

#include "Support/CapturedSelfTestOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm {
namespace {

// The fields' order matters: plain and plural fill them by position. Source, context and comment
// describe the text, while translation and forms are alternatives chosen by isPlural.
struct Message {
    QString source;
    QString translation;  // empty: unfinished
    QStringList forms;    // a plural message's forms
    bool isPlural = false;
    QString context = QStringLiteral("Recorder");
    QString comment;
};

// Without a translation the message is written as unfinished, which is how the English list leaves
// its plain texts: there the source is the text.
Message plain(const QString& source, const QString& translation = {}, const QString& context = QStringLiteral("Recorder"),
              const QString& comment = {})
{
    return {source, translation, {}, false, context, comment};
}

Message plural(const QString& source, const QStringList& forms)
{
    return {source, {}, forms, true, QStringLiteral("Recorder"), {}};
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Writes a context element around every message, even when neighbours share a name, so the reader
// has to cope with a context that comes up several times. Texts are escaped, since a source may
// hold characters that mean something in XML.
QByteArray translationFile(const QList<Message>& messages)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n");
    for (const Message& message : messages) {
        xml += QStringLiteral("<context>\n  <name>") + escaped(message.context) + QStringLiteral("</name>\n");
        xml += message.isPlural ? QStringLiteral("  <message numerus=\"yes\">\n") : QStringLiteral("  <message>\n");
        xml += QStringLiteral("    <location filename=\"x.cpp\" line=\"3\"/>\n");
        xml += QStringLiteral("    <source>") + escaped(message.source) + QStringLiteral("</source>\n");
        if (!message.comment.isEmpty())
            xml += QStringLiteral("    <comment>") + escaped(message.comment) + QStringLiteral("</comment>\n");
        // A plural message counts as unfinished only when it has no forms at all; one empty form
        // among others is written as a finished translation.
        const bool unfinished = message.isPlural ? message.forms.isEmpty() : message.translation.isEmpty();
        xml += unfinished ? QStringLiteral("    <translation type=\"unfinished\">") : QStringLiteral("    <translation>");
        if (message.isPlural) {
            for (const QString& form : message.forms)
                xml += QStringLiteral("<numerusform>") + escaped(form) + QStringLiteral("</numerusform>");
        } else {
            xml += escaped(message.translation);
        }
        xml += QStringLiteral("</translation>\n  </message>\n</context>\n");
    }
    return (xml + QStringLiteral("</TS>\n")).toUtf8();
}

// Five keys, a number that the expected count lines repeat. The last source holds a real line
// break, which a literal in the code can match only once its \n has been read as an escape.
QList<Message> englishMessages()
{
    return {
        plain(QStringLiteral("Open")),
        plain(QStringLiteral("%L1 files")),
        plural(QStringLiteral("%n recordings"), {QStringLiteral("%n recording"), QStringLiteral("%n recordings")}),
        plain(QStringLiteral("Recorded %1 calls")),
        plain(QStringLiteral("a\nb")),
    };
}

// In the same order as englishMessages, since the fault cases change messages by index: 0 is
// "Open", 1 "%L1 files", 2 the plural.
QList<Message> germanMessages()
{
    return {
        plain(QStringLiteral("Open"), QStringLiteral("\u00D6ffnen")),
        plain(QStringLiteral("%L1 files"), QStringLiteral("%L1 Dateien")),
        plural(QStringLiteral("%n recordings"), {QStringLiteral("%n Aufnahme"), QStringLiteral("%n Aufnahmen")}),
        plain(QStringLiteral("Recorded %1 calls"), QStringLiteral("%1 Anrufe aufgenommen")),
        plain(QStringLiteral("a\nb"), QStringLiteral("a\nb")),
    };
}

// A source tree of its own: files by their path below it.
class LocalizationChecksTest : public testing::Test {
public:
    // Public because some cases call it through a LocalizationChecksTest reference, which a test's
    // derived class couldn't do with a protected member. A failed open ends only this function,
    // not the test that called it. An existing file is replaced, so a loop can write the same path
    // again.
    void write(const QString& path, const QByteArray& content)
    {
        const QString full = m_root.filePath(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void writeTranslations(const QString& language, const QList<Message>& messages)
    {
        write(QStringLiteral("Resources/translations/parleyminder_") + language + QStringLiteral(".ts"), translationFile(messages));
    }
    // The lines printed and the status.
    std::pair<QStringList, int> run(const QString& ownTranslations = QLatin1String(LocalizationChecks::kOwnTranslations))
    {
        test::CapturedSelfTestOutput output;
        const int status = LocalizationChecks::run(m_root.path(), ownTranslations);
        return {output.lines(), status};
    }

protected:
    QTemporaryDir m_root;
};

TEST_F(LocalizationChecksTest, TranslationsThatMatchEnglishPass)
{
    writeTranslations(QStringLiteral("en"), englishMessages());
    // The German list serves as French too: the checks compare keys, placeholders and forms, not
    // the language. French is written first, but the languages are listed in order of their codes.
    writeTranslations(QStringLiteral("fr"), germanMessages());
    writeTranslations(QStringLiteral("de"), germanMessages());
    // The content isn't XML, so the run would fail if a name that merely begins like a translation
    // file's were read.
    write(QStringLiteral("Resources/translations/parleyminder_de.ts.orig"), "not read");
    const auto [lines, status] = run();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Localization: de, fr against en, 5 English keys, 0 literals read in the code"),
                                  QStringLiteral("Localization: passed")}));
    EXPECT_EQ(status, 0);
}

TEST_F(LocalizationChecksTest, EnglishAloneListsNoLanguage)
{
    writeTranslations(QStringLiteral("en"), englishMessages());
    // The list of languages is empty, which leaves two spaces before "against". English by itself
    // is enough for a run.
    EXPECT_EQ(run().first.value(0), QStringLiteral("Localization:  against en, 5 English keys, 0 literals read in the code"));
}

// Each case spoils one message of a fresh German list and expects exactly one problem, so a fault
// must not be reported a second time by another check.
TEST_F(LocalizationChecksTest, EachFaultOfATranslationIsOneProblem)
{
    struct Case {
        const char* name;
        std::function<void(QList<Message>&)> change;
        QString problem;
    };
    const QList<Case> cases{
        {"empty", [](QList<Message>& m) { m[0].translation.clear(); },
         QStringLiteral("parleyminder_de.ts: \u201COpen\u201D (Recorder) is empty")},
        {"placeholder", [](QList<Message>& m) { m[1].translation = QStringLiteral("%1 Dateien"); },
         QStringLiteral("parleyminder_de.ts: \u201C%L1 files\u201D (Recorder) has %1 where English has %L1 (argument 1)")},
        {"empty plural form", [](QList<Message>& m) { m[2].forms[1].clear(); },
         QStringLiteral("parleyminder_de.ts: \u201C%n recordings\u201D (Recorder) has an empty plural form")},
        {"plural without count", [](QList<Message>& m) { m[2].forms[1] = QStringLiteral("Aufnahmen"); },
         QStringLiteral("parleyminder_de.ts: \u201C%n recordings\u201D (Recorder) has a plural form without %n")},
        {"no plural forms",
         [](QList<Message>& m) {
             // Now the message is written as an ordinary one with translation as its text; its
             // forms are still there but no longer used.
             m[2].isPlural = false;
             m[2].translation = QStringLiteral("Aufnahmen");
         },
         QStringLiteral("parleyminder_de.ts: \u201C%n recordings\u201D (Recorder) has no plural forms")},
        {"repeated key", [](QList<Message>& m) { m.append(m[0]); },
         QStringLiteral("parleyminder_de.ts has 1 key(s) more than once: \u201COpen\u201D (Recorder)")},
        {"extra key", [](QList<Message>& m) { m.append(plain(QStringLiteral("Old"), QStringLiteral("Alt"), QStringLiteral("Gone"))); },
         QStringLiteral("parleyminder_de.ts has 1 key(s) English hasn't: \u201COld\u201D (Gone)")},
    };
    for (const Case& each : cases) {
        QList<Message> german = germanMessages();
        each.change(german);
        writeTranslations(QStringLiteral("en"), englishMessages());
        writeTranslations(QStringLiteral("de"), german);
        const auto [lines, status] = run();
        // The first line holds the counts and is left out of the comparison; the problem and the
        // summary have to be all that follows.
        EXPECT_EQ(lines.mid(1), (QStringList{QStringLiteral("FAIL localization: ") + each.problem,
                                             QStringLiteral("Localization: 1 failure(s)")}))
            << each.name;
        EXPECT_EQ(status, 1) << each.name;
    }
}

TEST_F(LocalizationChecksTest, MissingKeysAreNamedTenAtATime)
{
    QList<Message> english;
    // The numbers are padded to two digits, so "Key 02" sorts before "Key 10" and order by text is
    // the same as order by number.
    for (int index = 1; index <= 14; ++index)
        english.append(plain(QStringLiteral("Key %1").arg(index, 2, 10, QLatin1Char('0'))));
    writeTranslations(QStringLiteral("en"), english);
    // German keeps keys 13 and 14 and lacks the first 12, of which ten are named and "and 2 more"
    // stands for the rest.
    writeTranslations(QStringLiteral("de"), english.mid(12));
    QStringList named;
    for (int index = 1; index <= 10; ++index)
        named.append(QStringLiteral("\u201CKey %1\u201D (Recorder)").arg(index, 2, 10, QLatin1Char('0')));
    const auto [lines, status] = run();
    // Only the line after the counts is compared: the two keys German does have are unfinished and
    // so give problems of their own.
    EXPECT_EQ(lines.mid(1, 1), QStringList{QStringLiteral("FAIL localization: parleyminder_de.ts lacks 12 English key(s): ")
                                           + named.join(QStringLiteral(", ")) + QStringLiteral(" and 2 more")});
    EXPECT_EQ(status, 1);
}

// The failure is the first line printed: no counts come before it, because the checks stop as soon
// as a file they depend on is absent or unreadable. The closing line still gives the number of
// failures.
TEST_F(LocalizationChecksTest, AFileThatCantBeReadEndsTheChecksWithoutASummary)
{
    struct Case {
        const char* name;
        std::function<void(LocalizationChecksTest&)> make;
        QString problem;
    };
    const QList<Case> cases{
        {"no English", [](LocalizationChecksTest& t) { t.writeTranslations(QStringLiteral("de"), germanMessages()); },
         QStringLiteral("no parleyminder_en.ts in ") + m_root.path() + QStringLiteral("/Resources/translations")},
        {"bad XML",
         [](LocalizationChecksTest& t) {
             t.writeTranslations(QStringLiteral("en"), englishMessages());
             t.write(QStringLiteral("Resources/translations/parleyminder_de.ts"), "<?xml version=\"1.0\"?>\n<TS>\n<context>\n</TS>\n");
         },
         QStringLiteral("parleyminder_de.ts: Opening and ending tag mismatch. (line 4)")},
    };
    for (const Case& each : cases) {
        // Empties the tree between cases, or the first case's German file would still lie there.
        // The root itself goes too and is made again at the same path, which the expected texts
        // contain.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        each.make(*this);
        const auto [lines, status] = run();
        EXPECT_EQ(lines, (QStringList{QStringLiteral("FAIL localization: ") + each.problem,
                                      QStringLiteral("Localization: 1 failure(s)")}))
            << each.name;
        EXPECT_EQ(status, 1);
    }
}

// The order of the choice is the source tree's translations, then the program's own, then a
// failure. The steps build on one another: first the tree has none, then it gets some, then they
// are removed.
TEST_F(LocalizationChecksTest, OutsideASourceTreeTheProgramsOwnTranslationsAreChecked)
{
    QTemporaryDir own;
    const auto writeOwn = [&own](const QString& language, const QList<Message>& messages) {
        QFile file(own.filePath(QStringLiteral("parleyminder_") + language + QStringLiteral(".ts")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(translationFile(messages));
    };
    writeOwn(QStringLiteral("en"), englishMessages());
    writeOwn(QStringLiteral("de"), germanMessages());
    const QString summary = QStringLiteral("Localization: de against en, 5 English keys, 0 literals read in the code");
    // The root is still empty here, so both languages and all five keys must come from the folder
    // passed in.
    EXPECT_EQ(run(own.path()), std::pair(QStringList{summary, QStringLiteral("Localization: passed")}, 0));

    // A source tree's own translations come first.
    writeTranslations(QStringLiteral("en"), englishMessages().mid(1));
    // Four keys and no German show that the tree's files replace the program's own and aren't
    // merged with them.
    EXPECT_EQ(run(own.path()).first.value(0), QStringLiteral("Localization:  against en, 4 English keys, 0 literals read in the code"));

    // With the tree's translations gone and a folder that doesn't exist given as the program's
    // own, neither choice is left. The failure names the place in the source tree where they were
    // looked for.
    QDir(m_root.filePath(QStringLiteral("Resources"))).removeRecursively();
    EXPECT_EQ(run(own.filePath(QStringLiteral("missing"))),
              std::pair(QStringList{QStringLiteral("FAIL localization: no translations to check: the program carries none, "
                                                   "and there is no ")
                                        + m_root.path() + QStringLiteral("/Resources/translations"),
                                    QStringLiteral("Localization: 1 failure(s)")},
                        1));
}

// A text of the desktop entry is found by its context, the file's name, and by its comment, the
// entry's key; the source has to equal the value in the file. The entry changes between the two
// runs while the translations stay as they are.
TEST_F(LocalizationChecksTest, EnglishRepeatsTheDesktopEntrysTexts)
{
    QList<Message> english = englishMessages();
    const QString context = QStringLiteral("parleyminder.desktop");
    english.append(plain(QStringLiteral("Parleyminder"), {}, context, QStringLiteral("Name")));
    english.append(plain(QStringLiteral("Call Recorder"), {}, context, QStringLiteral("GenericName")));
    english.append(plain(QStringLiteral("Records calls and transcribes them"), {}, context, QStringLiteral("Comment")));
    writeTranslations(QStringLiteral("en"), english);
    write(QStringLiteral("Resources/parleyminder.desktop"),
          "[Desktop Entry]\nName=Parleyminder\nGenericName=Call Recorder\nComment=Records calls and transcribes them\n");
    // The three texts agree at first, so the later failure can come only from the changed
    // GenericName.
    EXPECT_EQ(run().second, 0);
    write(QStringLiteral("Resources/parleyminder.desktop"),
          "[Desktop Entry]\nName=Parleyminder\nGenericName=Meeting Recorder\nComment=Records calls and transcribes them\n");
    EXPECT_EQ(run().first.mid(1, 1), QStringList{QStringLiteral(
                                         "FAIL localization: parleyminder_en.ts: \u201CGenericName\u201D isn't what parleyminder.desktop says")});
}

// Four literals are counted: "Recorded" in x.cpp, and the two "Recorded" texts and "a\nb" in
// y.cpp. The #include path and the tr call in a comment don't count. Two of the four are problems,
// one because it isn't in a tr call and one because English has no such key.
TEST_F(LocalizationChecksTest, SourcesAreReadForTextsThatBypassTranslation)
{
    writeTranslations(QStringLiteral("en"), englishMessages());
    // The label is on the third line, after an #include and an empty line, which the ":3" in the
    // expected problem relies on.
    write(QStringLiteral("src/x.cpp"), "#include \"x.h\"\n\nlabel->setText(\"Recorded\");\n");
    write(QStringLiteral("src/App/y.cpp"),
          "tr(\"Recorded %1 calls\"); tr(\"Recorded %1 cars\");\ntr(\"a\\nb\");\n  // tr(\"Gone\");\n");
    // Left out by a name ending in SelfTest, by an upper-case suffix, by the SelfTests folder and
    // by lying outside src. Reading any of them would add a literal and a problem about "Never".
    for (const char* unread : {"src/FooSelfTest.cpp", "src/x.CPP", "src/SelfTests/Usage/z.cpp", "outside/w.cpp"})
        write(QString::fromUtf8(unread), "label->setText(\"Never\");\n");
    // Links are never followed: neither a folder's nor a file's, nor one back to a parent.
    ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("outside")), m_root.filePath(QStringLiteral("src/Linked"))));
    ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("outside/w.cpp")), m_root.filePath(QStringLiteral("src/l.cpp"))));
    // The folder src/App exists because y.cpp was written into it above. Following this link would
    // lead from src back into src without end.
    ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("src")), m_root.filePath(QStringLiteral("src/App/Up"))));
    const auto [lines, status] = run();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Localization:  against en, 5 English keys, 4 literals read in the code"),
                                  QStringLiteral("FAIL localization: x.cpp:3: \"Recorded\" isn't translated"),
                                  QStringLiteral("FAIL localization: y.cpp:1: \"Recorded %1 cars\" isn't in parleyminder_en.ts"),
                                  QStringLiteral("Localization: 2 failure(s)")}));
    EXPECT_EQ(status, 1);
}

// The bytes ff and fe can't occur in UTF-8. The untranslated label in x.cpp would be a failure in
// a full run, but it isn't reported: one unreadable source ends the checks, with that single
// failure and no line of counts.
TEST_F(LocalizationChecksTest, ASourceThatIsntUTF8EndsTheChecks)
{
    writeTranslations(QStringLiteral("en"), englishMessages());
    write(QStringLiteral("src/x.cpp"), "label->setText(\"Recorded\");\n");
    write(QStringLiteral("src/y.cpp"), "tr(\"\xff\xfe\");\n");
    const auto [lines, status] = run();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("FAIL localization: y.cpp: isn't UTF-8"),
                                  QStringLiteral("Localization: 1 failure(s)")}));
    EXPECT_EQ(status, 1);
}

} // namespace
} // namespace pm
