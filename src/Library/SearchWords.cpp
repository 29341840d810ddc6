#include "Library/SearchWords.h"

#include "Library/SearchText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pm {

namespace {

// Words first met collide seldom in this many places: a frequent word away from its place
// costs a mispredicted branch each time it is met.
constexpr size_t kFirstPlaces = 8192;
constexpr size_t kFirstLines = 512;
constexpr qsizetype kHead = 16;
// Past this many bytes of words learnt, the words are forgotten and learnt again as they come.
constexpr qsizetype kLearntBytesLimit = qsizetype(16) << 20;
constexpr qsizetype kKeptListBytes = qsizetype(1) << 16;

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

// A product that every byte of a word reaches, whose highest bits give where it is looked for
// first. `rest` holds the bytes after its head.
[[gnu::always_inline]] inline quint64 hashOf(const quint64 head[2], const char* rest, qsizetype size)
{
    quint64 hash = (head[0] * 0x9E3779B97F4A7C15ULL) ^ ((head[1] + quint64(size)) * 0xC2B2AE3D27D4EB4FULL);
    for (qsizetype at = 0; at < size - kHead; at += 8) [[unlikely]] {
        quint64 part = 0;
        std::memcpy(&part, rest + at, size_t(std::min<qsizetype>(8, size - kHead - at)));
        hash = (hash ^ part) * 0x9E3779B97F4A7C15ULL;
    }
    return hash;
}

// The same in a table of `places`, a power of two.
[[gnu::always_inline]] inline size_t placeOf(const quint64 head[2], const char* rest, qsizetype size, size_t places)
{
    return size_t(hashOf(head, rest, size) >> (64 - std::countr_zero(places)));
}

[[gnu::always_inline]] inline bool sameRest(const char* a, const char* b, qsizetype size)
{
    return size <= kHead || std::memcmp(a, b, size_t(size - kHead)) == 0;
}

// What of sixteen bytes a word of each size up to sixteen keeps, as two words' masks.
constexpr auto kHeadMasks = [] {
    std::array<std::array<quint64, 2>, kHead + 1> masks{};
    for (qsizetype size = 0; size <= kHead; ++size) {
        for (qsizetype byte = 0; byte < size; ++byte)
            masks[size_t(size)][size_t(byte / 8)] |= quint64(0xff) << (8 * (byte % 8));
    }
    return masks;
}();

// Of a stretch of bytes, one bit for each byte of the sixteen at `bytes` that breaks words.
[[gnu::always_inline]] inline quint64 breaksIn(const char* bytes)
{
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i breaks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(' ')),
                                                     _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
                                        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\t')),
                                                     _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))));
    return quint64(quint32(_mm_movemask_epi8(breaks)));
#else
    // Sixteen bytes compared at once; the compiler picks the machine's vector instructions.
    using Block = unsigned char __attribute__((vector_size(16)));
    Block block;
    std::memcpy(&block, bytes, sizeof block);
    const Block breaks = Block((block == ' ') | (block == '\n') | (block == '\t') | (block == '\r')) & 1;
    quint64 halves[2];
    std::memcpy(halves, &breaks, sizeof halves);
    // Each byte is 0 or 1: the product gathers the eight into its top byte.
    constexpr quint64 kGather = 0x0102040810204080ULL;
    return ((halves[0] * kGather) >> 56) | (((halves[1] * kGather) >> 56) << 8);
#endif
}

} // namespace

SearchWords::SearchWords() = default;

void SearchWords::clear()
{
    m_listSize = 0;
    m_signature = SearchTextSignature();
    m_lineCount = 0;
    if (++m_listNumber == 0) {
        // Once in four billion lists: no word or line may seem to be in this one already.
        for (Word& word : m_words)
            word.list = 0;
        for (Form& form : m_forms)
            form.list = 0;
        std::fill(m_lines.begin(), m_lines.end(), Line{});
        m_forgotten = 0;
        m_listNumber = 1;
    }
}

[[gnu::always_inline]] inline size_t SearchWords::find(const quint64 head[2], const char* word, qsizetype size) const
{
    const size_t mask = m_words.size() - 1;
    for (size_t place = placeOf(head, word + kHead, size, m_words.size());; place = (place + 1) & mask) {
        const Word& known = m_words[place];
        if (known.size == 0 || (known.size == quint32(size) && known.head[0] == head[0] && known.head[1] == head[1] &&
                                sameRest(m_raw.constData() + known.restAt, word + kHead, size)))
            return place;
    }
}

