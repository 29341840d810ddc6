/*
 * Finds words in a text by their folded letters and digits, then cuts the text into one piece per
 * word. pieces folds the text once, noting where the folded characters sit in it, and looks for
 * the words in order with a cursor that only moves forward. The spans found go to cut, which
 * shares out the text between them at whitespace. Words and text have to be folded by the same
 * rules, or equal words would not match.
 */
#include "Transcription/WordAligner.h"

#include "Foundation/Graphemes.h"
#include "Foundation/TextFolding.h"
#include "Foundation/Trimming.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pm::WordAligner {

namespace {

// One folded letter or digit, with the text character it comes from.
struct NormalizedCharacter {
    char32_t value;
    qsizetype position; // start of the text character behind it
    qsizetype next;     // just after that text character
};

// Half-open span in text indexes, not in indexes of the folded characters.
struct Range {
    qsizetype start;
    qsizetype end;
};

struct NormalizedText {
    std::vector<NormalizedCharacter> characters;
    std::vector<qsizetype> whitespace; // starts of the text's whitespace characters, ascending
};

// Punctuation, symbols and spaces drop out, so "don't" compares as "dont".
bool isKept(char32_t scalar)
{
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Calls f(index, scalar) for every Unicode scalar of the text, in order.
template <typename F>
void forEachScalar(QStringView text, F f)
{
    for (qsizetype i = 0; i < text.size();) {
        char32_t scalar = text[i].unicode();
        qsizetype length = 1;
        // An unpaired surrogate goes to f as it is; isKept then drops it, as its category is none
        // of those listed.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        f(i, scalar);
        i += length;
    }
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

std::u32string normalizedScalars(QStringView text)
{
    std::u32string out;
    // This shortcut has to agree with folding plus isKept, since normalizedCharacters takes the
    // long way for the same letters.
    if (isAscii(text)) { // most words; spares the folding's allocations
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 'A' && u <= 'Z')
                out.push_back(u + ('a' - 'A'));
            else if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
                out.push_back(u);
        }
        return out;
    }
    forEachScalar(TextFolding::fold(text), [&](qsizetype, char32_t scalar) {
        if (isKept(scalar))
            out.push_back(scalar);
    });
    return out;
}

// Each text character folded on its own; whitespace characters remembered for the cut.
NormalizedText normalizedCharacters(const QString& text)
{
    NormalizedText result;
    const QList<qsizetype> bounds = Graphemes::boundaries(text);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        if (Trimming::isWhiteSpace(text[bounds[i]])) // no whitespace lies outside the BMP
            result.whitespace.push_back(bounds[i]);
    }
    // Kept as an object, not only as a folded string: originalRange leads a folded index back to
    // the text.
    const TextFolding folding(text);
    const QString& folded = folding.folded();
    result.characters.reserve(folded.size());
    forEachScalar(folded, [&](qsizetype index, char32_t scalar) {
        if (!isKept(scalar))
            return;
        const TextFolding::Range behind = folding.originalRange(index, 1);
        result.characters.push_back({scalar, behind.start, behind.end});
    });
    return result;
}

// Text mostly without spaces (Chinese, Japanese) has no word boundaries to respect.
bool isWrittenWithSpaces(const QString& text)
{
    qsizetype scalars = 0;
    qsizetype spaces = 0;
    forEachScalar(text, [&](qsizetype, char32_t scalar) {
        ++scalars;
        if (scalar <= 0xFFFF && Trimming::isSpaceOrTab(QChar(char16_t(scalar))))
            ++spaces;
    });
    // At least one space or tab in twenty scalars: 1 in 20 counts as spaced, 1 in 21 does not.
    return 20 * spaces >= scalars;
}

bool matchesAt(const std::vector<NormalizedCharacter>& characters, const std::u32string& form, qsizetype at)
{
    // Reads without a bounds check; the caller keeps at + form.size() within the characters.
    for (size_t k = 0; k < form.size(); ++k) {
        if (characters[at + k].value != form[k])
            return false;
    }
    return true;
}

// A match must neither start right after nor end right before a kept letter of the same word.
bool keepsWordBoundaries(const std::vector<NormalizedCharacter>& characters, qsizetype at, qsizetype length)
{
    // Dropped characters leave a gap between next and position. In "concat", n ends at 3 and c
    // starts at 3, so "cat" is refused; in "con-cat", c starts at 4 and it is accepted.
    if (at > 0 && characters[at - 1].next >= characters[at].position)
        return false;
    const qsizetype after = at + length;
    return !(after < qsizetype(characters.size()) && characters[after - 1].next >= characters[after].position);
}

// Collects the pieces while cut walks the text. Text and whitespace are held by reference and must
// outlive it; a word that is given nothing keeps an empty piece.
class Cutter {
public:
    Cutter(const QString& text, const std::vector<qsizetype>& whitespace, qsizetype words)
        : m_text(text), m_whitespace(whitespace), m_pieces(words)
    {
    }

    // Appends, so calls for the same word must come in text order. An empty span adds nothing.
    void give(qsizetype word, qsizetype from, qsizetype to)
    {
        if (to > from)
            m_pieces[word] += QStringView(m_text).mid(from, to - from);
    }

    // The first and last whitespace character in [from, to), or -1.
    qsizetype firstWhitespace(qsizetype from, qsizetype to) const
    {
        // The binary search relies on the whitespace being in ascending order.
        const auto it = std::lower_bound(m_whitespace.begin(), m_whitespace.end(), from);
        return it != m_whitespace.end() && *it < to ? *it : -1;
    }

