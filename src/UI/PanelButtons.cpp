/*
 * Makes buttons and the wrapping rows that hold them. Links and the set-up button are built by
 * button(), so they share its handling of a missing action.
 */
#include "UI/PanelButtons.h"

#include "UI/WrappingRow.h"

#include <QPushButton>

namespace pm::PanelButtons {

QPushButton* button(const QString& title, const QString& help, std::function<void()> action, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setToolTip(help);
    // An empty function converts to false. It must not be connected either, since calling it would
    // throw.
    button->setEnabled(static_cast<bool>(action));
    if (action)
        QObject::connect(button, &QPushButton::clicked, button, std::move(action));
    return button;
}

QPushButton* link(const QString& title, const QString& help, std::function<void()> action, QWidget* parent)
{
    QPushButton* link = button(title, help, std::move(action), parent);
    drawAsLink(link);
    return link;
}

void drawAsLink(QPushButton* button)
{
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // This replaces any style sheet the button already had.
    button->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-align: left; padding: 0; }"));
}

QPushButton* setUpModel(AppWindows* windows, SettingsNavigation::Tab tab, QWidget* parent)
{
    return button(QObject::tr("Set Up a Model…"), QObject::tr("Open Settings, where models and their keys are set up"),
                  [windows, tab] {
                      // The pointer is kept until the click, so `windows` must outlive the button.
                      // When it is null, the tab is set on the shared navigation instead.
                      if (windows)
                          windows->openSettings(tab);
                      else
                          SettingsNavigation::shared().setTab(tab);
                  },
                  parent);
}

QLayout* trailingRow(std::initializer_list<QWidget*> buttons)
{
    return row({}, buttons);
}

QLayout* row(std::initializer_list<QWidget*> leading, std::initializer_list<QWidget*> trailing)
{
    // The row has no parent yet; the caller takes it over by installing it in a widget or layout.
    auto* row = new WrappingRow;
    for (QWidget* button : leading)
        row->addLeading(button);
    for (QWidget* button : trailing)
        row->addTrailing(button);
    return row;
}

} // namespace pm::PanelButtons
