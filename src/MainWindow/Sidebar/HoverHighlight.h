#pragma once
// The hover look of a sidebar row: follows the pointer into and out of a row widget (the
// whole widget is its hit area) into the row's RowHover, and paints the rounded background
// of a hovered row that isn't selected, as strong as its HoverFade. Owns nothing; main thread only.

#include <QObject>
#include <QRect>

class QPainter;
class QPalette;
class QWidget;

namespace pm {

class RowHover;

class HoverHighlight : public QObject {
    Q_OBJECT

public:
    // How far the background stays inside the row at the left and right.
    static constexpr int kInset = 10;

    // Follows the pointer over `row`; lives as the row's child.
    HoverHighlight(RowHover& hover, QWidget* row);

    // Selected rows keep the list's own selection background.
    static bool showsBackground(bool hovered, bool selected) { return hovered && !selected; }
    // The background for the row's rectangle, inset at both sides, at the strength of its fade
    // (0 to 1); none on a selected row.
    static void paint(QPainter& painter, const QRect& row, const QPalette& palette, qreal opacity, bool selected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RowHover& m_hover;
};

} // namespace pm
