#pragma once
// Where the Mini Recorder goes: 16 px from the right and 12 px below the top of the screen's
// available area on its first show; where it was left when a remembered frame still lies on
// an attached screen. The frame is remembered as text "x y width height". Stateless; any thread.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace pm::PanelPlacement {

inline constexpr int kRightMargin = 16;
inline constexpr int kTopMargin = 12;

QPoint firstTopLeft(const QRect& available, int width);
// The remembered frame's top-left when some screen's available area holds it; else none.
std::optional<QPoint> restoredTopLeft(const std::optional<QRect>& remembered, const QList<QRect>& availableAreas);

QString frameText(const QRect& frame);
// Four whole numbers as frameText() writes them, a positive size; else none.
std::optional<QRect> frame(const QString& text);

} // namespace pm::PanelPlacement
