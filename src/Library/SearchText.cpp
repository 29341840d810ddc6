#include "Library/SearchText.h"

#include "Foundation/TextFolding.h"
#include "Library/SearchCharacters.h"

#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace pm::SearchText {

namespace {

constexpr qsizetype kRememberedWordsLimit = 20000;
constexpr qsizetype kKeptScratchBytes = qsizetype(1) << 20;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Texts are taken word by word: plain ASCII words (most of a transcript) are only lower-cased,
// the others folded whole.

// Bytes written at the end of the thread's scratch buffer, whose capacity outlives the text.
class Output {
public:
    // Room for the text's size and an eighth, which folding rarely exceeds.
    explicit Output(qsizetype textSize) : m_buffer(scratch())
    {
        m_buffer.resize(std::max(m_buffer.size(), textSize + textSize / 8));
    }

    char* take(qsizetype count)
    {
        if (m_length + count > m_buffer.size())
            m_buffer.resize(std::max(2 * m_buffer.size(), m_length + count));
        char* at = m_buffer.data() + m_length;
        m_length += count;
        return at;
    }
    void append(QByteArrayView bytes) { std::copy(bytes.begin(), bytes.end(), take(bytes.size())); }
    // The last `count` bytes taken are not part of the text after all.
    void giveBack(qsizetype count) { m_length -= count; }

    // For writing byte by byte: where the text ends, where the room after it ends, and the
    // text's new end; at least `count` bytes of room.
    char* end() { return m_buffer.data() + m_length; }
    char* roomEnd() { return m_buffer.data() + m_buffer.size(); }
    void setEnd(const char* end) { m_length = end - m_buffer.constData(); }
    void makeRoom(qsizetype count)
    {
        if (m_length + count > m_buffer.size())
            m_buffer.resize(std::max(2 * m_buffer.size(), m_length + count));
    }

    QByteArrayView written() const { return QByteArrayView(m_buffer.constData(), m_length); }

    // One text is prepared at a time on a thread.
    static QByteArray& scratch()
    {
        thread_local QByteArray buffer;
        return buffer;
    }

private:
    QByteArray& m_buffer;
    qsizetype m_length = 0;
};

unsigned char byteAt(QByteArrayView text, qsizetype at)
{
    return static_cast<unsigned char>(text[at]);
}

std::uint64_t eightBytes(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

char lowered(char32_t c)
{
    return char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
}

void appendLowered(Output& out, QStringView word)
{
    char* bytes = out.take(word.size());
    for (qsizetype i = 0; i < word.size(); ++i)
        bytes[i] = lowered(word[i].unicode());
}

// The same for bytes known to be ASCII, eight at a time: adding to a byte below 0x80 never
// carries into the next, so the high bit of each sum tells where the byte stands.
void appendLoweredASCII(Output& out, QByteArrayView ascii)
{
    char* bytes = out.take(ascii.size());
    qsizetype i = 0;
    for (; i + 8 <= ascii.size(); i += 8) {
        const std::uint64_t word = eightBytes(ascii.data() + i);
        const std::uint64_t fromA = word + 0x3f3f3f3f3f3f3f3fULL;     // high bit: at least 'A'
        const std::uint64_t beyondZ = word + 0x2525252525252525ULL;   // high bit: beyond 'Z'
        const std::uint64_t lowerCase = word | ((fromA & ~beyondZ & kHighBits) >> 2);
        std::memcpy(bytes + i, &lowerCase, sizeof lowerCase);
    }
    for (; i < ascii.size(); ++i)
        bytes[i] = lowered(byteAt(ascii, i));
}

// Where the first byte beyond ASCII at or after `from` stands; the size when there is none.
qsizetype endOfASCII(QByteArrayView text, qsizetype from)
{
    for (; from + 8 <= text.size(); from += 8) {
        if (eightBytes(text.data() + from) & kHighBits)
            break;
    }
    while (from < text.size() && byteAt(text, from) < 0x80)
        ++from;
    return from;
}

// Sixteen bytes at once; the compiler picks the machine's vector instructions. A block's bytes
// read as two words put its first byte lowest, as the bit tricks below expect.
using Block = unsigned char __attribute__((vector_size(16)));
constexpr qsizetype kBlockSize = sizeof(Block);
static_assert(std::endian::native == std::endian::little);

Block loadBlock(const char* bytes)
{
    Block block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

// Of a block of comparisons (bytes all set or all clear), where the first and the last set
// byte stand; none: the block's size, and -1.
qsizetype firstSet(Block set)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &set, sizeof halves);
    if (halves[0])
        return std::countr_zero(halves[0]) / 8;
    return halves[1] ? 8 + std::countr_zero(halves[1]) / 8 : kBlockSize;
}

qsizetype lastSet(Block set)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &set, sizeof halves);
    if (halves[1])
        return 8 + (63 - std::countl_zero(halves[1])) / 8;
    return halves[0] ? (63 - std::countl_zero(halves[0])) / 8 : -1;
}

