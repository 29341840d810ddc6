/*
 * Writes browser session files with SNSSWriter and checks which tab addresses SNSSReader finds
 * open in them. A session is a header followed by a log of records, and the reader replays them in
 * order, so later records move, replace or close what earlier ones set up. One test runs a table
 * of sessions held in memory, whole and damaged. The other goes through a real file to check the
 * limit on how much of it is read.
 */
#include "Platform/BrowserTabs/SNSSReader.h"
#include "Support/QtPrinters.h"
#include "Support/SNSSWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace pm {
namespace {

using test::SNSSWriter;

// Tab 1 went to example.com, then to a Meet room, which is selected; tab 2 was closed.
SNSSWriter meetSession()
{
    // The argument order differs between calls: setTabWindow takes the window, then the tab, while
    // setTabIndexInWindow and updateTabNavigation start with the tab. The index given to
    // updateTabNavigation is the place in that tab's own history.
    SNSSWriter session;
    session.setTabWindow(1, 1)
        .setTabIndexInWindow(1, 0)
        .updateTabNavigation(1, 0, "https://example.com/", "Example")
        .updateTabNavigation(1, 1, "https://meet.google.com/abc-defg-hij", "Meet")
        .setSelectedNavigationIndex(1, 1)
        .setTabWindow(1, 2)
        .setTabIndexInWindow(2, 1)
        .updateTabNavigation(2, 0, "https://teams.microsoft.com/l/x")
        .tabClosed(2);
    return session;
}

QByteArray randomBytes(qsizetype count)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(29);
    QByteArray bytes;
    for (qsizetype i = 0; i < count; ++i)
        bytes.append(char(generator.bounded(256)));
    return bytes;
}

TEST(SNSSReader, OpenTabsInWindowAndTabOrder)
{
    const QByteArray meet = meetSession().bytes();
    // No value means that the bytes aren't a session at all, as without a header; an empty list
    // means a readable session with no open tab. The reader has to keep the two apart.
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QStringList> urls;
    };
    const Case cases[] = {
        {"the selected navigation of each open tab", meet, QStringList{"https://meet.google.com/abc-defg-hij"}},
        {"a cut last record keeps the rest",
         SNSSWriter(meetSession()).updateTabNavigation(1, 2, "https://late.example/").bytes().chopped(3),
         QStringList{"https://meet.google.com/abc-defg-hij"}},
        {"a record cut in its size keeps the rest", meet + QByteArray(1, '\x09'),
         QStringList{"https://meet.google.com/abc-defg-hij"}},
        {"100 random bytes", randomBytes(100), std::nullopt},
        {"no header", "SNS", std::nullopt},
        {"a header alone", SNSSWriter(1).bytes(), QStringList{}},
        {"windows in order of appearance, tabs by index",
         SNSSWriter()
             .setTabWindow(7, 70).setTabIndexInWindow(70, 1).updateTabNavigation(70, 0, "https://b/")
             .setTabWindow(7, 71).setTabIndexInWindow(71, 0).updateTabNavigation(71, 0, "https://a/")
             .setTabWindow(3, 30).updateTabNavigation(30, 0, "https://c/")
             .bytes(),
         QStringList{"https://a/", "https://b/", "https://c/"}},
        {"a closed window takes its tabs along",
         SNSSWriter()
             .setTabWindow(1, 1).updateTabNavigation(1, 0, "https://kept/")
             .setTabWindow(2, 2).updateTabNavigation(2, 0, "https://gone/")
             .windowClosed(2)
             .bytes(),
         QStringList{"https://kept/"}},
        {"a tab moved to another window follows it",
         SNSSWriter()
             .setTabWindow(1, 1).updateTabNavigation(1, 0, "https://moved/")
             .setTabWindow(2, 2).updateTabNavigation(2, 0, "https://stays/")
             .setTabWindow(2, 1).setTabIndexInWindow(1, 1)
             .windowClosed(1)
             .bytes(),
         QStringList{"https://stays/", "https://moved/"}},
        {"without a selection, the latest navigation",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 1, "https://second/")
             .updateTabNavigation(1, 0, "https://first/").bytes(),
         QStringList{"https://second/"}},
        {"a selection without its navigation, the latest",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 0, "https://only/")
             .setSelectedNavigationIndex(1, 4).bytes(),
         QStringList{"https://only/"}},
        {"a navigation written again replaces the old one",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 0, "https://old/")
             .updateTabNavigation(1, 0, "https://new/").bytes(),
         QStringList{"https://new/"}},
        {"a tab in no window is not open",
         SNSSWriter().updateTabNavigation(1, 0, "https://nowhere/").bytes(), QStringList{}},
        {"a tab with an empty address is left out",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 0, "").setTabWindow(1, 2)
             .updateTabNavigation(2, 0, "https://x/").bytes(),
         QStringList{"https://x/"}},
        {"an address longer than its record is skipped",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 0, "https://good/")
             .record(6, QByteArray::fromHex("0e000000" "01000000" "01000000" "ff000000" "6869"))
             .bytes(),
         QStringList{"https://good/"}},
        {"a pickle longer than its record is skipped",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 0, "https://good/")
             .record(6, QByteArray::fromHex("ff000000" "01000000" "01000000" "02000000" "68690000"))
             .bytes(),
         QStringList{"https://good/"}},
        {"a negative address length is skipped",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 0, "https://good/")
             .record(6, QByteArray::fromHex("10000000" "01000000" "01000000" "feffffff" "68690000"))
             .bytes(),
         QStringList{"https://good/"}},
        {"short payloads are skipped",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 0, "https://good/")
             .record(0, "\x05").record(7, "").record(16, "\x01").record(6, "\x01\x00").bytes(),
         QStringList{"https://good/"}},
        {"a record without a command ends the file",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 0, "https://good/").bytes()
             + QByteArray(2, '\0') + SNSSWriter().setTabWindow(1, 2).updateTabNavigation(2, 0, "https://after/")
                                         .bytes().mid(8),
         QStringList{"https://good/"}},
        {"bytes that aren't UTF-8 are replaced",
         SNSSWriter().setTabWindow(1, 1).updateTabNavigation(1, 0, "https://x/\xff").bytes(),
         QStringList{QStringLiteral("https://x/\uFFFD")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SNSSReader::openTabURLs(QByteArrayView(c.bytes)), c.urls) << c.name;
}

