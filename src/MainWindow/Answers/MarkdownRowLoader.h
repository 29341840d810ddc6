#pragma once
// Reads the rest of an answer's rows on a thread of its own, after the first ones the view made
// itself, and hands them to the main thread in batches: the reader announces rows once and
// waits while too many are still to be taken, so that the main thread takes them a bounded
// batch per turn, however fast the reading goes. Owns its thread: a new answer, stop() or going
// away stops the reading, joins it, and drops what is still on its way. Main thread; the rows
// are read on the loader's thread.

#include "Foundation/BackgroundWork.h"
#include "MainWindow/Answers/MarkdownRowBuilder.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pm {

class MarkdownRowLoader {
public:
    using Row = MarkdownRows::Row;

    // The rows read since the last batch, and whether they end the answer.
    struct Batch {
        std::vector<Row> rows;
        bool complete = false;
    };

    // The most rows read ahead of the main thread.
    static constexpr size_t kMostWaiting = 16384;

    // `arrived`: called on the main thread when rows wait to be taken.
    explicit MarkdownRowLoader(std::function<void()> arrived);
    ~MarkdownRowLoader();

    // Goes on reading with the builder, dropping any reading before.
    void start(MarkdownRowBuilder builder);
    void stop();
    // The rows read since the last take, at most kMostWaiting.
    Batch take();

private:
    struct Mailbox {
        std::mutex lock;
        std::condition_variable_any taken;
        Batch batch;
        bool announced = false;
    };

    static void read(MarkdownRowBuilder& builder, Mailbox& mailbox, const std::function<void()>& announce,
                     const std::stop_token& token);

    std::function<void()> m_arrived;
    std::shared_ptr<Mailbox> m_mailbox;
    BackgroundWork m_work{QStringLiteral("answer rows")};
};

} // namespace pm
