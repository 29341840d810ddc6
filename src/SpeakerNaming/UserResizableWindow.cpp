/*
 * Sets up the window and layout of a dialog and swaps widgets inside it. The order matters: layOut
 * installs the layout before it calls keep, since keep can lift the size constraint only of a
 * layout that exists, and replaceWidget needs a sheet that has one.
 */
#include "SpeakerNaming/UserResizableWindow.h"

#include "UI/SheetHeader.h"

#include <QDialog>
#include <QFrame>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pm::UserResizableWindow {

void keep(QDialog& sheet)
{
    sheet.setSizeGripEnabled(true);
    sheet.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A sheet without a layout gets just the grip and the open maximum.
    if (QLayout* layout = sheet.layout())
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
}

void layOut(QDialog& sheet, QWidget* header, QWidget* content, QWidget* footer, QSize minimum, QSize ideal)
{
    auto* layout = new QVBoxLayout(&sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(SheetHeader::divider(&sheet));
    // The only stretch factor above 0, so spare height goes here and not to the header, dividers
    // or footer.
    layout->addWidget(content, 1);
    layout->addWidget(SheetHeader::divider(&sheet));
    layout->addWidget(footer);
    sheet.setMinimumSize(minimum);
    sheet.resize(ideal);
    keep(sheet);
}

void replaceWidget(QDialog& sheet, QWidget* part, QWidget* made)
{
    // Qt hands back the layout item that held `part`, now the caller's to delete; that doesn't
    // delete the widget, hence the second delete.
    delete sheet.layout()->replaceWidget(part, made);
    delete part;
    // A widget added to a shown layout would only show on a later turn of the event loop.
    if (sheet.isVisible())
        made->show();
}

QScrollArea* scrollingColumn(QWidget* parent, int margin, int spacing, QVBoxLayout*& column)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A container: Tab goes to its controls, which it scrolls into sight.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll);
    column = new QVBoxLayout(content);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    // Must follow the making of the layout: QScrollArea doesn't show a widget whose layout is
    // added later.
    scroll->setWidget(content);
    return scroll;
}

} // namespace pm::UserResizableWindow
