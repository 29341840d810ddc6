#pragma once
// The common ground of the views of a long read-only text drawn as rows, of which only the rows
// in sight are laid out: the layouts of the rows near the view, measured as they are made, the
// rows' heights and the scrolling over them, and selecting with the mouse (a press, a drag that
// scrolls on past the view's edges, Shift and a click, a word by a double-click), a link pressed
// and released over it, Copy and Select All by key and by menu, and the selection clipboard.
// A view gives its rows (where each starts, its text, its layout, its estimated height) and its
// links, and keeps its selection. Owns the layouts and the scroller; main thread.

#include "UI/RowScroller.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace pm {

class RowTextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    ~RowTextView() override;

    // The selection's fixed and moving ends, and setting them.
    virtual std::pair<qsizetype, qsizetype> selection() const = 0;
    virtual void select(qsizetype anchor, qsizetype position) = 0;
    // The characters from one location to another, and how many there are.
    virtual QString text(qsizetype from, qsizetype to) const = 0;
    virtual qsizetype length() const = 0;
    virtual void copy() const = 0;

    QString selectedText() const;
    void selectAll();
    // The location of the character nearest to a point of the viewport.
    qsizetype locationAt(const QPoint& point);

protected:
    // A row laid out at the column's width; a view keeps more about it in a type of its own.
    struct RowLayout {
        virtual ~RowLayout() = default;
        QTextLayout layout;
    };
    // A row's layout and the height it measures, in whole pixels.
    struct Measured {
        std::unique_ptr<RowLayout> laid;
        double height = 0;
    };

    // `inset`: the space above the first row, below the last and left of the text.
    RowTextView(double inset, QWidget* parent);

    // The rows made so far, where each starts in the text, what it shows (without the line
    // break after it) and the row holding a location.
    virtual qsizetype rowCount() const = 0;
    virtual qsizetype rowStart(qsizetype row) const = 0;
    virtual QString rowText(qsizetype row) const = 0;
    virtual qsizetype rowAt(qsizetype location) const = 0;
    // The rows the whole text is expected to have, when more are still to be made.
    virtual qsizetype rowsExpected() const { return rowCount(); }
    // The width the rows are laid out at, its estimate of a row's height, and a row laid out.
    virtual double textWidth() const = 0;
    virtual double estimate(qsizetype row) const = 0;
    virtual Measured layOut(qsizetype row) = 0;
    // The link drawn at a point of the viewport, and what pressing it does.
    virtual std::optional<QString> linkAt(const QPoint& point) = 0;
    virtual void activateLink(const QString& link) = 0;
    // Makes the looks again after the palette, the font or the style changed.
    virtual void restyle() = 0;
    // Called before every arrangement of the rows in sight, to place the top row.
    virtual void beforeArranging() {}

    RowScroller& scroller() { return m_scroller; }
    const RowScroller& scroller() const { return m_scroller; }
    const RowHeights& heights() const { return m_scroller.heights(); }
    double inset() const { return m_inset; }
    double laidWidth() const { return m_laidWidth; }
    // Whether every row made has a height.
    bool isMeasured() const { return heights().size() >= rowCount(); }

    // The row laid out at the column's width, its height measured.
    const RowLayout& laidOut(qsizetype row);
    // Every layout goes and every row's height is estimated again.
    void relayout();
    // Estimates the heights of the rows made since the last call.
    void appendHeights();
    // Lays out the rows in sight and sets the scroll range, keeping the top row in its place.
    void arrange();
    // The location nearest to a point of the column, its height counted from the first row.
    qsizetype locationAtColumn(double x, double y);
    // Forgets a press of the mouse: the text it was on is gone.
    void dropPress();


    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Copy and Select All; whether the key was one of them.
    bool editKey(QKeyEvent* event);
    virtual void copyToSelectionClipboard() const;

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double m_inset;
    RowScroller m_scroller;
    std::unordered_map<qsizetype, std::unique_ptr<RowLayout>> m_laid;
    double m_laidWidth = 0;
    bool m_arranging = false;
    bool m_rearrange = false;

    bool m_selecting = false;
    std::optional<QString> m_pressedLink;
    QPoint m_pressedAt;
};

} // namespace pm
