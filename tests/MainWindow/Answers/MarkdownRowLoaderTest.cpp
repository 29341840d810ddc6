#include "MainWindow/Answers/MarkdownRowLoader.h"

#include "Support/SpinUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;

namespace {

const QString kShortAnswer = QStringLiteral("# Notes\n\nThe budget moves to March.\n\n- Ana sends the figures\n");

// Takes rows until the reader says the answer is read, without turning the event loop, so that
// the reader's announcement is still on its way.
bool takeUntilComplete(MarkdownRowLoader& loader, std::vector<MarkdownRowLoader::Row>& rows)
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        MarkdownRowLoader::Batch batch = loader.take();
        rows.insert(rows.end(), batch.rows.begin(), batch.rows.end());
        if (batch.complete)
            return true;
        std::this_thread::yield();
    }
    return false;
}

} // namespace

// A loader told of its rows on the main thread while it lives, and never once it is gone: an
// announcement on its way to a loader destroyed meanwhile is dropped, not delivered to freed
// memory (AddressSanitizer sees the difference).
TEST(MarkdownRowLoader, AnnouncesRowsWhileItLivesAndDropsTheAnnouncementOnceGone)
{
    int arrivals = 0;
    {
        MarkdownRowLoader loader([&arrivals] { ++arrivals; });
        loader.start(MarkdownRowBuilder(kShortAnswer));
        ASSERT_TRUE(test::spinUntil([&] { return arrivals == 1; }));
        std::vector<MarkdownRowLoader::Row> rows;
        ASSERT_TRUE(takeUntilComplete(loader, rows));
        EXPECT_FALSE(rows.empty());
    }

    arrivals = 0;
    auto loader = std::make_unique<MarkdownRowLoader>([&arrivals] { ++arrivals; });
    loader->start(MarkdownRowBuilder(kShortAnswer));
    std::vector<MarkdownRowLoader::Row> rows;
    ASSERT_TRUE(takeUntilComplete(*loader, rows));
    // Going away joins the reader, which announces once it has handed its last rows over.
    loader.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(arrivals, 0);
}
