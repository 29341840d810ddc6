/*
 * Shows the importer's current file as a row that hides itself when nothing is being imported. The
 * importer's change signal drives the view model, which computes a plain Values from the current
 * import; its update then makes apply() write those values into the child widgets. The stop button
 * goes the other way and only tells the importer to cancel, so the row itself changes when the
 * importer next reports.
 */
#include "MainWindow/Sidebar/ImportRow.h"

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

QString fileName(const AudioImporter::Current& current)
{
    return QFileInfo(current.source).fileName();
}

} // namespace

ImportRow::ImportRow(AudioImporter& importer, QWidget* parent)
    : QWidget(parent)
    , m_importer(importer)
    , m_viewModel([this] { return values(m_importer.current()); })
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
    // The bar counts in thousandths, so it moves in finer steps than whole percents.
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
    row->addWidget(m_details, 1, Qt::AlignVCenter);
    row->addWidget(m_stop, 0, Qt::AlignVCenter);
    connect(m_stop, &QToolButton::clicked, this, [this] { m_importer.cancel(); });
    m_viewModel.follow(&m_importer, &AudioImporter::currentChanged);
    // Applied whole: the name is elided again to the row's width as it is now.
    connect(&m_viewModel, &ViewModelBase::updated, this, [this] { apply(shown()); });
    // Fills the row at once for an import already under way; it comes last because apply() writes
    // to the widgets made above.
    apply(shown());
}

ImportRow::Values ImportRow::values(const std::optional<AudioImporter::Current>& current)
{
    // Default values have visible false, which hides the row.
    if (!current)
        return {};
    // A progress of 0.4567 gives bar step 457 of 1000, while the spoken value rounds to 46
    // percent.
    return {true,
            fileName(*current),
            int(std::lround(current->progress * kBarSteps)),
            statusText(*current),
            accessibleName(*current),
            accessibleValue(*current)};
}

void ImportRow::apply(const Values& values)
{
    setVisible(values.visible);
    // A hidden row keeps its old texts; they are replaced when it is next shown.
    if (!values.visible)
        return;
    // Cut in the middle, so that the start of the name and its extension stay readable. The floor
    // of 120 pixels keeps some of the name while the label is still narrow or not laid out; the
    // tooltip has it whole.
    m_name->setText(m_name->fontMetrics().elidedText(values.name, Qt::ElideMiddle, std::max(m_name->width(), 120)));
    m_name->setToolTip(values.name);
    m_bar->setValue(values.progress);
    m_status->setText(values.status);
    m_details->setAccessibleName(values.accessibleName);
    m_details->setAccessibleDescription(values.accessibleValue);
}

QString ImportRow::statusText(const AudioImporter::Current& current)
{
    if (current.waiting == 0)
        return tr("Importing");
    return tr("Importing \u00B7 %1 more after it").arg(current.waiting);
}

QString ImportRow::accessibleName(const AudioImporter::Current& current)
{
    return tr("Importing %1").arg(fileName(current));
}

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
