#include "Library/SearchText.h"

#include "Foundation/TextFolding.h"

#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace pm::SearchText {

namespace {

constexpr qsizetype kRememberedWordsLimit = 200000;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Folding and normalization never reach across ASCII white space, so texts are taken word by
// word: plain ASCII words (most of a transcript) are only lower-cased, the others folded whole.
bool isWordBreak(char32_t unit)
{
    return unit == u' ' || unit == u'\n' || unit == u'\t' || unit == u'\r';
}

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

    QByteArrayView written() const { return QByteArrayView(m_buffer.constData(), m_length); }

private:
    // One text is prepared at a time on a thread.
    static QByteArray& scratch()
    {
        thread_local QByteArray buffer;
        return buffer;
    }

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
    return appendFolded(out, QByteArrayView(kept));
}

} // namespace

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
    for (qsizetype at = 0; at < text.size();) {
        // Whole stretches of plain words at once, up to the word that goes beyond ASCII or
        // holds the removed text.
        const qsizetype stop = std::min(endOfASCII(text, at), next >= 0 ? next : text.size());
        qsizetype start = stop;
        while (start > at && start < text.size() && !isWordBreak(byteAt(text, start - 1)))
            --start;
        appendLoweredASCII(out, text.sliced(at, start - at));
        if (start == text.size())
            break;
        qsizetype end = stop;
        while (end < text.size() && !isWordBreak(byteAt(text, end)))
            ++end;
        if (next >= 0 && next < end) {
            if (!appendWordWithout(out, text, start, end, removed, next))
                return std::nullopt;
        } else if (!appendFolded(out, text.sliced(start, end - start))) {
            return std::nullopt;
        }
        if (end == text.size())
            break;
        *out.take(1) = text[end];
        at = end + 1;
    }
    return out.written();
}

} // namespace pm::SearchText
