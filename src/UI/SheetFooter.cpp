#include "UI/SheetFooter.h"

#include "UI/CaptionText.h"
#include "UI/SheetHeader.h"
#include "UI/StatusLabel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kStatusLines = 3;

QVBoxLayout* statusSlot()
{
    auto* slot = new QVBoxLayout;
    slot->setContentsMargins(0, 0, 0, 0);
    return slot;
}

} // namespace

SheetFooter::SheetFooter(QDialog& sheet, StatusPlace statusPlace, int spacing)
    : QWidget(&sheet)
    , m_sheet(sheet)
    , m_column(new QVBoxLayout(this))
    , m_row(new QHBoxLayout)
{
    m_column->setContentsMargins(SheetHeader::kMargin, SheetHeader::kMargin, SheetHeader::kMargin, SheetHeader::kMargin);
    m_column->setSpacing(spacing);
    m_row->setSpacing(spacing);
    m_column->addLayout(m_row);
    if (statusPlace == StatusPlace::leadingTheRow) {
        m_statusSlot = statusSlot();
        m_row->addLayout(m_statusSlot, 1);
    } else if (statusPlace == StatusPlace::belowTheRow) {
        m_statusSlot = statusSlot();
        m_column->addLayout(m_statusSlot);
    }
}

void SheetFooter::addAbove(QWidget* line)
{
    m_column->insertWidget(m_linesAbove++, line);
}

void SheetFooter::lead(QWidget* widget)
{
    m_row->addWidget(widget, 1);
}

void SheetFooter::endWith(Buttons buttons, const QString& action)
{
    // The room between the lead and the buttons: what the lead leaves, all of it without one.
    m_row->addStretch(0);
    if (buttons == Buttons::close) {
        m_close = new QPushButton(tr("Close"), this);
        m_close->setDefault(true);
        connect(m_close, &QPushButton::clicked, &m_sheet, &QDialog::reject);
        m_row->addWidget(m_close);
        return;
    }
    m_cancel = new QPushButton(tr("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, &m_sheet, &QDialog::reject);
    if (buttons == Buttons::cancel) {
        m_row->addWidget(m_cancel);
        return;
    }
    m_cancel->setAutoDefault(false);
    m_action = new QPushButton(action, this);
    m_action->setDefault(true);
    m_row->addWidget(m_cancel);
    m_row->addWidget(m_action);
}

void SheetFooter::showStatus(const std::optional<Status>& status)
{
    delete m_statusLine;
    m_statusLine = nullptr;
    if (!status)
        return;
    QLabel* text = nullptr;
    if (status->kind == Status::Kind::note) {
        text = new QLabel(status->text, this);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        CaptionText::style(text);
        m_statusLine = text;
    } else {
        StatusLabel* line = status->kind == Status::Kind::failure ? StatusLabel::failure(status->text, this)
                                                                  : StatusLabel::warning(status->text, this);
        line->setWrapping(true);
        for (QLabel* label : line->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                text = label;
        }
        m_statusLine = line;
    }
    if (status->kind == Status::Kind::failure)
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * kStatusLines);
    m_statusSlot->addWidget(m_statusLine);
    // A widget added to a shown layout would only show on a later turn of the event loop.
    if (isVisible())
        m_statusLine->show();
}

} // namespace pm