bool SearchWords::addUTF8(QByteArrayView text, QByteArrayView removed)
{
    if (removed != m_removed || m_words.empty()) {
        forgetWords(kFirstPlaces);
        m_removed = removed.toByteArray();
    }
    const char* const bytes = text.data();
    const char* const end = bytes + text.size();
    qsizetype start = 0;
    // The table as it stands until a word is learnt.
    const Word* words = m_words.data();
    size_t mask = m_words.size() - 1;
    int shift = 64 - std::countr_zero(m_words.size());
    // Kept in a register: the compiler can't tell that the words' stores leave it as it is.
    const quint32 listNumber = m_listNumber;
    // Most words are short and were met before, and are in the list already: those cost a
    // look at their place and no call.
    // `roomAfter`: a block may be read from the word's start, as it may inside the stretches.
    const auto word = [&](qsizetype stop, bool roomAfter) __attribute__((always_inline)) {
        const qsizetype size = stop - start;
        const char* const at = bytes + start;
        start = stop + 1;
        // From one byte: an empty word would seem to be found at any empty place.
        if (size_t(size - 1) < size_t(kHead) && (roomAfter || end - at >= kHead)) [[likely]] {
            quint64 head[2];
            std::memcpy(head, at, sizeof head);
            head[0] &= kHeadMasks[size_t(size)][0];
            head[1] &= kHeadMasks[size_t(size)][1];
            for (size_t place = size_t(hashOf(head, at + kHead, size) >> shift);; place = (place + 1) & mask) {
                const Word& known = words[place];
                if (known.size == quint32(size) && known.head[0] == head[0] && known.head[1] == head[1]) [[likely]] {
                    if (known.list != listNumber)
                        addToList(place);
                    return true;
                }
                if (known.size == 0)
                    break;
            }
        }
        if (size == 0)
            return true;
        if (!addWord(at, size, end, removed))
            return false;
        words = m_words.data();
        mask = m_words.size() - 1;
        shift = 64 - std::countr_zero(m_words.size());
        return true;
    };
    // Sixty-four bytes at a time: their breaks as the bits of one word. A word that ends in
    // a stretch starts at most a block before its end, so a block after the stretch ensures room.
    constexpr qsizetype kStretch = 64;
    qsizetype at = 0;
    for (; at + kStretch + kHead <= text.size(); at += kStretch) {
        quint64 breaks = breaksIn(bytes + at) | (breaksIn(bytes + at + 16) << 16) |
                         (breaksIn(bytes + at + 32) << 32) | (breaksIn(bytes + at + 48) << 48);
        for (; breaks; breaks &= breaks - 1) {
            if (!word(at + std::countr_zero(breaks), true))
                return false;
        }
    }
    for (; at < text.size(); ++at) {
        if (SearchText::isWordBreak(char32_t(static_cast<unsigned char>(bytes[at]))) && !word(at, false))
            return false;
    }
    return word(text.size(), false);
}

bool SearchWords::addWord(const char* at, qsizetype size, const char* end, QByteArrayView removed)
{
    quint64 head[2];
    loadHead(at, size, end, head);
    size_t place = find(head, at, size);
    if (m_words[place].size == 0) {
        const std::optional<size_t> learnt = learn(place, head, at, size, removed);
        if (!learnt)
            return false;
        place = *learnt;
    }
    if (m_words[place].list != m_listNumber)
        addToList(place);
    return true;
}

[[gnu::always_inline]] inline char* SearchWords::extendList(qsizetype count)
{
    // The list keeps its capacity from text to text.
    if (m_listSize + count + kHead > m_list.size()) [[unlikely]]
        m_list.resize(std::max(2 * m_list.size(), m_listSize + count + kHead));
    // The list is never copied, only moved, so its bytes are its own: writing them needs no
    // look at whether they are shared.
    char* const at = const_cast<char*>(m_list.constData()) + m_listSize;
    m_listSize += count;
    return at;
}

// Inlined: each text calls it for every one of its words.
[[gnu::always_inline]] inline void SearchWords::addToList(size_t place)
{
    m_words[place].list = m_listNumber;
    Form& form = m_forms[m_words[place].form];
    if (form.list == m_listNumber || form.size == 0)
        return;
    form.list = m_listNumber;
    m_signature |= form.signature;
    const QByteArrayView prepared(m_prepared.constData() + form.at, form.size);
    if (m_forgotten == m_listNumber) {
        // The forms no longer know what the list holds: the lines' table does.
        addLine(prepared);
        return;
    }
    // A short form goes as one block of sixteen bytes: both buffers have room after their ends.
    char* const line = extendList(form.size + 1);
    if (form.size <= kHead)
        std::memcpy(line, prepared.data(), kHead);
    else
        std::memcpy(line, prepared.data(), size_t(form.size));
    line[form.size] = '\n';
}

