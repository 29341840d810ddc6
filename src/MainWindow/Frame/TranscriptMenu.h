#pragma once
// The application's "Transcript" menu: every command on the recording the key main window
// shows (transcribe, cancel, name speakers, edit, export, ask, open and copy the shown
// document), enabled and titled from the menu bridge's state, made again whenever that state,
// the settings or the catalog change. No item has a shortcut. Owns its items. Main thread.

#include <QMenu>
#include <QTimer>
#include <functional>

namespace pm {

class AppSettings;
class FocusedRecording;
class ModelCatalog;
class AppWindows;

class TranscriptMenu : public QMenu {
    Q_OBJECT

public:
    TranscriptMenu(FocusedRecording& focused, AppSettings& settings, ModelCatalog& catalog, AppWindows& windows,
                   QWidget* parent = nullptr);

    // Makes the items again from the bridge's state, the settings and the catalog.
    void rebuild();

private:
    void addTranscribeWith(bool enabled);
    void addAsk(bool enabled);

    FocusedRecording& m_focused;
    AppSettings& m_settings;
    ModelCatalog& m_catalog;
    std::function<void()> m_editPrompts;
    QTimer m_rebuild;
};

} // namespace pm
