/*
 * Reads transcript files in two ways: at once through read, which returns the outcome, and through
 * load, whose outcome arrives later and is waited for by spinning until loadCount has moved. Small
 * files written to a temporary folder cover the outcomes and the order of loads. A generated file
 * of over three megabytes covers reading in blocks and the preview of a long file's beginning.
 * What the model makes of that file is compared with a parse of the same bytes decoded in one
 * piece.
 */
#include "MainWindow/Transcript/RecordingDetailModel.h"

#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;
using State = RecordingDetailModel::TranscriptState;

namespace {

// The file is closed as it goes out of scope, so the bytes are on disk before the caller reads the
// path. A file of the same name is overwritten. The check is an EXPECT because an ASSERT can't be
// used in a function that returns a value.
QString write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The index is the time in seconds: 3661 gives 3661 / 3600 = 1 hour, 61 % 60 = 1 minute and 1
// second, so the line begins with "[01:01:01] ".
QByteArray timedLine(int i, const QByteArray& speaker, const QByteArray& text)
{
    const QByteArray seconds = QByteArray::number(i % 60).rightJustified(2, '0');
    const QByteArray minutes = QByteArray::number(i / 60 % 60).rightJustified(2, '0');
    return "[0" + QByteArray::number(i / 3600) + ":" + minutes + ":" + seconds + "] " + speaker + ": " + text + "\n";
}

// A transcript of a few megabytes with its footer: a byte order mark, a header, lines of four
// speakers, and last a speaker heard nowhere else. Where the reads' blocks end (after 256 KiB,
// then every MiB) falls inside characters: a mark that begins a line and a "€".
QByteArray fewMegabytesOfTranscript()
{
    constexpr qsizetype kFirstBlockEnd = 256 << 10;
    // The literal is split after the mark because "C" is a hexadecimal digit and would otherwise
    // be taken into the escape before it.
    QByteArray bytes = "\xEF\xBB\xBF" "Call\nAttendees: Ann \xC2\xB7 Bo\n\n";
    int i = 0;
    // Stops up to 200 bytes early. A line is much shorter than that, so the padding that follows
    // has a positive length.
    for (; bytes.size() < kFirstBlockEnd - 200; ++i)
        bytes += timedLine(i, "Speaker " + QByteArray::number(i % 4 + 1), "Line " + QByteArray::number(i) + " of the caf\xC3\xA9.");
    // Brings the size to exactly two bytes before the block's end, line break included. The three
    // bytes of the next mark then lie two before the end and one after it.
    bytes += QByteArray(kFirstBlockEnd - 2 - bytes.size() - 1, 'x') + "\n";
    bytes += "\xEF\xBB\xBF" "Speaker 9: ";
    // The first "€" starts 12 bytes after the first block's end. The next end is 1048576 bytes on,
    // and 1048564 = 3 × 349521 + 1, so it falls after the first byte of a "€". The 1500000 bytes
    // written here reach well past it.
    for (int euro = 0; euro < 500000; ++euro)
        bytes += "\xE2\x82\xAC";
    bytes += "\n";
    for (; bytes.size() < (3 << 20); ++i)
        bytes += timedLine(i, "Speaker " + QByteArray::number(i % 4 + 1), "Line " + QByteArray::number(i) + ".");
    bytes += timedLine(i, "Latecomer", "Bye.");
    return bytes + "\n" + pm::Transcript::signature().toUtf8() + "\n";
}

// The yardstick for the reads in blocks: no block ends anywhere, so no character can be cut.
// Storing the result as a QString is what carries out the conversion, which decode only prepares.
Transcript parsedText(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return Transcript::parse(text);
}

TEST(RecordingDetailModelRead, TellsEachOutcome)
{
    QTemporaryDir folder;
    const QString good = write(folder, "good.txt", "Call\n\n[00:00:01] Ana: Hi.\n[00:00:02] Bo: Yo.\n");
    // A file with nothing but a line break counts as loaded without segments, not as failed or
    // missing.
    const QString empty = write(folder, "empty.txt", "\n");
    // Neither 0xFF nor 0xFE can occur in UTF-8. They stand after the header, so they can't pass
    // for a byte order mark.
    const QString broken = write(folder, "broken.txt", "Call\n\n\xff\xfe Ana\n");
    const QString missing = QDir(folder.path()).filePath("missing.txt");

    const State loaded = RecordingDetailModel::read(good);
    ASSERT_TRUE(loaded.isLoaded());
    EXPECT_EQ(loaded.transcript.speakers(), (QList<QString>{"Ana", "Bo"}));
    const State none = RecordingDetailModel::read(empty);
    ASSERT_TRUE(none.isLoaded());
    EXPECT_TRUE(none.transcript.segments.isEmpty());
    EXPECT_EQ(RecordingDetailModel::read(missing), State::missing());
    const State failed = RecordingDetailModel::read(broken);
    EXPECT_EQ(failed.kind, State::Kind::failed);
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("Couldn't read the transcript: "))) << failed.message.toStdString();
    // A reason has to follow the fixed beginning.
    EXPECT_GT(failed.message.size(), QStringLiteral("Couldn't read the transcript: ").size());
}

