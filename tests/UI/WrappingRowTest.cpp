#include "UI/WrappingRow.h"

#include "Support/QtPrinters.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// A button's stand-in: it would like its width and never shrinks by itself.
class StandIn : public QWidget {
public:
    StandIn(int width, QWidget* parent)
        : QWidget(parent)
        , m_width(width)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {m_width, 20}; }

private:
    int m_width;
};

struct WrappedRow {
    QWidget host;
    WrappingRow* row = new WrappingRow(&host);
    QList<QWidget*> items;

    WrappedRow(std::initializer_list<int> leading, std::initializer_list<int> trailing)
    {
        row->setSpacing(6);
        for (int width : leading)
            row->addLeading(item(width));
        for (int width : trailing)
            row->addTrailing(item(width));
    }
    QWidget* item(int width)
    {
        auto* widget = new StandIn(width, &host);
        items.append(widget);
        return widget;
    }
    // Each item's left edge and top edge when the row is laid out at the width.
    QList<QPoint> placedAt(int width)
    {
        row->setGeometry(QRect(0, 0, width, row->heightForWidth(width)));
        QList<QPoint> places;
        for (QWidget* widget : items)
            places.append(widget->pos());
        return places;
    }
};

} // namespace

TEST(WrappingRow, KeepsOneLineWhenAllFitElseWrapsTrailingItemsToTheRight)
{
    const struct {
        int width;
        QList<QPoint> places;
        int height;
    } cases[] = {
        {300, {{0, 0}, {86, 0}, {240, 0}}, 20},
        {192, {{0, 0}, {86, 0}, {132, 0}}, 20},
        {150, {{0, 0}, {86, 0}, {90, 26}}, 46},
        {100, {{0, 0}, {0, 26}, {40, 52}}, 72},
    };
    for (const auto& c : cases) {
        WrappedRow row({80, 40}, {60});
        EXPECT_EQ(row.placedAt(c.width), c.places) << c.width;
        EXPECT_EQ(row.row->heightForWidth(c.width), c.height) << c.width;
    }
}

TEST(WrappingRow, AnItemWiderThanTheRowTakesTheRowsWidthAndTheMinimumIsTheWidestItem)
{
    WrappedRow row({120}, {50});
    row.placedAt(100);
    EXPECT_EQ(row.items[0]->geometry().width(), 100);
    EXPECT_EQ(row.row->minimumSize(), QSize(120, 20));
    EXPECT_EQ(row.row->sizeHint(), QSize(176, 20));
}
