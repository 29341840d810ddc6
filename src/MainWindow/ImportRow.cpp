/*
 * Lays its widgets out once, then fills them from the importer's current import whenever the
 * importer reports a change. With no import the row hides itself. The stop button only asks the
 * importer to cancel; the row follows when currentChanged arrives.
 */
#include "MainWindow/ImportRow.h"

#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace pm {

namespace {

// Finer than whole percents, so the bar moves smoothly: a progress of 0.4567 sets it to 457.
constexpr int kBarSteps = 1000;

QString fileName(const AudioImporter::Current& current)
{
    return QFileInfo(current.source).fileName();
}

} // namespace

ImportRow::ImportRow(AudioImporter& importer, QWidget* parent) : QWidget(parent), m_importer(importer)
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    row->setContentsMargins(0, 3, 0, 3);
    m_details = new QWidget(this);
    auto* column = new QVBoxLayout(m_details);
    column->setSpacing(4);
    column->setContentsMargins(0, 0, 0, 0);
    m_name = new QLabel(m_details);
    QFont medium = m_name->font();
    medium.setWeight(QFont::Medium);
    m_name->setFont(medium);
    m_bar = new QProgressBar(m_details);
    m_bar->setRange(0, kBarSteps);
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(6);
    m_status = new QLabel(m_details);
    m_status->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_name);
    column->addWidget(m_bar);
    column->addWidget(m_status);
    m_stop = new QToolButton(this);
    m_stop->setAutoRaise(true);
    m_stop->setIcon(SymbolIcons::icon("xmark.circle.fill"_symbol));
    m_stop->setAccessibleName(stopLabel());
    m_stop->setToolTip(stopToolTip());
    // The stretch of 1 gives the details all the spare width; the button keeps its own size.
    row->addWidget(m_details, 1, Qt::AlignVCenter);
    row->addWidget(m_stop, 0, Qt::AlignVCenter);
    connect(m_stop, &QToolButton::clicked, this, [this] { m_importer.cancel(); });
    connect(&m_importer, &AudioImporter::currentChanged, this, &ImportRow::refresh);
    // Picks up an import that was already running when the row was made.
    refresh();
}

void ImportRow::refresh()
{
    const auto& current = m_importer.current();
    // The texts of the last import stay in the labels while the row is hidden and are replaced
    // before they matter again.
    setVisible(current.has_value());
    if (!current)
        return;
    const QString name = fileName(*current);
    // The label may have little or no width before its first layout, so at least 120 pixels are
    // assumed. The tooltip carries the full name.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideMiddle, std::max(m_name->width(), 120)));
    m_name->setToolTip(name);
    m_bar->setValue(int(std::lround(current->progress * kBarSteps)));
    m_status->setText(statusText(*current));
    // Set on the details and not on the row, so the stop button keeps a name of its own for screen
    // readers.
    m_details->setAccessibleName(accessibleName(*current));
    m_details->setAccessibleDescription(accessibleValue(*current));
}

QString ImportRow::statusText(const AudioImporter::Current& current)
{
    // The count leaves out the file being imported: 0 gives the short text, 3 gives "3 more after
    // it".
    if (current.waiting == 0)
        return tr("Importing");
    return tr("Importing \u00B7 %1 more after it").arg(current.waiting);
}

QString ImportRow::accessibleName(const AudioImporter::Current& current)
{
    return tr("Importing %1").arg(fileName(current));
}

// Takes a fraction and rounds to the nearest whole: 0.426 gives 43.
int ImportRow::percent(double progress)
{
    return int(std::llround(progress * 100));
}

QString ImportRow::accessibleValue(const AudioImporter::Current& current)
{
    return tr("%1 percent").arg(percent(current.progress));
}

QString ImportRow::stopLabel()
{
    return tr("Stop Importing");
}

QString ImportRow::stopToolTip()
{
    return tr("Stop importing");
}

} // namespace pm