// Each byte's place in its block.
constexpr Block kPlaces = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

Block wordBreaks(Block block)
{
    return Block((block == ' ') | (block == '\n') | (block == '\t') | (block == '\r'));
}

// Where the word holding `at` starts, no earlier than `from`, and where it ends.
qsizetype wordStart(QByteArrayView text, qsizetype from, qsizetype at)
{
    for (; at - kBlockSize >= from; at -= kBlockSize) {
        const qsizetype last = lastSet(wordBreaks(loadBlock(text.data() + at - kBlockSize)));
        if (last >= 0)
            return at - kBlockSize + last + 1;
    }
    while (at > from && !isWordBreak(byteAt(text, at - 1)))
        --at;
    return at;
}

qsizetype wordEnd(QByteArrayView text, qsizetype at)
{
    for (; at + kBlockSize <= text.size(); at += kBlockSize) {
        const qsizetype first = firstSet(wordBreaks(loadBlock(text.data() + at)));
        if (first < kBlockSize)
            return at + first;
    }
    while (at < text.size() && !isWordBreak(byteAt(text, at)))
        ++at;
    return at;
}

QString ownCopy(QStringView word)
{
    return word.toString();
}

QByteArray ownCopy(QByteArrayView word)
{
    return word.toByteArray();
}

std::optional<QString> decodedWord(QStringView word)
{
    return word.toString();
}

std::optional<QString> decodedWord(QByteArrayView word)
{
    // Stateless: a sequence cut off at the end is an error, not state kept for more bytes.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder(word);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Words beyond ASCII are folded once and remembered, since transcripts repeat their words;
// false for a word that is not UTF-8.
template <typename Word>
bool appendFolded(Output& out, Word word)
{
    thread_local QHash<size_t, std::pair<decltype(ownCopy(word)), QByteArray>> remembered;   // by the word's hash
    if (remembered.size() > kRememberedWordsLimit)
        remembered.clear();
    const size_t key = qHash(word);
    const auto found = remembered.constFind(key);
    if (found != remembered.cend() && Word(found->first) == word) {
        out.append(found->second);
        return true;
    }
    const std::optional<QString> decoded = decodedWord(word);
    if (!decoded)
        return false;
    const QByteArray folded = TextFolding::fold(*decoded).normalized(QString::NormalizationForm_C).toUtf8();
    remembered.insert(key, {ownCopy(word), folded});
    out.append(folded);
    return true;
}

// The words beyond ASCII met last, of up to a block and folding to no more, each in the place
// its bytes pick: finding one there takes a comparison of two blocks, where the remembered
// words' table first hashes the whole word.
struct RecentWord {
    Block word{};   // zero after the word's end
    Block folded{};
    qsizetype size = -1;   // -1: none here yet
    qsizetype foldedSize = 0;
};
constexpr std::size_t kRecentWords = 2048;

bool sameBlocks(Block a, Block b)
{
    std::uint64_t halves[2];
    const Block differing = a ^ b;
    std::memcpy(halves, &differing, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}

// The word at [start, end) of the text, of up to a block, as a block that is zero after it.
Block shortWord(QByteArrayView text, qsizetype start, qsizetype end)
{
    Block word{};
    if (start + kBlockSize > text.size()) {
        std::memcpy(&word, text.data() + start, size_t(end - start));
        return word;
    }
    return loadBlock(text.data() + start) & Block(kPlaces < static_cast<unsigned char>(end - start));
}

std::size_t recentPlace(Block word, qsizetype size)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &word, sizeof halves);
    const std::uint64_t mixed =
        (halves[0] * 0x9E3779B97F4A7C15ULL) ^ (halves[1] * 0xC2B2AE3D27D4EB4FULL) ^ std::uint64_t(size);
    return std::size_t(mixed >> 53) % kRecentWords;
}

