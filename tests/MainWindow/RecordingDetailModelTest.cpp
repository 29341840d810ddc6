#include "MainWindow/RecordingDetailModel.h"

#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;
using State = RecordingDetailModel::TranscriptState;

namespace {

QString write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(RecordingDetailModelRead, TellsEachOutcome)
{
    QTemporaryDir folder;
    const QString good = write(folder, "good.txt", "Call\n\n[00:00:01] Ana: Hi.\n[00:00:02] Bo: Yo.\n");
    const QString empty = write(folder, "empty.txt", "\n");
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
    EXPECT_GT(failed.message.size(), QStringLiteral("Couldn't read the transcript: ").size());
}

TEST(RecordingDetailModelLoad, AppliesOnlyTheLatestLoadWithItsSpeakers)
{
    QTemporaryDir folder;
    const QString first = write(folder, "first.txt", "Call\n\n[00:00:01] Ana: Hi.\n");
    const QString second = write(folder, "second.txt", "Call\n\n[00:00:01] Bo: Yo.\n[00:00:02] Cy: Hey.\n");
    RecordingDetailModel model;
    QSignalSpy changed(&model, &RecordingDetailModel::changed);
    EXPECT_EQ(model.transcript(), State::loading());
    model.load(first);
    model.load(second);
    ASSERT_TRUE(test::spinUntil([&] { return model.loadCount() >= 1; }));
    EXPECT_EQ(model.speakers(), (QList<QString>{"Bo", "Cy"}));
    EXPECT_EQ(model.loadCount(), 1);
    EXPECT_EQ(changed.count(), 1);

    // A later load keeps the old content until it ends, then replaces it.
    QFile::remove(second);
    model.load(second);
    EXPECT_TRUE(model.transcript().isLoaded());
    ASSERT_TRUE(test::spinUntil([&] { return model.loadCount() == 2; }));
    EXPECT_EQ(model.transcript(), State::missing());
    EXPECT_TRUE(model.speakers().isEmpty());

    // A cancelled load changes nothing.
    model.load(first);
    model.cancel();
    model.load(second);
    ASSERT_TRUE(test::spinUntil([&] { return model.loadCount() == 3; }));
    EXPECT_EQ(model.transcript(), State::missing());
}

} // namespace
