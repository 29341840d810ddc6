#include "MainWindow/Toolkit/LongLineFolds.h"

namespace pm::LongLineFolds {

qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype limit)
{
    if (text.size() - from <= limit)
        return text.size();
    qsizetype end = from + limit;
    const qsizetype half = from + limit / 2;
    // Only the second half is searched: a line without spaces must not be scanned again per piece.
    const qsizetype space = text.sliced(half, end - half).lastIndexOf(QLatin1Char(' '));
    if (space >= 0)
        return half + space + 1;
    if (text[end - 1].isHighSurrogate())
        --end;
    return end;
}

} // namespace pm::LongLineFolds
