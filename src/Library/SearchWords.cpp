#include "Library/SearchWords.h"

#include "Library/SearchText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace pm {

namespace {

constexpr size_t kFirstPlaces = 512;
constexpr qsizetype kHead = 16;
// Past this many bytes of words learnt, the words are forgotten and learnt again as they come.
constexpr qsizetype kLearntBytesLimit = qsizetype(16) << 20;
constexpr qsizetype kKeptListBytes = qsizetype(1) << 16;

// Sixteen bytes compared at once; the compiler picks the machine's vector instructions.
using Block = unsigned char __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little);

// The first sixteen bytes of the word at `word`, zero after its end; `end` ends what may be read.
[[gnu::always_inline]] inline void loadHead(const char* word, qsizetype size, const char* end, quint64 head[2])
{
    if (end - word < kHead) {
        head[0] = head[1] = 0;
        std::memcpy(head, word, size_t(std::min(size, kHead)));
        return;
    }
    std::memcpy(head, word, kHead);
    if (size >= kHead)
        return;
    if (size <= 8) {
        head[1] = 0;
        if (size < 8)
            head[0] &= (quint64(1) << (8 * size)) - 1;
    } else {
        head[1] &= (quint64(1) << (8 * (size - 8))) - 1;
    }
}

// Where a word is looked for first in a table of `places` (a power of two): the highest bits
// of a product that every byte of the word reaches. `rest` holds the bytes after its head.
[[gnu::always_inline]] inline size_t placeOf(const quint64 head[2], const char* rest, qsizetype size, size_t places)
{
    quint64 hash = (head[0] * 0x9E3779B97F4A7C15ULL) ^ ((head[1] + quint64(size)) * 0xC2B2AE3D27D4EB4FULL);
    for (qsizetype at = 0; at < size - kHead; at += 8) [[unlikely]] {
        quint64 part = 0;
        std::memcpy(&part, rest + at, size_t(std::min<qsizetype>(8, size - kHead - at)));
        hash = (hash ^ part) * 0x9E3779B97F4A7C15ULL;
    }
    return size_t((hash * 0xD6E8FEB86659FD93ULL) >> (64 - std::countr_zero(places)));
}

[[gnu::always_inline]] inline bool sameRest(const char* a, const char* b, qsizetype size)
{
    return size <= kHead || std::memcmp(a, b, size_t(size - kHead)) == 0;
}

} // namespace

SearchWords::SearchWords()
{
    forgetWords();
}

void SearchWords::clear()
{
    m_list.resize(0);
    m_lineCount = 0;
    if (++m_listNumber == 0) {
        // Once in four billion lists: no word or line may seem to be in this one already.
        for (Word& word : m_words)
            word.list = 0;
        std::fill(m_lines.begin(), m_lines.end(), Line{});
        m_listNumber = 1;
    }
}

[[gnu::always_inline]] inline size_t SearchWords::find(const quint64 head[2], const char* word, qsizetype size) const
{
    const size_t mask = m_words.size() - 1;
    for (size_t place = placeOf(head, word + kHead, size, m_words.size());; place = (place + 1) & mask) {
        const Word& known = m_words[place];
        if (known.size == 0 || (known.size == quint32(size) && known.head[0] == head[0] && known.head[1] == head[1] &&
                                sameRest(m_raw.constData() + m_learnt[place].restAt, word + kHead, size)))
            return place;
    }
}

bool SearchWords::addUTF8(QByteArrayView text, QByteArrayView removed)
{
    if (removed != m_removed) {
        forgetWords();
        m_removed = removed.toByteArray();
    }
    const char* const bytes = text.data();
    const char* const end = bytes + text.size();
    qsizetype start = 0;
    // Most words were met before: found, and added to the list if it lacks them.
    const auto word = [&](qsizetype stop) {
        const qsizetype size = stop - start;
        const char* const at = bytes + start;
        start = stop + 1;
        if (size == 0)
            return true;
        quint64 head[2];
        loadHead(at, size, end, head);
        size_t place = find(head, at, size);
        if (m_words[place].size == 0) {
            const std::optional<size_t> learnt = learn(place, head, at, size, removed);
            if (!learnt)
                return false;
            place = *learnt;
        }
        Word& known = m_words[place];
        if (known.list != m_listNumber) {
            // Words that differ as written ("The", "the") may be one word prepared.
            known.list = m_listNumber;
            const Learnt& learnt = m_learnt[place];
            if (learnt.preparedSize > 0)
                addLine(QByteArrayView(m_prepared.constData() + learnt.preparedAt, learnt.preparedSize));
        }
        return true;
    };
    qsizetype at = 0;
    for (; at + qsizetype(sizeof(Block)) <= text.size(); at += qsizetype(sizeof(Block))) {
        Block block;
        std::memcpy(&block, bytes + at, sizeof block);
        const Block breaks = Block((block == ' ') | (block == '\n') | (block == '\t') | (block == '\r')) & 0x80;
        quint64 halves[2];
        std::memcpy(halves, &breaks, sizeof halves);
        for (int half = 0; half < 2; ++half) {
            for (quint64 bits = halves[half]; bits; bits &= bits - 1) {
                if (!word(at + 8 * half + std::countr_zero(bits) / 8))
                    return false;
            }
        }
    }
    for (; at < text.size(); ++at) {
        if (SearchText::isWordBreak(char32_t(static_cast<unsigned char>(bytes[at]))) && !word(at))
            return false;
    }
    return word(text.size());
}

