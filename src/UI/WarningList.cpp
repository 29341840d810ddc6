/*
 * Builds one row per warning, in the list's order, while the widget is constructed; nothing here
 * changes the rows later. A row pairs an orange symbol with the wrapped message and, when the
 * action targets a Settings tab and windows were given, a link button that opens that tab.
 */
#include "UI/WarningList.h"

#include "UI/PanelButtons.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pm {

WarningList::WarningList(const QList<AppWarning>& warnings, AppWindows* windows, QWidget* parent)
    : QWidget(parent)
    , m_windows(windows)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const AppWarning& warning : warnings)
        layout->addWidget(row(warning));
}

std::optional<QString> WarningList::actionTitle(const AppWarning::Action& action)
{
    if (const auto* tab = std::get_if<SettingsNavigation::Tab>(&action.target))
        //: A warning's fix: %1 the Settings tab's title
        return tr("Open Settings → %1").arg(SettingsNavigation::title(*tab));
    return std::nullopt;
}

QWidget* WarningList::row(const AppWarning& warning)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel* symbol = Symbol::label("exclamationmark.triangle.fill"_symbol, SystemColors::orange(), 13, row);
    symbol->setAccessibleName(tr("Warning"));
    layout->addWidget(symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* message = new QLabel(warning.message, row);
    // Keeps a message that contains characters such as "<" from being read as markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    texts->addWidget(message);
    // The same test as in actionTitle(), so the title dereferenced below is present. tab points
    // into the warning, so the button's lambda copies its value; the windows are held by raw
    // pointer and must outlive the button's clicks.
    const auto* tab = warning.action ? std::get_if<SettingsNavigation::Tab>(&warning.action->target) : nullptr;
    if (tab && m_windows) {
        QPushButton* button =
            PanelButtons::link(*actionTitle(*warning.action), tr("Open Parleyminder's settings on that tab"),
                               [windows = m_windows, tab = *tab] { windows->openSettings(tab); }, row);
        texts->addWidget(button, 0, Qt::AlignLeft);
    }
    layout->addLayout(texts, 1);
    return row;
}

} // namespace pm
