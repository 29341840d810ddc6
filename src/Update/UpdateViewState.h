#pragma once
// What the Software Update window shows for a phase: title, message, details (a progress bar,
// the download's counts, the release notes, the relaunch note) and buttons, as a function of
// the phase, the recorder's state and whether a transcription or analysis runs.
// A plain value; any thread.

#include "App/AppModel.h"
#include "Update/UpdatePhase.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <optional>

namespace pm {

struct UpdateViewState {
    Q_DECLARE_TR_FUNCTIONS(UpdateView)

public:
    // A linear bar: 0 of 0 draws as busy (indeterminate).
    struct Bar {
        qint64 value = 0;
        qint64 maximum = 0;
        QString accessibleName;
        bool operator==(const Bar&) const = default;
    };

    struct Button {
        enum class Action { ok, cancel, install };  // ok and cancel close the window
        QString title;
        Action action = Action::ok;
        bool isEnabled = true;
        bool isDefault = false;  // Return
        bool isCancel = false;   // Escape
        bool operator==(const Button&) const = default;
    };

    QString title;
    std::optional<QString> message;
    std::optional<Bar> bar;
    std::optional<QString> count;         // the download's byte counts
    std::optional<QString> notes;         // Markdown for the "What's New" pane
    std::optional<QString> relaunchNote;  // a warning line
    QList<Button> buttons;
    bool canInstall = false;

    // thisVersion: the running version's text without its build.
    UpdateViewState(const UpdatePhase& phase, AppModel::RecorderState::Kind recorder, bool isWorking,
                    const QString& thisVersion);

    bool operator==(const UpdateViewState&) const = default;
};

} // namespace pm
