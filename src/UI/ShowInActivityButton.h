#pragma once
// "Show in Activity": a link-styled button placed next to a problem that opens the Activity
// window on the entries about it. Holds its filter; disabled when no window can be shown.
// Main thread.

#include "Activity/ActivityFilter.h"
#include "App/AppWindows.h"

#include <QPushButton>

namespace pm {

class ShowInActivityButton : public QPushButton {
    Q_OBJECT

public:
    ShowInActivityButton(ActivityFilter filter, AppWindows* windows, QWidget* parent = nullptr);

    const ActivityFilter& filter() const { return m_filter; }

private:
    const ActivityFilter m_filter;
};

} // namespace pm
