/*
 * Checks which files count as companions of a recording, meaning files named "<recording> -
 * <name>", and in what order they come. The lists are written out by hand and no folder is read.
 * companions answers for one recording and companionsByRecording for a whole set, and both must
 * give a file to the same owner. names reduces a result to the part after the recording's name, in
 * result order.
 */
#include "Library/RecordingLibrary.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

QStringList names(const QList<RecordingLibrary::NamedFile>& files)
{
    QStringList result;
    for (const auto& file : files)
        result.append(file.name);
    return result;
}

TEST(RecordingLibraryCompanions, FindsCompanionsInTheFileManagersOrder)
{
    // "B - " has nothing after the separator, "B-Notes" lacks the spaces and "BB - Other" belongs
    // to another name, so three of the six are left for "B".
    const QList<RecordingLibrary::NamedFile> among = {
        {"B - Summary", "/r/B - Summary.md", {}}, {"B - notes 10", "/r/B - notes 10.md", {}},
        {"B - notes 9", "/r/B - notes 9.md", {}}, {"B - ", "/r/B - .md", {}},
        {"B-Notes", "/r/B-Notes.md", {}},         {"BB - Other", "/r/BB - Other.md", {}},
    };
    const auto found = RecordingLibrary::companions("B", among);
    EXPECT_EQ(names(found), QStringList({"notes 9", "notes 10", "Summary"}));
    EXPECT_EQ(found[0].url, "/r/B - notes 9.md");
    EXPECT_TRUE(RecordingLibrary::companions("C", among).isEmpty());
}

TEST(RecordingLibraryCompanions, GoToTheLongestRecordingNameOnly)
{
    // With "A" alone both files are its own. Once "A - B" is a recording too, "A - B - Summary" is
    // its "Summary" and no longer the "B - Summary" of "A".
    const QList<RecordingLibrary::NamedFile> among = {{"A - B - Summary", "/r/A - B - Summary.md", {}},
                                                      {"A - C - Summary", "/r/A - C - Summary.md", {}}};
    EXPECT_EQ(names(RecordingLibrary::companions("A", among)), QStringList({"B - Summary", "C - Summary"}));
    const QSet<QString> recordings = {"A", "A - B"};
    EXPECT_EQ(names(RecordingLibrary::companions("A", among, recordings)), QStringList({"C - Summary"}));
    EXPECT_EQ(names(RecordingLibrary::companions("A - B", among, recordings)), QStringList({"Summary"}));
    const auto grouped = RecordingLibrary::companionsByRecording(recordings, among);
    EXPECT_EQ(names(grouped.value("A")), QStringList({"C - Summary"}));
    EXPECT_EQ(names(grouped.value("A - B")), QStringList({"Summary"}));
}

TEST(RecordingLibraryCompanions, ComparesNamesLikeTheFileManager)
{
    // Digits compare as a number (9 before 10), letters without regard to case, and a name comes
    // before its longer form.
    EXPECT_LT(RecordingLibrary::compareNames("notes 9", "notes 10"), 0);
    EXPECT_LT(RecordingLibrary::compareNames("apple", "Banana"), 0);
    EXPECT_GT(RecordingLibrary::compareNames("X 2", "X"), 0);
    EXPECT_EQ(RecordingLibrary::compareNames("Summary", "summary"), 0);
}

} // namespace
} // namespace pm