// The folded form of the word at [start, end) of the text, or false when it is not UTF-8.
bool appendFoldedUTF8(Output& out, QByteArrayView text, qsizetype start, qsizetype end)
{
    const QByteArrayView whole = text.sliced(start, end - start);
    if (whole.size() > kBlockSize)
        return appendFolded(out, whole);
    thread_local std::vector<RecentWord> recent(kRecentWords);
    const Block word = shortWord(text, start, end);
    RecentWord& slot = recent[recentPlace(word, whole.size())];
    if (slot.size == whole.size() && sameBlocks(slot.word, word)) {
        // The whole block goes out; the bytes beyond the folded word go back.
        std::memcpy(out.take(kBlockSize), &slot.folded, sizeof slot.folded);
        out.giveBack(kBlockSize - slot.foldedSize);
        return true;
    }
    const qsizetype before = out.written().size();
    if (!appendFolded(out, whole))
        return false;
    const QByteArrayView folded = out.written().sliced(before);
    if (folded.size() <= kBlockSize) {
        slot.word = word;
        slot.folded = Block{};
        std::memcpy(&slot.folded, folded.data(), size_t(folded.size()));
        slot.size = whole.size();
        slot.foldedSize = folded.size();
    }
    return true;
}

// The UTF-8 word at [start, end) without the removed text, or false when it is not UTF-8.
// The word is judged as read: taking ASCII out could join the halves of a broken character.
bool appendWordWithout(Output& out, QByteArrayView text, qsizetype start, qsizetype end, QByteArrayView removed,
                       qsizetype& next)
{
    const QByteArrayView word = text.sliced(start, end - start);
    const bool plain = endOfASCII(word, 0) == word.size();
    if (!plain && !decodedWord(word))
        return false;
    QByteArray kept;
    for (qsizetype from = start;;) {
        const bool inWord = next >= 0 && next < end;
        kept.append(text.sliced(from, (inWord ? next : end) - from));
        if (!inWord)
            break;
        from = next + removed.size();
        next = text.indexOf(removed, from);
    }
    if (plain) {
        appendLoweredASCII(out, kept);
        return true;
    }
    return appendFoldedUTF8(out, kept, 0, kept.size());
}

// A character of the text beyond ASCII: its length in bytes (0 when the word it stands in has
// to be folded whole, or it is not UTF-8 there) and its packed form (SearchCharacters::form).
struct Character {
    qsizetype length = 0;
    quint64 form = 0;
};

[[gnu::always_inline]] inline Character characterAt(const unsigned char* bytes, qsizetype at, qsizetype limit)
{
    const unsigned lead = bytes[at];
    if (lead >= 0xc2 && lead <= 0xdf && at + 1 < limit && (bytes[at + 1] & 0xc0) == 0x80) {
        const quint64 form = SearchCharacters::form(char16_t(((lead & 0x1f) << 6) | (bytes[at + 1] & 0x3f)));
        return {form == SearchCharacters::kWhole ? 0 : 2, form};
    }
    if (lead >= 0xe0 && lead <= 0xef && at + 2 < limit && (bytes[at + 1] & 0xc0) == 0x80 &&
        (bytes[at + 2] & 0xc0) == 0x80) {
        // The unified ideographs, most of a Chinese or Japanese text, fold to themselves.
        if (lead >= 0xe4 && lead <= 0xe9)
            return {3, (quint64(lead) << 8) | (quint64(bytes[at + 1]) << 16) | (quint64(bytes[at + 2]) << 24) | 3};
        const char16_t character =
            char16_t(((lead & 0x0f) << 12) | ((bytes[at + 1] & 0x3f) << 6) | (bytes[at + 2] & 0x3f));
        // Too long a form is not UTF-8, which the whole word's folding tells.
        if (character < 0x800)
            return {};
        const quint64 form = SearchCharacters::form(character);
        return {form == SearchCharacters::kWhole ? 0 : 3, form};
    }
    return {};
}

