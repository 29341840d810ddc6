// The built program reopening the remembered recording on a hostile transcript: SIGTERM sent
// while the window writes the text is served promptly and ends it in order, whatever the text holds.

#include "Support/ProgramCopy.h"
#include "Support/QtPrinters.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <gtest/gtest.h>

namespace pm {
namespace {

using test::Copy;
using test::Home;

// Generous for a sanitized build on a busy machine: a window that lays out the whole text in one
// turn takes minutes here. The program's own ending (the sanitizers' leak check over a large heap)
// is not counted against it.
constexpr int kServeCapMs = 10000;
constexpr int kCopyPatienceMs = 120000;

QString stamp(int seconds)
{
    return QStringLiteral("[%1:%2:%3]")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QByteArray oneLongLine()
{
    QByteArray text = "Call\n\n" + stamp(0).toUtf8() + " Speaker 1: ";
    while (text.size() < 10'000'000)
        text += "everyone keeps talking without a break ";
    return text + '\n';
}

QByteArray manySpeakers()
{
    QByteArray text = "Call\n\n";
    for (int speaker = 0; speaker < 100'000; ++speaker)
        text += (stamp(speaker) + QStringLiteral(" Speaker %1: Hello.\n").arg(speaker + 1)).toUtf8();
    return text;
}

QByteArray manyLines()
{
    QByteArray text = "Call\n\n";
    for (int line = 0; text.size() < 10'000'000; ++line)
        text += (stamp(line) + QStringLiteral(" Speaker %1: Line %2 of a long meeting about the budget.\n")
                                   .arg(line % 4 + 1)
                                   .arg(line))
                    .toUtf8();
    return text;
}

// A home whose main window reopens a recording with the given transcript.
void remember(const Home& home, const QByteArray& transcript)
{
    const QString folder = home.path("Recordings");
    const QString recording = folder + "/2025-03-04 10.30 Call.m4a";
    QDir().mkpath(folder);
    QFile(recording).open(QIODevice::WriteOnly);
    QFile text(folder + "/2025-03-04 10.30 Call.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(transcript);
    text.close();
    QDir().mkpath(home.path("config/Parleyminder"));
    QFile defaults(home.path("config/Parleyminder/com.northwick.parleyminder.json"));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write(QJsonDocument(QJsonObject{{"outputFolder", folder}, {"mainWindowRecording", recording}}).toJson());
}

TEST(HostileTranscriptProcess, SIGTERMWhileTheTextIsWrittenEndsTheProgramPromptly)
{
    const struct {
        const char* name;
        QByteArray (*text)();
    } cases[] = {{"one line of 10 MB", oneLongLine}, {"100,000 speakers", manySpeakers}, {"10 MB of lines", manyLines}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Home home;
        remember(home, test.text());
        Copy copy(home);
        ASSERT_TRUE(copy.says("writes a transcript")) << copy.said().toStdString();
        const qsizetype before = copy.said().size();
        copy.signal(SIGTERM);
        QDeadlineTimer served(kServeCapMs);
        EXPECT_TRUE(copy.says("quits on a termination signal", before)) << copy.said().toStdString();
        EXPECT_FALSE(served.hasExpired()) << "the signal waited for the text";
        EXPECT_TRUE(copy.endsWithin(kCopyPatienceMs)) << copy.said().toStdString();
        EXPECT_EQ(copy.finish(), 0) << copy.said().toStdString();
    }
}

} // namespace
} // namespace pm
