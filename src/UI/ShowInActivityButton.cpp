#include "UI/ShowInActivityButton.h"

#include "UI/PanelButtons.h"

namespace pm {

ShowInActivityButton::ShowInActivityButton(ActivityFilter filter, const AppWindows& windows, QWidget* parent)
    : QPushButton(tr("Show in Activity"), parent)
    , m_filter(std::move(filter))
{
    setToolTip(tr("See this in the activity log"));
    PanelButtons::drawAsLink(this);
    setEnabled(static_cast<bool>(windows.showActivity));
    if (windows.showActivity) {
        connect(this, &QPushButton::clicked, this,
                [this, show = windows.showActivity] { show(m_filter); });
    }
}

} // namespace pm