TEST(RecordingDetailModelLoad, AppliesOnlyTheLatestLoadWithItsSpeakers)
{
    QTemporaryDir folder;
    const QString first = write(folder, "first.txt", "Call\n\n[00:00:01] Ana: Hi.\n");
    const QString second = write(folder, "second.txt", "Call\n\n[00:00:01] Bo: Yo.\n[00:00:02] Cy: Hey.\n");
    RecordingDetailModel model;
    QSignalSpy changed(&model, &RecordingDetailModel::changed);
    // Before the first load the model already says it is loading.
    EXPECT_EQ(model.transcript(), State::loading());
    model.load(first);
    // Started before the event loop gets a turn, so the first load can't have been applied yet.
    // Ana must not show up, and the two loads together count as one.
    model.load(second);
    ASSERT_TRUE(test::spinUntil([&] { return model.loadCount() >= 1; }));
    EXPECT_EQ(model.speakers(), (QList<QString>{"Bo", "Cy"}));
    EXPECT_EQ(model.loadCount(), 1);
    EXPECT_EQ(changed.count(), 1);

    // A later load keeps the old content until it ends, then replaces it.
    QFile::remove(second);
    model.load(second);
    // Nothing has been waited for since the load began, so the old transcript has to be there
    // still.
    EXPECT_TRUE(model.transcript().isLoaded());
    ASSERT_TRUE(test::spinUntil([&] { return model.loadCount() == 2; }));
    EXPECT_EQ(model.transcript(), State::missing());
    EXPECT_TRUE(model.speakers().isEmpty());

    // A cancelled load changes nothing.
    model.load(first);
    model.cancel();
    // A cancelled load has no end to wait for, so another one is run after it. Its file was
    // removed above: the count goes from 2 to 3 and the state stays missing, whereas the cancelled
    // load would have brought Ana.
    model.load(second);
    ASSERT_TRUE(test::spinUntil([&] { return model.loadCount() == 3; }));
    EXPECT_EQ(model.transcript(), State::missing());
}

TEST(RecordingDetailModelRead, ALongFileReadsAsItsWholeTextDoes)
{
    QTemporaryDir folder;
    QByteArray bytes = fewMegabytesOfTranscript();
    const QString good = write(folder, "good.txt", bytes);
    const State loaded = RecordingDetailModel::read(good);
    ASSERT_TRUE(loaded.isLoaded());
    EXPECT_EQ(loaded.transcript, parsedText(bytes));
    EXPECT_EQ(loaded.transcript.header.value(0), QStringLiteral("Call"));
    EXPECT_TRUE(loaded.transcript.footer);

    // A byte that can't be UTF-8 far past the first blocks, and a character cut by the file's end.
    for (const QByteArray& broken : {bytes.left(bytes.size() - 100) + "\xff" + bytes.right(99), bytes + "\xE2\x82"}) {
        // The first variant swaps a single byte 100 from the end and keeps the length; the second
        // ends after two of the three bytes of a "€". Both must fail as a whole rather than give a
        // partial transcript.
        const State failed = RecordingDetailModel::read(write(folder, "broken.txt", broken));
        EXPECT_EQ(failed.kind, State::Kind::failed);
        EXPECT_TRUE(failed.message.startsWith(QStringLiteral("Couldn't read the transcript: "))) << failed.message.toStdString();
    }
}

