#pragma once
// The push buttons and link-style buttons of the recorder's rows: title, help text, and an
// action; a button whose action is not given is disabled. Rows of them wrap onto further lines
// rather than cutting a button's text. Main thread.

#include "App/AppWindows.h"

#include <QLayout>
#include <QPushButton>
#include <QString>
#include <functional>

namespace pm::PanelButtons {

QPushButton* button(const QString& title, const QString& help, std::function<void()> action, QWidget* parent);
// Drawn as a link: no frame, the link colour, aligned leading.
QPushButton* link(const QString& title, const QString& help, std::function<void()> action, QWidget* parent);
// Gives a button the look of link().
void drawAsLink(QPushButton* button);
// "Set Up a Model…": Settings on the tab that fixes a failure.
QPushButton* setUpModel(AppWindows* windows, SettingsNavigation::Tab tab, QWidget* parent);
// A row with a flexible space first, then the buttons; it wraps rather than cutting a text.
QLayout* trailingRow(std::initializer_list<QWidget*> buttons);
// Buttons at the left, a flexible space, buttons at the right; it wraps rather than cutting a text.
QLayout* row(std::initializer_list<QWidget*> leading, std::initializer_list<QWidget*> trailing);

} // namespace pm::PanelButtons
