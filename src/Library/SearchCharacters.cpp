#include "Library/SearchCharacters.h"

#include "Foundation/TextFolding.h"

#include <QByteArray>
#include <QString>
#include <bit>
#include <atomic>
#include <cstring>

namespace pm::SearchCharacters {

namespace {

constexpr qsizetype kPackedBytes = 7;
static_assert(std::endian::native == std::endian::little);

// Whether a character stands as a cluster of its own beside any other such character and
// ASCII, and composes with none of them: no mark, format character, Hangul jamo or syllable
// (which join into clusters), prepended character, surrogate or unassigned one.
bool standsAlone(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return false;
    default:
        break;
    }
    const bool hangul = (c >= 0x1100 && c <= 0x11ff) || (c >= 0xa960 && c <= 0xa97f) || (c >= 0xac00 && c <= 0xd7ff);
    // Malayalam's dot reph, a letter that joins the cluster after it.
    return !hangul && c != 0x0d4e && QChar::combiningClass(c) == 0;
}

// The folded form, packed as form() gives it; 0 when the word has to be folded whole.
quint64 packedForm(char16_t character)
{
    if (!standsAlone(character))
        return 0;
    const QString folded =
        TextFolding::fold(QStringView(&character, 1)).normalized(QString::NormalizationForm_C);
    for (const char32_t c : folded.toUcs4()) {
        if (c >= 0x80 ? !standsAlone(c) : (c < 0x20 || c == 0x7f))
            return 0;
    }
    const QByteArray bytes = folded.toUtf8();
    if (bytes.isEmpty() || bytes.size() > kPackedBytes)
        return 0;
    quint64 packed = 0;
    std::memcpy(reinterpret_cast<char*>(&packed) + 1, bytes.constData(), size_t(bytes.size()));
    return packed | quint64(bytes.size());
}

} // namespace

namespace detail {

std::atomic<quint64> g_forms[0x10000] = {};

quint64 fill(char16_t character)
{
    const quint64 packed = packedForm(character);
    const quint64 stored = packed != 0 ? packed : kWhole;
    g_forms[character].store(stored, std::memory_order_relaxed);
    return stored;
}

} // namespace detail

} // namespace pm::SearchCharacters
