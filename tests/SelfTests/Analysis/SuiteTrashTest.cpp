// The suite's own discards: answers move into its Trash, each under a name of its own, or are
// deleted outright.

#include "SelfTests/Analysis/SuiteTrash.h"

#include "Platform/FileError.h"

#include "Support/QtPrinters.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(SuiteTrash, DiscardedFilesMoveIntoTheSuitesTrashEachUnderANameOfItsOwn)
{
    QTemporaryDir suite;
    const QString answer = suite.filePath("Call - Summary.md");
    const auto discard = SuiteTrash::discard(suite.path());
    for (const QByteArray& text : {QByteArray("first"), QByteArray("second")}) {
        QFile file(answer);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        discard(answer);
        EXPECT_FALSE(QFile::exists(answer));
    }
    const QString trash = SuiteTrash::folder(suite.path());
    QStringList texts;
    for (const QString& name : QDir(trash).entryList({"* Call - Summary.md"}, QDir::Files)) {
        QFile kept(trash + '/' + name);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << name.toStdString();
        texts.append(QString::fromUtf8(kept.readAll()));
    }
    texts.sort();
    EXPECT_EQ(texts, QStringList({"first", "second"}));
    EXPECT_THROW(discard(suite.filePath("missing.md")), FileError);
}

TEST(SuiteTrash, ADeletedFileIsGoneAndAMissingOneThrows)
{
    QTemporaryDir suite;
    const QString answer = suite.filePath("Call - Summary.md");
    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SuiteTrash::deleteOutright(answer);
    EXPECT_FALSE(QFile::exists(answer));
    EXPECT_THROW(SuiteTrash::deleteOutright(answer), FileError);
}

} // namespace
} // namespace pm
