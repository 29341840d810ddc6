#pragma once
// The recording the main window shows, as the menus see it: what it allows now, and the
// commands that act on it. The main window implements it; with no recording focused every
// command does nothing. Main thread.

#include <QObject>
#include <QString>
#include <optional>

namespace pm {

class FocusedRecording : public QObject {
    Q_OBJECT

public:
    struct State {
        QString recording;  // the audio file
        bool isPlaying = false;
        bool canChangeFiles = false;
        bool isEditingText = false;
        bool operator==(const State&) const = default;
    };

    using QObject::QObject;

    virtual std::optional<State> state() const = 0;

    virtual void showInFileManager() = 0;
    virtual void rename() = 0;
    virtual void moveToTrash() = 0;
    virtual void togglePlayback() = 0;

Q_SIGNALS:
    void stateChanged();
};

} // namespace pm
