#include "Library/EventLoopWaiting.h"
#include "Library/ScriptedImport.h"
#include "MainWindow/ImportRow.h"
#include "Support/Screenshots.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

const QString kA = QStringLiteral("/in/a.wav");
const QString kB = QStringLiteral("/in/b.wav");
const QString kC = QStringLiteral("/in/c.wav");

} // namespace

TEST(ImportRowTest, TextsFollowTheImportInProgress)
{
    const AudioImporter::Current two{QStringLiteral("/in/Interview.wav"), 0.125, 2};
    EXPECT_EQ(ImportRow::statusText(two), QStringLiteral("Importing \u00B7 2 more after it"));
    EXPECT_EQ(ImportRow::accessibleName(two), QStringLiteral("Importing Interview.wav"));
    EXPECT_EQ(ImportRow::accessibleValue(two), QStringLiteral("13 percent"));
    const AudioImporter::Current last{QStringLiteral("/in/Interview.wav"), 0.994, 0};
    EXPECT_EQ(ImportRow::statusText(last), QStringLiteral("Importing"));
    EXPECT_EQ(ImportRow::accessibleValue(last), QStringLiteral("99 percent"));
}

TEST(ImportRowTest, TheRowShowsOnlyWhileImporting)
{
    ScriptedImport script;
    AudioImporter importer([] { return QStringLiteral("/recordings"); }, script.function());
    ImportRow row(importer);
    EXPECT_TRUE(row.isHidden());
    importer.importFiles({kA, kB, kC});
    ASSERT_TRUE(test::waitUntil([&] { return !row.isHidden(); }));
    saveScreenshot(row, "ImportRow");
    importer.cancel();
    ASSERT_TRUE(test::waitUntil([&] { return !importer.isImporting(); }));
    EXPECT_TRUE(row.isHidden());
}
