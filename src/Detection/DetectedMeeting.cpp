#include "Detection/DetectedMeeting.h"

#include "Foundation/Graphemes.h"
#include "Foundation/Trimming.h"

namespace pm {

namespace {

constexpr qsizetype kLongest = 80;
const QString kEllipsis = QString(QChar(0x2026));

bool isSpaceOrPeriod(QChar c)
{
    return Trimming::isSpaceOrTab(c) || c == QLatin1Char('.');
}

} // namespace

std::optional<QString> DetectedMeeting::fileSafe(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (Trimming::isLineBreak(c))
            c = QLatin1Char(' ');
    }
    result.replace(QLatin1Char('/'), QLatin1Char('-'));
    result.replace(QLatin1Char(':'), QStringLiteral(" -"));
    result.replace(QStringLiteral("  "), QStringLiteral(" "));
    result = Trimming::trimmed(result, isSpaceOrPeriod);
    if (Graphemes::count(result) > kLongest)
        result = Trimming::trimmedOfSpacesAndTabs(Graphemes::prefix(result, kLongest - 1)) + kEllipsis;
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

} // namespace pm