    qsizetype lastWhitespace(qsizetype from, qsizetype to) const
    {
        // Finds the first whitespace at or after to, then steps back one. With whitespace at 3, 8
        // and 12, the span [4, 12) gives 8.
        const auto it = std::lower_bound(m_whitespace.begin(), m_whitespace.end(), to);
        return it != m_whitespace.begin() && *(it - 1) >= from ? *(it - 1) : -1;
    }

    QStringList take() { return std::move(m_pieces); }

private:
    const QString& m_text;
    const std::vector<qsizetype>& m_whitespace;
    QStringList m_pieces;
};

// Hands every character of the text to exactly one word's piece, in text order.
QStringList cut(const QString& text, const std::vector<qsizetype>& whitespace, const std::vector<std::optional<Range>>& ranges)
{
    const qsizetype count = qsizetype(ranges.size());
    Cutter cutter(text, whitespace, count);
    qsizetype found = 0;
    // Has no end check: at least one range must be set, which pieces makes sure of before it calls
    // cut.
    while (!ranges[found])
        ++found;

    const Range& first = *ranges[found];
    // Text up to the last whitespace before the first found word goes to word 0, the rest to the
    // found word. If only "yes" is found in 'Well, "yes', the pieces are 'Well,' and ' "yes'. With
    // no whitespace, lead is -1 and the found word takes it all.
    const qsizetype lead = cutter.lastWhitespace(0, first.start);
    cutter.give(0, 0, std::max<qsizetype>(lead, 0));
    cutter.give(found, std::max<qsizetype>(lead, 0), first.start);
    cutter.give(found, first.start, first.end);

    for (qsizetype next = found + 1; next < count; ++next) {
        if (!ranges[next])
            continue;
        const qsizetype gapStart = ranges[found]->end;
        const qsizetype gapEnd = ranges[next]->start;
        const qsizetype firstSpace = cutter.firstWhitespace(gapStart, gapEnd);
        // An unbroken gap stays with the word before it: "well-known" as two words gives "well-"
        // and "known".
        if (firstSpace < 0) {
            cutter.give(found, gapStart, gapEnd);
        } else {
            const qsizetype lastSpace = cutter.lastWhitespace(gapStart, gapEnd);
            cutter.give(found, gapStart, firstSpace);
            // Whole words between the outer whitespace go to the first missed word, and further
            // missed words stay empty. With "a b c" and the middle word missed, the gap " b "
            // gives " b" to the missed word and " " to the next, so the pieces are "a", " b" and "
            // c". With no word missed, next takes the whitespace itself.
            cutter.give(next - found >= 2 ? found + 1 : next, firstSpace, lastSpace);
            cutter.give(next, lastSpace, gapEnd);
        }
        cutter.give(next, ranges[next]->start, ranges[next]->end);
        found = next;
    }

    const qsizetype tailStart = ranges[found]->end;
    const qsizetype tailSpace = cutter.firstWhitespace(tailStart, text.size());
    if (tailSpace < 0) {
        cutter.give(found, tailStart, text.size());
    } else {
        cutter.give(found, tailStart, tailSpace);
        // What follows the closing punctuation goes to the first missed word after the last found
        // one, or to the found one if it ends the list.
        cutter.give(found + 1 < count ? found + 1 : found, tailSpace, text.size());
    }
    return cutter.take();
}

} // namespace

QString normalize(QStringView text)
{
    const std::u32string scalars = normalizedScalars(text);
    return QString::fromUcs4(scalars.data(), qsizetype(scalars.size()));
}

std::optional<QStringList> pieces(const QString& text, const QStringList& words)
{
    // Without this, an empty list would count as nothing found and give nullopt.
    if (words.isEmpty())
        return QStringList{};
    const NormalizedText normalized = normalizedCharacters(text);
    const auto& characters = normalized.characters;
    const qsizetype total = qsizetype(characters.size());
    const bool spaced = isWrittenWithSpaces(text);

    std::vector<std::optional<Range>> ranges(words.size());
    // Counts folded characters, not text positions.
    qsizetype cursor = 0;
    qsizetype misses = 0;
    qsizetype found = 0;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const std::u32string form = normalizedScalars(words[w]);
        const qsizetype length = qsizetype(form.size());
        qsizetype hit = -1;
        if (length > 0) {
            // The search reaches further after misses in a row, so it can catch up when the text
            // holds words the list lacks. A word of 5 looks 42 characters ahead, after 3 misses
            // 234; the extra stops growing at 32 misses.
            const qsizetype window = 2 * length + 32 + std::min<qsizetype>(64 * misses, 2048);
            // The second bound keeps matchesAt inside the characters; if the form is longer than
            // what is left, the loop doesn't run.
            const qsizetype last = std::min(cursor + window, total - length);
            for (qsizetype at = cursor; at <= last; ++at) {
                if (matchesAt(characters, form, at) && (!spaced || keepsWordBoundaries(characters, at, length))) {
                    hit = at;
                    break;
                }
            }
        }
        // A word of punctuation alone has an empty form and counts as a miss too. The cursor
        // stays, so the next word searches from the same place.
        if (hit < 0) {
            ++misses;
            continue;
        }
        ranges[w] = Range{characters[hit].position, characters[hit + length - 1].next};
        // Starting past the match keeps the ranges in text order, which cut needs, and stops a
        // repeated word from matching the same place twice.
        cursor = hit + length;
        misses = 0;
        ++found;
    }
    // Of 5 words, 2 found are too few (4 < 5) and 3 are enough.
    if (found == 0 || 2 * found < words.size())
        return std::nullopt;
    return cut(text, normalized.whitespace, ranges);
}

} // namespace pm::WordAligner