// How many bytes the characters at [from, to) of the text were written as.
qsizetype writtenLength(QByteArrayView text, qsizetype from, qsizetype to)
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    qsizetype length = 0;
    while (from < to) {
        if (bytes[from] < 0x80) {
            ++length;
            ++from;
            continue;
        }
        const Character character = characterAt(bytes, from, to);
        length += qsizetype(character.form & 0xff);
        from += character.length;
    }
    return length;
}

// Of a block of comparisons, one bit for each byte, the first byte lowest.
unsigned maskOf(Block set)
{
#if defined(__SSE2__)
    return unsigned(_mm_movemask_epi8(std::bit_cast<__m128i>(set)));
#else
    unsigned mask = 0;
    for (qsizetype i = 0; i < kBlockSize; ++i)
        mask |= unsigned(set[i] & 1) << i;
    return mask;
#endif
}

Block loweredBlock(Block block)
{
    return block | (Block((block >= 'A') & (block <= 'Z')) & 0x20);
}

// Whole blocks of the text from `at`, while a block and a character begun at its end lie
// before `limit` and a block more within the text: each block lowered and written, then each
// character beyond ASCII in it written as its form, and the plain bytes after that written
// again from where they stand. The characters of a block are found at once from its bits, so
// no character waits for the one before it. Returns where it stopped: where too little is
// left, or at a character or byte that appendByCharacter takes on its own.
qsizetype appendBlocks(Output& out, const unsigned char* bytes, qsizetype size, qsizetype at, qsizetype limit)
{
    // Room for a block's bytes, each character of it at its longest form, and the block
    // written after the last.
    constexpr qsizetype kRoom = 8 * kBlockSize;
    constexpr qsizetype kLongest = 3;
    const char* const text = reinterpret_cast<const char*>(bytes);
    const qsizetype end = std::min(limit - kBlockSize - (kLongest - 1), size - 2 * kBlockSize - (kLongest - 1));
    char* written = out.end();
    char* room = out.roomEnd();
    while (at <= end) {
        if (room - written < kRoom) [[unlikely]] {
            out.setEnd(written);
            out.makeRoom(limit - at + kRoom);
            written = out.end();
            room = out.roomEnd();
        }
        const Block block = loadBlock(text + at);
        const Block lowered = loweredBlock(block);
        std::memcpy(written, &lowered, sizeof lowered);
        const unsigned beyond = maskOf(Block(block >= 0x80));
        if (beyond == 0) {
            written += kBlockSize;
            at += kBlockSize;
            continue;
        }
        const unsigned leads = maskOf(Block(block >= 0xc0));
        // The bytes of the block up to `from` are written; those of its characters so far are
        // the ones covered.
        qsizetype from = 0;
        unsigned covered = 0;
        for (unsigned rest = leads; rest != 0; rest &= rest - 1) {
            const int lead = std::countr_zero(rest);
            const unsigned stray = beyond & ~leads & ~covered & ((1u << lead) - 1);
            const Character character = stray == 0 ? characterAt(bytes, at + lead, limit) : Character{};
            if (character.length == 0) [[unlikely]] {
                const int stop = stray != 0 ? std::countr_zero(stray) : lead;
                out.setEnd(written + (stop - from));
                return at + stop;
            }
            written += lead - from;
            const quint64 form = character.form >> 8;
            std::memcpy(written, &form, sizeof form);
            written += qsizetype(character.form & 0xff);
            covered |= ((1u << character.length) - 1) << lead;
            from = lead + character.length;
            const Block after = loweredBlock(loadBlock(text + at + from));
            std::memcpy(written, &after, sizeof after);
        }
        const unsigned stray = beyond & ~leads & ~covered & ((1u << kBlockSize) - 1);
        if (stray != 0) [[unlikely]] {
            const int stop = std::countr_zero(stray);
            out.setEnd(written + (stop - from));
            return at + stop;
        }
        written += std::max<qsizetype>(kBlockSize - from, 0);
        at += std::max<qsizetype>(from, kBlockSize);
    }
    out.setEnd(written);
    return at;
}

