/*
 * Paints a cell in two steps: the style draws the item without its text, then the name and the
 * caption are drawn over it. paint() and rowHeight() use the same margin, gap and fonts, so a
 * change to one has to be made in the other or the lines no longer fit the row.
 */
#include "UI/ModelBrowserNameDelegate.h"

#include "UI/CaptionText.h"
#include "UI/ModelBrowserTableModel.h"

#include <QApplication>
#include <QPainter>

namespace pm {

namespace {

constexpr int kMargin = 4;
constexpr int kLineGap = 1;

} // namespace

QFont ModelBrowserNameDelegate::captionFont(const QFont& font)
{
    return CaptionText::font(font);
}

void ModelBrowserNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    // Has to follow initStyleOption, which fills in the text; left there, the style would draw the
    // name a second time.
    panel.text.clear();
    const QStyle* style = panel.widget ? panel.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, panel.widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QFont caption = captionFont(option.font);
    QRect line = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    line.setHeight(QFontMetrics(option.font).height());
    // The view goes on painting other cells with this painter, so its font and pen are put back at
    // the end.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, line.width()));
    line.translate(0, line.height() + kLineGap);
    line.setHeight(QFontMetrics(caption).height());
    painter->setFont(caption);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(caption).elidedText(index.data(ModelBrowserTableModel::kCaptionRole).toString(),
                                                       Qt::ElideRight, line.width()));
    painter->restore();
}

QSize ModelBrowserNameDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only the height is replaced; the width stays the base class's.
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight(option.font)};
}

int ModelBrowserNameDelegate::rowHeight(const QFont& font)
{
    // With lines of 16 and 13 pixels: 16 + 1 + 13 + 2 * 4 = 38.
    return QFontMetrics(font).height() + kLineGap + QFontMetrics(captionFont(font)).height() + 2 * kMargin;
}

} // namespace pm
