/*
 * Formats a check's line; both prefixes are eight characters wide, so the sentences line up, and a
 * passing check drops its detail.
 */
#include "SelfTests/Analysis/CheckLine.h"

namespace pm::CheckLine {

QString text(bool ok, const QString& what, const QString& detail)
{
    if (ok)
        return QStringLiteral("  ok    ") + what;
    return QStringLiteral("  FAIL  ") + what + (detail.isEmpty() ? QString() : QStringLiteral(" \u2014 ") + detail);
}

} // namespace pm::CheckLine
