/*
 * Makes and updates the small widgets of the account's views.
 */
#include "Account/AccountWidgets.h"

#include "UI/PanelLabels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pm::AccountWidgets {

QPushButton* button(const QString& title, QWidget* parent)
{
    auto* made = new QPushButton(title, parent);
    // Inside a QDialog a push button is auto-default unless told otherwise, and would take Return
    // once focused.
    made->setAutoDefault(false);
    return made;
}

QLabel* note(const QString& text, double scale, QWidget* parent)
{
    QLabel* label = PanelLabels::wrapped(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setFont(scaled(label->font(), scale));
    return label;
}

QFont scaled(QFont font, double factor, QFont::Weight weight)
{
    // Needs a font sized in points: pointSizeF() is -1 for one sized in pixels.
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

void showDraft(QLineEdit* field, const QString& draft)
{
    // setText() moves the cursor to the end, which would disturb typing in the middle.
    if (field->text() != draft)
        field->setText(draft);
}

} // namespace pm::AccountWidgets
