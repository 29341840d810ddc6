#include "UI/ShowInActivityButton.h"

#include "UI/PanelButtons.h"

namespace pm {

ShowInActivityButton::ShowInActivityButton(ActivityFilter filter, AppWindows* windows, QWidget* parent)
    : QPushButton(tr("Show in Activity"), parent)
    , m_filter(std::move(filter))
{
    setToolTip(tr("See this in the activity log"));
    PanelButtons::drawAsLink(this);
    setEnabled(windows != nullptr);
    if (windows)
        connect(this, &QPushButton::clicked, this, [this, windows] { windows->showActivity(m_filter); });
}

} // namespace pm
