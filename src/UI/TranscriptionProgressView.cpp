/*
 * Lays itself out once, from the progress given to the constructor. Nothing updates it afterwards,
 * so new progress needs a new view.
 */
#include "UI/TranscriptionProgressView.h"

#include "UI/PanelLabels.h"
#include "UI/Spinner.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace pm {

namespace {

// The bar counts in whole numbers, so a fraction is shown in thousandths.
constexpr int kBarSteps = 1000;

} // namespace

TranscriptionProgressView::TranscriptionProgressView(const TranscriptionProgress& progress, QWidget* parent)
    : QWidget(parent)
{
    const std::optional<double> fraction = progress.fraction();
    auto* layout = new QBoxLayout(fraction ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(fraction ? 4 : 8);
    QLabel* label = PanelLabels::wrapped(progress.label(), this);
    if (fraction) {
        layout->addWidget(label);
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, kBarSteps);
        // Clamped before scaling, so a fraction outside 0 to 1 still lands on the bar: 0.4567
        // gives 457, 1.2 gives 1000.
        m_bar->setValue(static_cast<int>(std::lround(std::clamp(*fraction, 0.0, 1.0) * kBarSteps)));
        m_bar->setTextVisible(false);
        m_bar->setMaximumHeight(6);
        m_bar->setAccessibleName(progress.label());
        layout->addWidget(m_bar);
        return;
    }
    layout->addWidget(Spinner::make(this));
    layout->addWidget(label, 1);
}

} // namespace pm
