#pragma once
// Keeps the Software Update window: made on the first show and reused, centred the first
// time, shown with or without activating the application, redrawn whenever the updater's
// phase or the model's recorder and job states change, and its closing reported to the
// updater. Owns the window. Main thread.

#include "App/AppModel.h"
#include "Update/UpdateView.h"

#include <QObject>
#include <functional>
#include <memory>

namespace pm {

class Updater;

class UpdateWindowController : public QObject {
    Q_OBJECT

public:
    struct Inputs {
        std::function<AppModel::RecorderState::Kind()> recorderState;
        // A transcription or an analysis runs (a countdown doesn't count).
        std::function<bool()> isWorking;
        UpdateView::OpenLink openLink;
    };

    UpdateWindowController(Updater& updater, Inputs inputs, QObject* parent = nullptr);
    ~UpdateWindowController() override;

    // Activating: the application comes forward with the window as its key window; otherwise the
    // window only comes to the front, leaving the keyboard where it was.
    void show(bool activating);
    // Closes the window when there is one; its closing tells the updater.
    void close();
    // Draws the current state again; the model's changes call it.
    void refresh();

    // The window, once made.
    UpdateView* window() const { return m_window.get(); }

    // Whether any recording's transcription or any analysis is running.
    static bool isWorking(const AppModel& model);

private:
    void makeWindow();

    Updater& m_updater;
    Inputs m_inputs;
    std::unique_ptr<UpdateView> m_window;
};

} // namespace pm
