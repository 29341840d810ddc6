/*
 * Reads rows on a worker thread and passes them to the owner through a mailbox under a lock.
 * read() builds a stretch, adds it to the mailbox and announces it; take() empties the mailbox,
 * allows the next announcement and wakes a reader that waits for room.
 */
#include "MainWindow/Answers/MarkdownRowLoader.h"

#include <QDeadlineTimer>
#include <utility>

namespace pm {

namespace {

// A stretch of reading between hand-overs: short enough that a stop is seen at once.
constexpr int kStretchMs = 10;
constexpr qsizetype kStretchCharacters = 256 * 1024;

} // namespace

MarkdownRowLoader::MarkdownRowLoader(std::function<void()> arrived) : m_arrived(std::move(arrived)) {}

// m_work is declared last and so destroyed first, while the m_arrived that its announcement calls
// still exists.
MarkdownRowLoader::~MarkdownRowLoader() = default;

void MarkdownRowLoader::start(MarkdownRowBuilder builder)
{
    stop();
    // Each reading has its own mailbox, so rows of an earlier answer cannot mix with the new ones.
    m_mailbox = std::make_shared<Mailbox>();
    const std::function<void()> announce = m_work.guarded(std::function<void()>([this] { m_arrived(); }));
    m_work.start([builder = std::move(builder), mailbox = m_mailbox, announce](const std::stop_token& token) mutable {
        read(builder, *mailbox, announce, token);
    });
}

void MarkdownRowLoader::stop()
{
    m_work.discard();
    m_mailbox.reset();
}

MarkdownRowLoader::Batch MarkdownRowLoader::take()
{
    if (!m_mailbox)
        return {};
    std::lock_guard hold(m_mailbox->lock);
    // The complete flag stays behind in the emptied batch; only the rows are taken out.
    Batch taken = std::exchange(m_mailbox->batch, Batch{{}, m_mailbox->batch.complete});
    m_mailbox->announced = false;
    m_mailbox->taken.notify_one();
    return taken;
}

void MarkdownRowLoader::read(MarkdownRowBuilder& builder, Mailbox& mailbox, const std::function<void()>& announce,
                             const std::stop_token& token)
{
    std::vector<Row> rows;
    while (!token.stop_requested()) {
        rows.clear();
        // Built before locking, so take() does not wait for the parsing.
        const bool complete = builder.build(rows, QDeadlineTimer(kStretchMs), kStretchCharacters);
        std::unique_lock hold(mailbox.lock);
        // False means that a stop came while the mailbox was full; these rows are then dropped.
        if (!mailbox.taken.wait(hold, token, [&] { return mailbox.batch.rows.size() < kMostWaiting; }))
            return;
        mailbox.batch.rows.insert(mailbox.batch.rows.end(), rows.begin(), rows.end());
        mailbox.batch.complete = complete;
        // One announcement covers all rows until the next take(). It is made after unlocking,
        // because the answer to it is take(), which needs the lock.
        const bool first = !std::exchange(mailbox.announced, true);
        hold.unlock();
        if (first)
            announce();
        if (complete)
            return;
    }
}

} // namespace pm
