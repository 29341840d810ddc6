/*
 * Loads the bundled SVG on the first call and shares it afterwards.
 */
#include "UI/AppIcon.h"

namespace pm::AppIcon {

QIcon icon()
{
    static const QIcon bundled(QStringLiteral(":/app/parleyminder.svg"));
    return bundled;
}

} // namespace pm::AppIcon
