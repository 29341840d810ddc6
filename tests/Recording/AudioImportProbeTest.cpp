/*
 * Hands the same unusable paths to AV::openInput, as the players' way in, and to
 * AudioImport::Probe::read, and compares the type and wording of what they throw. failureOf turns
 * an exception into one line of text with its type in front, so a table can hold both expectations
 * side by side. part and overstatedTag build the one damaged WAV byte by byte.
 */
#include "Recording/AudioImportProbe.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/FileError.h"
#include "Recording/AudioImportFailure.h"
#include "Support/HangGuard.h"
#include "Support/NonFiles.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>

namespace pm {
namespace {

// Lays out one RIFF part: a four-letter name, a little-endian size, then the body. The claimed
// size is written as given and not compared with the body, which is what lets a caller overstate
// it.
QByteArray part(const char* name, quint32 claimed, const QByteArray& body)
{
    char size[4];
    qToLittleEndian(claimed, size);
    return QByteArray(name, 4) + QByteArray(size, 4) + body;
}

// A WAV whose tag part claims a gigabyte.
QByteArray overstatedTag()
{
    // The LIST part is 12 bytes long, but claims 0x40000000, or 1,073,741,824, bytes of body.
    const QByteArray parts = part("LIST", 0x40000000, "INFO");
    // The outer size is true: 12 bytes of parts plus 4 for WAVE makes 16. That leaves the LIST
    // part as the one false claim.
    return part("RIFF", quint32(parts.size() + 4), "WAVE" + parts);
}

// The type and the description of what the call threw; "" when it threw nothing.
QString failureOf(const std::function<void()>& call)
{
    // An exception of another type isn't caught here and fails the test by itself.
    try {
        call();
    } catch (const AudioImport::Failure& failure) {
        return QStringLiteral("import failure: ") + failure.localizedDescription();
    } catch (const FileError& error) {
        return QStringLiteral("file error: ") + error.localizedDescription();
    } catch (const AudioFileError& error) {
        return QStringLiteral("audio file error: ") + error.localizedDescription();
    }
    return {};
}

TEST(AudioImportProbe, RefusesWhatThePlayersRefuseEachInItsOwnWords)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    // Returns the full path, so the table below can write a file and name it in one go.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // Pipe.wav in the last case is one of these three. Gone.wav is written nowhere, which is its
    // point.
    ASSERT_EQ(test::makeNonFiles(folder.path(), QStringLiteral("wav")).size(), 3);
    const struct {
        QString path;
        const char* player;
        const char* probe;
    } cases[] = {
        {write(QStringLiteral("Tagged.wav"), overstatedTag()),
         "audio file error: The audio file can't be used: its part named “LIST” claims more bytes than the whole file holds",
         "import failure: “Tagged.wav” can't be read: its part named “LIST” claims more bytes than the whole file holds"},
        {write(QStringLiteral("Notes.wav"), "Hello, this is just text.\nNot audio at all.\n"),
         "audio file error: The audio file can't be used: Invalid data found when processing input",
         "import failure: “Notes.wav” can't be read: Invalid data found when processing input"},
        {dir.filePath(QStringLiteral("Gone.wav")),
         "audio file error: The audio file can't be used: No such file or directory",
         "import failure: “Gone.wav” can't be read: No such file or directory"},
        {dir.filePath(QStringLiteral("Pipe.wav")),
         "audio file error: The audio file can't be used: “Pipe.wav” isn't a regular file.",
         "file error: “Pipe.wav” isn't a regular file."},
    };
    for (const auto& entry : cases) {
        // Opening a named pipe for reading waits for a writer, so a missing check would hang here
        // instead of failing.
        const test::HangGuard guard("opening " + entry.path.toStdString());
        const QString name = QFileInfo(entry.path).fileName();
        // openInput gets just the path, and its texts speak of the audio file in general; the
        // probe is given a name to show and puts it in the message.
        EXPECT_EQ(failureOf([&] { AV::openInput(entry.path); }), QString::fromUtf8(entry.player)) << name.toStdString();
        EXPECT_EQ(failureOf([&] { AudioImport::Probe::read(entry.path, name); }), QString::fromUtf8(entry.probe))
            << name.toStdString();
    }
}

} // namespace
} // namespace pm