// The bytes from `at` up to `limit`, in one pass: a block of ASCII lowered at a time, up to the
// next byte beyond it, and each character beyond ASCII that folds on its own
// (SearchCharacters) as its folded form. Stops at `limit` or at a character whose word has to be
// folded whole (or a byte that is not UTF-8 there); returns where.
qsizetype appendByCharacter(Output& out, QByteArrayView text, qsizetype at, qsizetype limit)
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Room for a block of ASCII, or the eight bytes a form is written as.
    constexpr qsizetype kRoom = kBlockSize;
    at = appendBlocks(out, bytes, text.size(), at, limit);
    // Blocks are read only where a whole one lies within the text.
    const qsizetype lastBlock = text.size() - kBlockSize;
    char* written = out.end();
    char* room = out.roomEnd();
    while (at < limit) {
        if (room - written < kRoom) [[unlikely]] {
            out.setEnd(written);
            out.makeRoom(limit - at + kRoom);
            written = out.end();
            room = out.roomEnd();
        }
        if (at <= lastBlock) [[likely]] {
            // The whole block is written; what lies beyond the plain bytes is written over next.
            const Block block = loadBlock(text.data() + at);
            const Block lowered = block | (Block((block >= 'A') & (block <= 'Z')) & 0x20);
            std::memcpy(written, &lowered, sizeof lowered);
            const qsizetype plain = std::min(firstSet(Block(block >= 0x80)), limit - at);
            written += plain;
            at += plain;
            if (plain == kBlockSize || at == limit)
                continue;
        } else if (bytes[at] < 0x80) {
            *written++ = lowered(char32_t(bytes[at]));
            ++at;
            continue;
        }
        const Character character = characterAt(bytes, at, limit);
        if (character.length == 0) [[unlikely]]
            break;
        const quint64 form = character.form >> 8;
        std::memcpy(written, &form, sizeof form);
        written += qsizetype(character.form & 0xff);
        at += character.length;
    }
    out.setEnd(written);
    return at;
}

} // namespace

quint32 breaksIn(const char* bytes)
{
    return maskOf(wordBreaks(loadBlock(bytes)));
}

QByteArray prepare(QStringView text)
{
    Output out(text.size());
    qsizetype start = 0;
    bool plain = true;
    const auto flushWord = [&](qsizetype end) {
        if (plain)
            appendLowered(out, text.sliced(start, end - start));
        else
            appendFolded(out, text.sliced(start, end - start));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isWordBreak(c)) {
            flushWord(i);
            *out.take(1) = char(c);
            start = i + 1;
            plain = true;
        } else if (c >= 0x80) {
            plain = false;
        }
    }
    flushWord(text.size());
    return out.written().toByteArray();
}

std::optional<QByteArrayView> prepareUTF8(QByteArrayView text, QByteArrayView removed)
{
    Output out(text.size());
    qsizetype next = removed.isEmpty() ? -1 : text.indexOf(removed);
    // Each stretch starts a word.
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype limit = next >= 0 ? next : text.size();
        const qsizetype reached = appendByCharacter(out, text, at, limit);
        if (reached == text.size())
            break;
        // The word there holds the removed text or has to be folded whole: it goes again, whole.
        const qsizetype start = wordStart(text, at, reached);
        out.giveBack(writtenLength(text, start, reached));
        const qsizetype end = wordEnd(text, reached);
        if (next >= 0 && next < end) {
            if (!appendWordWithout(out, text, start, end, removed, next))
                return std::nullopt;
        } else if (!appendFoldedUTF8(out, text, start, end)) {
            return std::nullopt;
        }
        if (end == text.size())
            break;
        *out.take(1) = text[end];
        at = end + 1;
    }
    return out.written();
}

void releaseScratch()
{
    if (Output::scratch().capacity() > kKeptScratchBytes)
        Output::scratch() = QByteArray();
}

} // namespace pm::SearchText
