/*
 * Works out where the panel's top-left corner goes and turns its frame into text and back. A
 * stored text passes through frame(), whose optional result fits straight into restoredTopLeft();
 * when either gives none, firstTopLeft() needs only the screen area and the panel's width.
 */
#include "UI/PanelPlacement.h"

#include "Foundation/NumberParsing.h"

#include <QStringList>
#include <algorithm>

namespace pm::PanelPlacement {

QPoint firstTopLeft(const QRect& available, int width)
{
    // An area at 0,0 that is 1920 wide and a panel 300 wide give x = 1920 - 300 - 16 = 1604 and y
    // = 12.
    return {available.x() + available.width() - width - kRightMargin, available.y() + kTopMargin};
}

std::optional<QPoint> restoredTopLeft(const std::optional<QRect>& remembered, const QList<QRect>& availableAreas)
{
    if (!remembered)
        return std::nullopt;
    const QPoint topLeft = remembered->topLeft();
    // Only the corner counts: a frame may hang over the right or bottom edge. An empty list gives
    // none.
    const bool onScreen = std::any_of(availableAreas.begin(), availableAreas.end(),
                                      [&topLeft](const QRect& area) { return area.contains(topLeft); });
    return onScreen ? std::optional(topLeft) : std::nullopt;
}

QString frameText(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> frame(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int index = 0; index < 4; ++index) {
        const std::optional<qint64> value = NumberParsing::parseInteger(parts[index]);
        // The bound keeps the cast to int exact and QRect's sums of position and size within int.
        if (!value || *value < -1000000 || *value > 1000000)
            return std::nullopt;
        values[index] = static_cast<int>(*value);
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    const QRect frame(values[0], values[1], values[2], values[3]);
    // Only the form this program writes ("+1" or "01" is someone else's).
    if (frameText(frame) != text)
        return std::nullopt;
    return frame;
}

} // namespace pm::PanelPlacement
