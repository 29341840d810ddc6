#pragma once
// "Show": the choice between a recording's transcript and each of its edited copies and
// answers, bound to the navigation's shown document. A segmented row for up to four copies and
// answers, a pop-up menu for more. Owns its controls. Main thread.

#include "Library/RecordingLibrary.h"

#include <QWidget>
#include <optional>

class QButtonGroup;
class QComboBox;

namespace pm {

class MainWindowNavigation;

class ShowPicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMostSegments = 4;

    struct Option {
        QString title;
        std::optional<QString> document;   // none: the transcript
        bool operator==(const Option&) const = default;
    };

    ShowPicker(const RecordingLibrary::Item& recording, MainWindowNavigation& navigation, QWidget* parent = nullptr);

    // "Transcript", each edited copy, each answer; empty when there are no copies or answers.
    static QList<Option> options(const RecordingLibrary::Item& recording);

    // One of them is present.
    QButtonGroup* segments() const { return m_segments; }
    QComboBox* menu() const { return m_menu; }
    // The option shown as chosen.
    int selectedIndex() const;

private:
    void choose(int index);
    void select();

    MainWindowNavigation& m_navigation;
    QList<Option> m_options;
    QButtonGroup* m_segments = nullptr;
    QComboBox* m_menu = nullptr;
};

} // namespace pm
