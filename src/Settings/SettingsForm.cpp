/*
 * Builds the group boxes, switches and captions that Settings tabs are put together from.
 * section() gives its box a vertical layout, rows() hands that layout back, and the other builders
 * append to it.
 */
#include "Settings/SettingsForm.h"
#include "UI/CaptionText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace pm::SettingsForm {

namespace {

// The detail under a switch starts where the switch's title does.
int switchTextIndent(const QCheckBox* box)
{
    return box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
        + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
}

} // namespace

QGroupBox* section(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    // The layout installs itself on the box, which then owns it; rows() finds it there.
    new QVBoxLayout(box);
    return box;
}

QVBoxLayout* rows(QGroupBox* section)
{
    // The cast is unchecked, so the box has to come from section().
    return static_cast<QVBoxLayout*>(section->layout());
}

QCheckBox* addSwitch(QVBoxLayout* rows, const QString& title, const QString& detail)
{
    auto* box = new QCheckBox(title);
    rows->addWidget(box);
    if (!detail.isEmpty()) {
        QLabel* label = caption(detail, nullptr);
        label->setContentsMargins(switchTextIndent(box), 0, 0, 0);
        rows->addWidget(label);
    }
    return box;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Left to itself, QLabel guesses the format and would render a text containing tags as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    CaptionText::style(label);
    return label;
}

QLabel* addFooter(QVBoxLayout* rows, const QString& text)
{
    QLabel* label = caption(text, nullptr);
    rows->addWidget(label);
    return label;
}

} // namespace pm::SettingsForm
