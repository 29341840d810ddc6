#pragma once
// The small pieces the account's views are built of: buttons that leave Return to the one
// default button, notes in a smaller secondary type, and fonts scaled from the widget's own.
// Stateless; main thread.

#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pm::AccountWidgets {

// A push button that doesn't take Return when it has the focus.
QPushButton* button(const QString& title, QWidget* parent);
// Wrapping plain text, secondary and scaled from the parent's font.
QLabel* note(const QString& text, double scale, QWidget* parent);
QFont scaled(QFont font, double factor, QFont::Weight weight = QFont::Normal);
// Shows the model's draft in the field unless the field already holds it (typing isn't disturbed).
void showDraft(QLineEdit* field, const QString& draft);

} // namespace pm::AccountWidgets
