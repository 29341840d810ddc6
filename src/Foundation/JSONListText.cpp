/*
 * Finds one list among the members of a JSON object without building a document: `of` walks the
 * top-level members with a Scanner, steps over each value, and keeps the bytes between the list's
 * brackets with the number of elements. The Scanner's steps share one position that only moves
 * forward, and a failed step may leave it midway, so `of` gives up at the first failure. No result
 * therefore means a missing key, a value that isn't a list or text it couldn't follow.
 */
#include "Foundation/JSONListText.h"

namespace pm::JSONListText {

namespace {

// A cursor over JSON text; every step stops at the end of the text.
class Scanner {
public:
    explicit Scanner(const QByteArray& text)
        : m_text(text)
    {
    }

    qsizetype at() const { return m_at; }
    // Not a plain equality: a backslash as the last character makes skipString step one past the
    // end.
    bool atEnd() const { return m_at >= m_text.size(); }
    // The zero at the end equals none of the characters the steps look for.
    char peek() const { return atEnd() ? '\0' : m_text.at(m_at); }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    bool take(char c)
    {
        skipSpace();
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    // Past a string that starts here; false when none does.
    bool skipString()
    {
        if (peek() != '"')
            return false;
        for (++m_at; !atEnd(); ++m_at) {
            // The character after a backslash is passed over unseen, so an escaped quote doesn't
            // end the string.
            if (peek() == '\\')
                ++m_at;
            else if (peek() == '"') {
                ++m_at;
                return true;
            }
        }
        return false;
    }

    // Past one value of any kind; counts the elements when it is a list.
    bool skipValue(qsizetype* elements = nullptr)
    {
        skipSpace();
        if (peek() == '"')
            return skipString();
        if (peek() == '{' || peek() == '[')
            return skipContainer(elements);
        // A number, true, false or null runs to the next delimiter; its spelling isn't checked. An
        // empty run, as after the comma in "[1,]", is no value.
        const qsizetype start = m_at;
        while (!atEnd() && peek() != ',' && peek() != '}' && peek() != ']' && peek() != ' ' && peek() != '\t'
               && peek() != '\n' && peek() != '\r')
            ++m_at;
        return m_at > start;
    }

private:
    bool skipContainer(qsizetype* elements)
    {
        const char close = peek() == '{' ? '}' : ']';
        ++m_at;
        // An empty container leaves `elements` untouched, so the caller's count must start at 0.
        if (take(close))
            return true;
        for (qsizetype count = 1;; ++count) {
            skipSpace();
            if (close == '}' && (!skipString() || !take(':')))
                return false;
            // Nested values get no counter: [[1,2],3] counts 2.
            if (!skipValue())
                return false;
            if (take(close)) {
                if (elements)
                    *elements = count;
                return true;
            }
            if (!take(','))
                return false;
            skipSpace();
        }
    }

    // Held by reference: the text must outlive the scanner.
    const QByteArray& m_text;
    qsizetype m_at = 0;
};

} // namespace

std::optional<Elements> of(const QByteArray& object, QLatin1String key)
{
    // Keys are compared as written in the text, quotes included.
    const QByteArray quotedKey = '"' + QByteArray(key.data(), key.size()) + '"';
    Scanner scanner(object);
    if (!scanner.take('{'))
        return std::nullopt;
    std::optional<Elements> found;
    if (scanner.take('}'))
        return found;
    while (true) {
        // skipString expects the quote right here, and `keyStart` must be its offset.
        scanner.skipSpace();
        const qsizetype keyStart = scanner.at();
        if (!scanner.skipString())
            return std::nullopt;
        const QByteArray keyText = object.mid(keyStart, scanner.at() - keyStart);
        // A key with escapes may stand for the same key written otherwise.
        if (keyText.contains('\\'))
            return std::nullopt;
        const bool wanted = keyText == quotedKey;
        if (!scanner.take(':'))
            return std::nullopt;
        scanner.skipSpace();
        const qsizetype valueStart = scanner.at();
        const bool isList = scanner.peek() == '[';
        qsizetype count = 0;
        if (!scanner.skipValue(&count))
            return std::nullopt;
        if (wanted && isList) {
            // Leaves out the two brackets: "[1, 2]" spans 6 bytes, of which the 4 of "1, 2"
            // remain. This view points into the bytes of `object`.
            const QByteArrayView inside(object.constData() + valueStart + 1, scanner.at() - valueStart - 2);
            found = Elements{inside.trimmed(), count};
        } else if (wanted) {
            // The last member of that name decides: {"a":[1],"a":2} gives none.
            found = std::nullopt;
        }
        if (scanner.take('}'))
            return found;
        if (!scanner.take(','))
            return std::nullopt;
    }
}

} // namespace pm::JSONListText
