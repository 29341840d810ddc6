#pragma once
// The sidebar's search field, bound both ways to the search text: every keystroke and the
// clear button write the text; a text set elsewhere shows at once, and a field that already
// holds it is left alone so the caret stays. Owns nothing; main thread only.

#include <QLineEdit>

namespace pm {

class RecordingSearch;

class SidebarSearchField : public QLineEdit {
    Q_OBJECT

public:
    SidebarSearchField(RecordingSearch& search, const QString& prompt, QWidget* parent = nullptr);

private:
    void follow();

    RecordingSearch& m_search;
};

} // namespace pm
