#pragma once
// One edited copy of a recording's transcript in the detail pane: a header naming the changes
// it was made with, Copy, Open and Move to Trash, then the copy in the transcript view (its
// times play the recording; a long copy's first lines while the rest is read). Reads the copy again when its file changes, and tells the
// navigation whether it has timestamps. Owns its model and widgets. Main thread.

#include "Library/RecordingLibrary.h"
#include "MainWindow/State/RecordingDetailServices.h"

#include <QWidget>
#include <memory>

class QLabel;
class QToolButton;

namespace pm {

class ContentSlot;
class InlinePlayer;
class MainWindowNavigation;
class RecordingActions;
class RecordingDetailModel;
class RecordingSearch;

class EditedTranscriptView : public QWidget {
    Q_OBJECT

public:
    EditedTranscriptView(RecordingLibrary::Edit edit, RecordingLibrary::Item recording,
                         MainWindowNavigation& navigation, InlinePlayer& player, RecordingSearch& search,
                         RecordingActions& actions, RecordingDetailServices services, QWidget* parent = nullptr);
    ~EditedTranscriptView() override;

    // The copy as the library lists it now: read again when its file or date changed.
    void setEdit(const RecordingLibrary::Edit& edit);
    // The items of the copy's edit note joined by " · "; empty until it is loaded.
    QString changes() const;
    // Puts the copy's text on the pasteboard; nothing until it is loaded.
    void copy();
    void play(double seconds);

    RecordingDetailModel& model() const { return *m_model; }
    QLabel* changesLabel() const { return m_changes; }
    QToolButton* copyButton() const { return m_copy; }
    QWidget* content() const;

private:
    QWidget* makeHeader();
    void loaded();
    void showContent();

    RecordingLibrary::Edit m_edit;
    RecordingLibrary::Item m_recording;
    MainWindowNavigation& m_navigation;
    InlinePlayer& m_player;
    RecordingSearch& m_search;
    RecordingActions& m_actions;
    RecordingDetailServices m_services;
    std::unique_ptr<RecordingDetailModel> m_model;
    QLabel* m_changes = nullptr;
    QToolButton* m_copy = nullptr;
    std::unique_ptr<ContentSlot> m_content;
};

} // namespace pm
