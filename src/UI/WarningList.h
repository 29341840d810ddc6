#pragma once
// The recorder's warnings in order, each a sentence with the link-style button that leads to
// its fix: a tab of Settings, shown by the windows when given. Privacy panes have no button here (the system gives no such
// permissions to ask for). Main thread.

#include "App/AppWarning.h"
#include "App/AppWindows.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace pm {

class WarningList : public QWidget {
    Q_OBJECT

public:
    WarningList(const QList<AppWarning>& warnings, AppWindows* windows, QWidget* parent = nullptr);

    // The title of the button that fixes it; none when there is no button.
    static std::optional<QString> actionTitle(const AppWarning::Action& action);

private:
    QWidget* row(const AppWarning& warning);

    AppWindows* m_windows;
};

} // namespace pm
