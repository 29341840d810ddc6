#include "UI/PanelButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pm::PanelButtons {

QPushButton* button(const QString& title, const QString& help, std::function<void()> action, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setToolTip(help);
    button->setEnabled(static_cast<bool>(action));
    if (action)
        QObject::connect(button, &QPushButton::clicked, button, std::move(action));
    return button;
}

QPushButton* link(const QString& title, const QString& help, std::function<void()> action, QWidget* parent)
{
    QPushButton* link = button(title, help, std::move(action), parent);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-align: left; padding: 0; }"));
    return link;
}

QPushButton* setUpModel(const AppWindows& windows, SettingsNavigation::Tab tab, QWidget* parent)
{
    return button(QObject::tr("Set Up a Model…"), QObject::tr("Open Settings, where models and their keys are set up"),
                  [windows, tab] { windows.openSettings(tab); }, parent);
}

QBoxLayout* trailingRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace pm::PanelButtons
