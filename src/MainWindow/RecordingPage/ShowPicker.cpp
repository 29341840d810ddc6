/*
 * Offers the transcript, copies and answers as one row of exclusive buttons or as a combo box,
 * settled once at construction from the number of options. A pick goes through choose() to the
 * navigation, and the navigation's change signal comes back through select(), which moves the
 * mark. The navigation thus holds the choice, and the control only mirrors it. Both controls use
 * the position in m_options as their index, so that list must keep its order.
 */
#include "MainWindow/RecordingPage/ShowPicker.h"

#include "MainWindow/State/MainWindowNavigation.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace pm {

ShowPicker::ShowPicker(const RecordingLibrary::Item& recording, MainWindowNavigation& navigation, QWidget* parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_options(options(recording))
{
    setAccessibleName(tr("Show"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The transcript doesn't count towards the limit: four copies and answers make 5 options, and
    // 5 - 1 fits in the row, while five make 6 and get the menu. No options give -1, so an empty
    // row.
    if (m_options.size() - 1 <= kMostSegments) {
        m_segments = new QButtonGroup(this);
        m_segments->setExclusive(true);
        for (int i = 0; i < m_options.size(); ++i) {
            auto* segment = new QToolButton(this);
            segment->setText(m_options[i].title);
            segment->setCheckable(true);
            m_segments->addButton(segment, i);
            row->addWidget(segment);
        }
        // idClicked, like activated below, comes from the user's action and not from setChecked()
        // or setCurrentIndex(), so select() doesn't set off choose().
        connect(m_segments, &QButtonGroup::idClicked, this, &ShowPicker::choose);
    } else {
        m_menu = new QComboBox(this);
        m_menu->setAccessibleName(tr("Show"));
        m_menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const Option& option : m_options)
            m_menu->addItem(option.title);
        row->addWidget(m_menu);
        connect(m_menu, &QComboBox::activated, this, &ShowPicker::choose);
    }
    row->addStretch(1);
    connect(&m_navigation, &MainWindowNavigation::shownDocumentChanged, this, &ShowPicker::select);
    select();
}

QList<ShowPicker::Option> ShowPicker::options(const RecordingLibrary::Item& recording)
{
    if (recording.edits.isEmpty() && recording.analyses.isEmpty())
        return {};
    QList<Option> options{{tr("Transcript"), std::nullopt}};
    for (const RecordingLibrary::Edit& edit : recording.edits)
        options.append({edit.name, edit.url});
    for (const RecordingLibrary::Analysis& analysis : recording.analyses)
        options.append({analysis.name, analysis.url});
    return options;
}

int ShowPicker::selectedIndex() const
{
    // With no options no button is checked, and checkedId() gives -1.
    return m_segments ? m_segments->checkedId() : m_menu->currentIndex();
}

void ShowPicker::choose(int index)
{
    if (index >= 0 && index < m_options.size())
        m_navigation.setShownDocument(m_options[index].document);
}

void ShowPicker::select()
{
    // A document that isn't among the options shows the transcript.
    int index = 0;
    // Starts at 1 because index 0, the transcript, is already the fallback.
    for (int i = 1; i < m_options.size(); ++i)
        if (m_options[i].document == m_navigation.shownDocument())
            index = i;
    // The button is null when there are no options.
    if (m_segments && m_segments->button(index))
        m_segments->button(index)->setChecked(true);
    if (m_menu)
        m_menu->setCurrentIndex(index);
}

} // namespace pm