TEST(SNSSReader, AFileIsReadUpTo64MiB)
{
    const QString path = QDir::tempPath() + "/Session_1";
    SNSSWriter session;
    session.setTabWindow(1, 1).updateTabNavigation(1, 0, "https://first/");
    // Pieces from further writers are joined on with mid(8), which drops the eight-byte header
    // each writer puts first; a header in the middle would be read as a record.
    QByteArray bytes = session.bytes();
    // Records of no interest exactly up to the limit, then a tab beyond it.
    constexpr qsizetype kFiller = 60000;
    // Two bytes of size and one of command. The size can't exceed 65535, which is why the filler
    // is made of many records of 60000 bytes instead of a single one.
    constexpr qsizetype kRecordHead = 3;
    // Stopping while two record heads still fit beside a filler leaves room for a last record that
    // isn't empty. With 60007 bytes left, another filler takes 60003 and leaves 4, a head and one
    // byte. With 60006 left the loop ends and the last payload is 60003 bytes, still within the
    // two-byte size.
    while (SNSSReader::kLongestRead - bytes.size() > kFiller + 2 * kRecordHead)
        bytes += SNSSWriter().record(99, QByteArray(kFiller, 'f')).bytes().mid(8);
    const qsizetype last = qsizetype(SNSSReader::kLongestRead - bytes.size()) - kRecordHead;
    bytes += SNSSWriter().record(99, QByteArray(last, 'f')).bytes().mid(8);
    ASSERT_EQ(bytes.size(), SNSSReader::kLongestRead);
    bytes += SNSSWriter().setTabWindow(1, 2).updateTabNavigation(2, 0, "https://beyond/").bytes().mid(8);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    // QFile buffers its writes; closing it puts the tail of the data on disk before the reader
    // opens the path.
    file.close();

    // The limit belongs to reading by path: there the second tab, which starts right at the limit,
    // is not seen. The same bytes passed as a view are read to their end and give both tabs.
    EXPECT_EQ(SNSSReader::openTabURLs(path), QStringList{"https://first/"});
    EXPECT_EQ(SNSSReader::openTabURLs(QByteArrayView(bytes)),
              (QStringList{"https://first/", "https://beyond/"}));
    // A file that can't be opened gives no value, not an empty list.
    EXPECT_EQ(SNSSReader::openTabURLs(QDir::tempPath() + "/missing"), std::nullopt);
}

} // namespace
} // namespace pm
