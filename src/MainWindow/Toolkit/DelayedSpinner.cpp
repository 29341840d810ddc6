/*
 * Hides the busy indicator until a countdown shows it; with no countdown function it shows at
 * once.
 */
#include "MainWindow/Toolkit/DelayedSpinner.h"

#include "UI/Spinner.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace pm {

DelayedSpinner::DelayedSpinner(Countdowns::Start countdowns, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_spinner = Spinner::make(this);
    // Hidden, it keeps its place: the pane doesn't move when it appears.
    QSizePolicy policy = m_spinner->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_spinner->setSizePolicy(policy);
    m_spinner->hide();
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    if (countdowns)
        m_cancel = countdowns(kDelaySeconds, [this] { m_spinner->show(); });
    else
        m_spinner->show();
}

DelayedSpinner::~DelayedSpinner()
{
    // The countdown's callback holds `this`, so a pending one must not outlive the widget.
    if (m_cancel)
        m_cancel();
}

// Tests the hidden flag rather than visibility, so it can be true while the window itself isn't on
// screen.
bool DelayedSpinner::isShown() const
{
    return !m_spinner->isHidden();
}

} // namespace pm