quint32 SearchWords::formOf(QByteArrayView prepared)
{
    const size_t key = qHash(prepared);
    for (auto known = m_formsByHash.constFind(key); known != m_formsByHash.cend() && known.key() == key; ++known) {
        const Form& form = m_forms[*known];
        if (QByteArrayView(m_prepared.constData() + form.at, form.size) == prepared)
            return *known;
    }
    const auto form = quint32(m_forms.size());
    m_formsByHash.insert(key, form);
    // In place of the zeros at the end, which follow it again.
    const qsizetype at = m_prepared.size() - kHead;
    m_forms.push_back({at, prepared.size(), 0, SearchTextSignature(prepared)});
    m_prepared.resize(at);
    m_prepared.append(prepared);
    m_prepared.append(kHead, '\0');
    return form;
}

std::optional<size_t> SearchWords::learn(size_t place, const quint64 head[2], const char* word, qsizetype size,
                                         QByteArrayView removed)
{
    const std::optional<QByteArrayView> prepared = SearchText::prepareUTF8(QByteArrayView(word, size), removed);
    if (!prepared)
        return std::nullopt;
    if (m_prepared.size() + m_raw.size() + qsizetype(m_forms.size() * sizeof(Form)) > kLearntBytesLimit) {
        forgetWords(kFirstPlaces);
        if (m_forgotten != m_listNumber) {
            // What is listed so far goes into the lines' table, which finds it from here on.
            m_forgotten = m_listNumber;
            const QByteArray listed = std::exchange(m_list, QByteArray()).first(std::exchange(m_listSize, 0));
            addList(listed);
        }
        place = find(head, word, size);
    }
    m_words[place] = {{head[0], head[1]}, quint32(size), 0, formOf(*prepared), quint32(m_raw.size())};
    if (size > kHead)
        m_raw.append(word + kHead, size - kHead);
    if (2 * ++m_wordCount <= qsizetype(m_words.size()))
        return place;
    growWords();
    return find(head, word, size);
}

void SearchWords::growWords()
{
    std::vector<Word> old(2 * m_words.size());
    old.swap(m_words);
    const size_t mask = m_words.size() - 1;
    for (size_t at = 0; at < old.size(); ++at) {
        const Word& word = old[at];
        if (word.size == 0)
            continue;
        size_t place = placeOf(word.head, m_raw.constData() + word.restAt, word.size, m_words.size());
        while (m_words[place].size != 0)
            place = (place + 1) & mask;
        m_words[place] = word;
    }
}

void SearchWords::forgetWords(size_t places)
{
    std::vector<Word>(places).swap(m_words);
    m_wordCount = 0;
    m_raw = QByteArray();
    m_prepared = places ? QByteArray(kHead, '\0') : QByteArray();
    std::vector<Form>().swap(m_forms);
    m_formsByHash = QMultiHash<size_t, quint32>();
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
        m_lines.assign(kFirstLines, Line{});
    // Written first, so that the table compares it where it will stay.
    const qsizetype at = m_listSize;
    char* const written = extendList(line.size() + 1);
    std::memcpy(written, line.data(), size_t(line.size()));
    written[line.size()] = '\n';
    const char* const word = m_list.constData() + at;
    quint64 head[2];
    loadHead(word, line.size(), m_list.constData() + m_listSize, head);
    const size_t mask = m_lines.size() - 1;
    size_t place = placeOf(head, word + kHead, line.size(), m_lines.size());
    for (;; place = (place + 1) & mask) {
        const Line& known = m_lines[place];
        if (known.list != m_listNumber)
            break;
        if (known.size == quint32(line.size()) && known.head[0] == head[0] && known.head[1] == head[1] &&
            sameRest(m_list.constData() + known.at + kHead, word + kHead, line.size())) {
            m_listSize = at;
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
    forgetWords(0);
    std::vector<Line>().swap(m_lines);
    if (m_list.capacity() > kKeptListBytes)
        m_list = QByteArray();
    clear();
}

} // namespace pm
