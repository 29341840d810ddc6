#include "MainWindow/Sidebar/SidebarSearchField.h"

#include "Library/RecordingSearch.h"

namespace pm {

SidebarSearchField::SidebarSearchField(RecordingSearch& search, const QString& prompt, QWidget* parent)
    : QLineEdit(parent), m_search(search)
{
    setPlaceholderText(prompt);
    setAccessibleName(prompt);
    setClearButtonEnabled(true);
    // textChanged, not textEdited: the clear button changes the text without an edit.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_search.setText(text); });
    connect(&m_search, &RecordingSearch::textChanged, this, &SidebarSearchField::follow);
    follow();
}

void SidebarSearchField::follow()
{
    if (text() != m_search.text())
        setText(m_search.text());
}

} // namespace pm