// What the model showed when its preview came.
struct ModelAtPreview {
    State state;
    int loadCount = 0;
    QList<QString> speakers;
    std::optional<Transcript> preview;
};

TEST(RecordingDetailModelLoad, ALongFilePreviewsItsBeginningToTheTranscriptViewAlone)
{
    QTemporaryDir folder;
    const QByteArray bytes = fewMegabytesOfTranscript();
    const QString path = write(folder, "long.txt", bytes);
    RecordingDetailModel model;
    QList<ModelAtPreview> previews;
    QObject::connect(&model, &RecordingDetailModel::previewChanged, [&] {
        // Copied while the signal is being sent, because the model drops the preview once the
        // whole transcript is there.
        previews.append({model.transcript(), model.loadCount(), model.speakers(), model.preview()});
    });
    model.load(path);
    ASSERT_TRUE(test::spinUntil([&] { return model.loadCount() == 1; }));

    // The finished load drops the preview without a second previewChanged.
    ASSERT_EQ(previews.size(), 1);
    const ModelAtPreview& early = previews[0];
    EXPECT_EQ(early.state, State::loading());
    EXPECT_EQ(early.loadCount, 0);
    EXPECT_TRUE(early.speakers.isEmpty());
    ASSERT_TRUE(early.preview);
    const Transcript whole = parsedText(bytes);
    ASSERT_EQ(model.transcript(), State::loaded(whole));
    EXPECT_EQ(early.preview->header, whole.header);
    EXPECT_FALSE(early.preview->footer);
    EXPECT_FALSE(early.preview->paragraphs);
    ASSERT_GT(early.preview->segments.size(), 100);
    ASSERT_LT(early.preview->segments.size(), whole.segments.size());
    // A last line cut off where the preview ends would differ from the whole transcript's segment
    // here.
    EXPECT_EQ(early.preview->segments, whole.segments.first(early.preview->segments.size()));
    // The speakers are the whole transcript's: the last one speaks after the preview ends.
    EXPECT_EQ(model.speakers(), whole.speakers());
    EXPECT_EQ(model.speakers().back(), QStringLiteral("Latecomer"));
    EXPECT_FALSE(model.preview());

    // A small file has no preview; nor has a load of a loaded model.
    const QString small = write(folder, "small.txt", "Call\n\n[00:00:01] Ana: Hi.\n");
    for (const QString& url : {small, path}) {
        model.load(url);
        // Taken after load returns but before the event loop runs, so one more is the end of this
        // very load. The long file comes second, when the model already has the small one loaded.
        const int before = model.loadCount();
        ASSERT_TRUE(test::spinUntil([&] { return model.loadCount() == before + 1; }));
    }
    EXPECT_EQ(previews.size(), 1);
}

TEST(RecordingDetailModelLoad, ALoadCalledOffAfterItsPreviewPublishesNothingMore)
{
    QTemporaryDir folder;
    const QString path = write(folder, "long.txt", fewMegabytesOfTranscript());
    const QString small = write(folder, "small.txt", "Call\n\n[00:00:01] Ana: Hi.\n");
    RecordingDetailModel model;
    QSignalSpy previews(&model, &RecordingDetailModel::previewChanged);
    QSignalSpy changed(&model, &RecordingDetailModel::changed);
    // Called off as the preview comes, before the whole transcript can be applied.
    QObject::connect(&model, &RecordingDetailModel::previewChanged, [&] {
        // Cancelling drops the preview and sends previewChanged again from within this call. The
        // second time there is no preview, so the check keeps cancel from being called over and
        // over; the two signals are the count waited for below.
        if (model.preview())
            model.cancel();
    });
    model.load(path);
    ASSERT_TRUE(test::spinUntil([&] { return previews.count() == 2; }));
    EXPECT_FALSE(model.preview());
    EXPECT_EQ(model.transcript(), State::loading());

    model.load(small);
    // The count starts from 0, as the load called off was not counted. Its transcript would also
    // have shown as a second change or as other speakers.
    ASSERT_TRUE(test::spinUntil([&] { return model.loadCount() == 1; }));
    EXPECT_EQ(model.speakers(), QList<QString>{"Ana"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(previews.count(), 2);
}

} // namespace
