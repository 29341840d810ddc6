/*
 * Builds a widget filled edge to edge by one list view. The shorter constructor only forwards to
 * the longer one with default-made services, so the widget tree is set up in a single place. The
 * list belongs to the widget through Qt's parent link.
 */
#include "MainWindow/RecordingsColumn.h"

#include <QListView>
#include <QVBoxLayout>

namespace pm {

// The row factory arrives by value and is moved on, so a caller's temporary isn't copied here.
RecordingsColumn::RecordingsColumn(MainWindowNavigation& navigation, RecordingLibrary& library,
                                   RecordingSearch& search, TranscriptionStates& transcriptions,
                                   RecordingActions& actions, AudioImporter& importer, DroppedAudioFiles& dropped,
                                   RecorderRowFactory recorderRow, QWidget* parent)
    : RecordingsColumn(navigation, library, search, transcriptions, actions, importer, dropped,
                       std::move(recorderRow), Services{}, parent)
{
}

RecordingsColumn::RecordingsColumn(MainWindowNavigation& navigation, RecordingLibrary& library,
                                   RecordingSearch& search, TranscriptionStates&, RecordingActions& actions,
                                   AudioImporter&, DroppedAudioFiles&, RecorderRowFactory, Services services,
                                   QWidget* parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_library(library)
    , m_search(search)
    , m_actions(actions)
    , m_services(std::move(services))
{
    auto* layout = new QVBoxLayout(this);
    // Without this the style's default margins would inset the list from the column's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListView(this);
    layout->addWidget(m_list);
}

RecordingsColumn::~RecordingsColumn() = default;

} // namespace pm
