#pragma once
// Texts kept side by side in a few large blocks instead of one allocation each: tens of
// megabytes of them then cost a few page faults and address-translation entries (the blocks
// ask for huge pages) instead of one for every 4 KB. Owns the blocks; every text added stays
// until the blocks go. Any thread may add; the owner alone lets them go.

#include <QByteArrayView>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <vector>

namespace pm {

class TextBlocks {
public:
    TextBlocks() = default;
    ~TextBlocks();
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;

    // A copy of the text, good as long as these blocks.
    QByteArrayView add(QByteArrayView text);
    // The bytes the texts added so far take.
    qsizetype used() const;

private:
    class Block;

    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Block>> m_blocks;   // the last one takes new texts
    qsizetype m_used = 0;
};

} // namespace pm
