/*
 * Checks a lookup from old file paths to new ones, built from a list of moves, and its use for
 * carrying tables keyed by path over to the new places. Redundant dots and slashes don't matter on
 * either side. A moved path gives its cleaned destination, any other path comes back exactly as
 * the caller spelt it.
 */
#include "Library/MovedPaths.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm::moved_paths_test {

TEST(MovedPaths, FollowsMovesHoweverEitherSideIsSpelt)
{
    // The first two sources both clean to /r/A.m4a, so the move to C.m4a is ignored. The first
    // destination, /r/x/../B.m4a, comes out as /r/B.m4a.
    const MovedPaths places({{QStringLiteral("/r/./A.m4a"), QStringLiteral("/r/x/../B.m4a")},
                             {QStringLiteral("/r/A.m4a"), QStringLiteral("/r/C.m4a")},
                             {QStringLiteral("/r//A.txt"), QStringLiteral("/r/B.txt")}});
    const struct {
        QString path;
        bool moved;
        QString place;
    } cases[] = {
        {QStringLiteral("/r/A.m4a"), true, QStringLiteral("/r/B.m4a")},   // the first move of a path wins
        {QStringLiteral("/r/s/../A.m4a"), true, QStringLiteral("/r/B.m4a")},
        {QStringLiteral("/r/A.txt"), true, QStringLiteral("/r/B.txt")},
        {QStringLiteral("/r/./Z.m4a"), false, QStringLiteral("/r/./Z.m4a")},   // unmoved: as given
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(places.moved(row.path), row.moved);
        EXPECT_EQ(places.of(row.path), row.place);
    }
    EXPECT_EQ(places.ofKey(QStringLiteral("/r/A.m4a")), QStringLiteral("/r/B.m4a"));
    EXPECT_EQ(places.ofKey(QStringLiteral("/r/Z.m4a")), QStringLiteral("/r/Z.m4a"));
}

TEST(MovedPaths, ATableKeepsItsValuesUnderTheNewKeys)
{
    const MovedPaths places({{QStringLiteral("/r/A.m4a"), QStringLiteral("/r/B.m4a")}});
    const QHash<QString, int> moved = places.rekeyed(QHash<QString, int>{{QStringLiteral("/r/A.m4a"), 1},
                                                                          {QStringLiteral("/r/Z.m4a"), 2}});
    EXPECT_EQ(moved, (QHash<QString, int>{{QStringLiteral("/r/B.m4a"), 1}, {QStringLiteral("/r/Z.m4a"), 2}}));
    // Two entries landing on one key: one of them keeps it.
    const QHash<QString, int> merged = places.rekeyed(QHash<QString, int>{{QStringLiteral("/r/A.m4a"), 1},
                                                                           {QStringLiteral("/r/B.m4a"), 2}});
    // Just the key is checked: whether 1 or 2 survives is left open.
    EXPECT_EQ(merged.keys(), QList<QString>{QStringLiteral("/r/B.m4a")});
}

} // namespace pm::moved_paths_test
