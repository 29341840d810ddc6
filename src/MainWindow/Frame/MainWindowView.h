#pragma once
// The main window's content: the sidebar of recordings beside the detail area (the recorder
// pane or one recording), the toolbar's buttons, the drop highlight, and every sheet and the
// one alert that the navigation asks for; keeps the navigation in step with the library and
// registers the undo of the text edits its sheets make. Owns its widgets and the dialogs it
// opened; the state objects belong to the window's controller, the panes and sheets other
// windows' code builds come through its parts. Main thread.

#include "Core/ActivityEntry.h"
#include "Core/FileRevision.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/Sidebar/RecordingsColumn.h"
#include "MainWindow/Frame/RevisionUndo.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDialog;
class QSplitter;
class QToolBar;
class QVBoxLayout;

namespace pm {

class AppModel;
class AudioImporter;
class ContentSlot;
class DroppedAudioFiles;
class InlinePlayer;
class MainWindowNavigation;
class NotificationCenter;
class RecordingActions;
class RecordingSearch;
class SheetSlot;
class TranscriptionStates;
class UndoManager;

class MainWindowView : public QWidget {
    Q_OBJECT

public:
    // The window's state objects, the controller's.
    struct Objects {
        MainWindowNavigation& navigation;
        RecordingLibrary& library;
        RecordingSearch& search;
        InlinePlayer& player;
        TranscriptionStates& transcriptions;
        RecordingActions& actions;
        AudioImporter& importer;
        DroppedAudioFiles& dropped;
        AppModel& model;
        UndoManager* undoManager = nullptr;   // none: edits can't be undone
    };

    // What other parts of the program build for the window. A part not given leaves its place
    // empty, and a sheet's request is then taken back at once.
    struct Parts {
        using RevisionsFinish = std::function<void(const std::optional<QList<FileRevision>>& revisions)>;
        using EditFinish = std::function<void(const std::optional<RecordingLibrary::Edit>& edit)>;

        std::function<QWidget*(const RecordingLibrary::Item& item, QWidget* parent)> detail;
        std::function<QWidget*(QWidget* parent)> recorderPane;
        std::function<QWidget*(QWidget* parent)> recorderRow;
        // The account button of the toolbar.
        std::function<QWidget*(QWidget* parent)> accountButton;
        // The sheets: each calls its finish (or close) once when it is done.
        std::function<QDialog*(const QString& transcript, const QString& recording, RevisionsFinish finish,
                               QWidget* parent)>
            nameSpeakers;
        std::function<QDialog*(const QString& transcript, const QString& recording, EditFinish finish,
                               QWidget* parent)>
            editedCopy;
        // `canChange` is asked each time the sheet is about to write.
        std::function<QDialog*(const RecordingLibrary::Item& item, std::function<bool()> canChange,
                               RevisionsFinish finish, QWidget* parent)>
            findReplace;
        std::function<QDialog*(std::function<void()> close, QWidget* parent)> account;
    };

    struct Services {
        NotificationCenter* notifications = nullptr;   // none: the default centre
        std::function<void(const ActivityEntry& entry)> record;
        RecordingsColumn::Services sidebar;
    };

    MainWindowView(Objects objects, Parts parts, Services services, QWidget* parent = nullptr);
    ~MainWindowView() override;

    // The window's title for the selection: the navigation's title and subtitle while a
    // recording is selected.
    static QString title(bool recordingSelected, int recordings);

    QToolBar* toolbar() const { return m_toolbar; }
    QSplitter* splitter() const { return m_splitter; }
    QWidget* sidebar() const { return m_sidebar; }
    QWidget* detail() const;
    // The areas Tab reads in turn: the search field, the rest of the sidebar, the detail pane,
    // the toolbar.
    QList<QWidget*> readingOrder() const;
    // Whether the Record button is on the toolbar.
    bool showsRecordButton() const;
    // Whether a sheet or the alert is open over the window.
    bool showsSheet() const;
    QMessageBox* alert() const { return m_alert; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Shown { nothing, recorder, recording, noRecording };

    void buildLayout();
    void buildToolbar();
    void followNavigation();
    void updateDetail();
    void updateTitle();
    void updateToolbar();
    void showNaming();
    void showEditing();
    void showReplacing();
    void showRenaming();
    void showAccount();
    void showProblem();
    void registerUndo(RevisionUndo::Kind kind, const QList<FileRevision>& revisions, const QString& recording);
    QWidget* emptyState();

    Objects m_objects;
    Parts m_parts;
    Services m_services;
    QToolBar* m_toolbar = nullptr;
    QAction* m_recordAction = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_sidebar = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    std::unique_ptr<ContentSlot> m_detail;
    QWidget* m_highlight = nullptr;
    Shown m_shown = Shown::nothing;
    QString m_shownRecording;
    SheetSlot* m_naming = nullptr;
    SheetSlot* m_editing = nullptr;
    SheetSlot* m_replacing = nullptr;
    SheetSlot* m_renaming = nullptr;
    SheetSlot* m_account = nullptr;
    QPointer<QMessageBox> m_alert;
};

} // namespace pm