std::optional<size_t> SearchWords::learn(size_t place, const quint64 head[2], const char* word, qsizetype size,
                                         QByteArrayView removed)
{
    const std::optional<QByteArrayView> prepared = SearchText::prepareUTF8(QByteArrayView(word, size), removed);
    if (!prepared)
        return std::nullopt;
    if (m_prepared.size() + m_raw.size() > kLearntBytesLimit) {
        forgetWords();
        place = find(head, word, size);
    }
    m_words[place] = {{head[0], head[1]}, quint32(size), 0};
    m_learnt[place] = {m_raw.size(), m_prepared.size(), prepared->size()};
    if (size > kHead)
        m_raw.append(word + kHead, size - kHead);
    m_prepared.append(*prepared);
    if (2 * ++m_wordCount <= qsizetype(m_words.size()))
        return place;
    growWords();
    return find(head, word, size);
}

void SearchWords::growWords()
{
    std::vector<Word> old(2 * m_words.size());
    std::vector<Learnt> oldLearnt(old.size());
    old.swap(m_words);
    oldLearnt.swap(m_learnt);
    const size_t mask = m_words.size() - 1;
    for (size_t at = 0; at < old.size(); ++at) {
        const Word& word = old[at];
        if (word.size == 0)
            continue;
        size_t place = placeOf(word.head, m_raw.constData() + oldLearnt[at].restAt, word.size, m_words.size());
        while (m_words[place].size != 0)
            place = (place + 1) & mask;
        m_words[place] = word;
        m_learnt[place] = oldLearnt[at];
    }
}

void SearchWords::forgetWords()
{
    std::vector<Word>(kFirstPlaces).swap(m_words);
    std::vector<Learnt>(kFirstPlaces).swap(m_learnt);
    m_wordCount = 0;
    m_raw = QByteArray();
    m_prepared = QByteArray();
}

void SearchWords::addList(QByteArrayView list)
{
    for (qsizetype start = 0; start < list.size();) {
        qsizetype end = list.indexOf('\n', start);
        if (end < 0)
            end = list.size();
        if (end > start)
            addLine(list.sliced(start, end - start));
        start = end + 1;
    }
}

void SearchWords::addLine(QByteArrayView line)
{
    if (m_lines.empty())
        m_lines.assign(kFirstPlaces, Line{});
    // Written first, so that the table compares it where it will stay.
    const qsizetype at = m_list.size();
    m_list.append(line);
    m_list.append('\n');
    const char* const word = m_list.constData() + at;
    quint64 head[2];
    loadHead(word, line.size(), m_list.constData() + m_list.size(), head);
    const size_t mask = m_lines.size() - 1;
    size_t place = placeOf(head, word + kHead, line.size(), m_lines.size());
    for (;; place = (place + 1) & mask) {
        const Line& known = m_lines[place];
        if (known.list != m_listNumber)
            break;
        if (known.size == quint32(line.size()) && known.head[0] == head[0] && known.head[1] == head[1] &&
            sameRest(m_list.constData() + known.at + kHead, word + kHead, line.size())) {
            m_list.resize(at);
            return;
        }
    }
    m_lines[place] = {{head[0], head[1]}, at, quint32(line.size()), m_listNumber};
    if (2 * ++m_lineCount <= qsizetype(m_lines.size()))
        return;
    std::vector<Line> old(2 * m_lines.size());
    old.swap(m_lines);
    for (const Line& known : old) {
        if (known.list != m_listNumber)
            continue;
        size_t to = placeOf(known.head, m_list.constData() + known.at + kHead, known.size, m_lines.size());
        while (m_lines[to].list == m_listNumber)
            to = (to + 1) & (m_lines.size() - 1);
        m_lines[to] = known;
    }
}

void SearchWords::release()
{
    forgetWords();
    std::vector<Line>().swap(m_lines);
    if (m_list.capacity() > kKeptListBytes)
        m_list = QByteArray();
    clear();
}

} // namespace pm
