#include "UI/SheetHeader.h"

#include "UI/CaptionText.h"
#include "UI/ElidedLabel.h"
#include "UI/Symbol.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kSheetSymbolSize = 22;
constexpr int kHeaderSymbolColumn = 34;

} // namespace

SheetHeader::SheetHeader(const QString& symbol, const QString& title, const QString& subtitle, const QString& note,
                         QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(12);
    QLabel* picture = Symbol::label(symbol, palette().color(QPalette::Highlight), kSheetSymbolSize, this);
    picture->setFixedWidth(kHeaderSymbolColumn);
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(picture, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont titleFont = heading->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setWeight(QFont::DemiBold);
    heading->setFont(titleFont);
    texts->addWidget(heading);
    auto* secondary = new ElidedLabel(subtitle, this);
    secondary->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(secondary);
    if (!note.isEmpty()) {
        texts->addSpacing(4);
        auto* small = new QLabel(note, this);
        small->setTextFormat(Qt::PlainText);
        small->setWordWrap(true);
        CaptionText::style(small);
        texts->addWidget(small);
    }
    layout->addLayout(texts, 1);
}

QFrame* SheetHeader::divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace pm
