#pragma once
// The recorder pane's card for dropped files: the waiting files, the countdown to their
// transcription (redrawn every second) and the buttons to transcribe them now or forget
// them. Owns its child widgets, its view model and its redraw timer; observes one
// DroppedAudioFiles. Main thread.

#include "Library/DroppedAudioFiles.h"
#include "UI/ViewModel.h"

#include <QFrame>
#include <QList>
#include <optional>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace pm {

class DroppedFilesCard : public QFrame {
    Q_OBJECT

public:
    struct File {
        QString path;
        QString name;
        QString help;   // the path, the home folder written "~"
        bool operator==(const File&) const = default;
    };

    struct Values {
        bool visible = false;
        QList<File> files;
        QString countdown;
        bool operator==(const Values&) const = default;
    };

    explicit DroppedFilesCard(DroppedAudioFiles& dropped, QWidget* parent = nullptr);

    // What the card shows of the dropped files at `now`.
    static Values values(const QStringList& files, const std::optional<QDateTime>& start, const QDateTime& now,
                         const QString& home);
    // Whole seconds left until `start`, rounded up, never below 0.
    static qint64 secondsLeft(const QDateTime& start, const QDateTime& now);
    // "m:ss", minutes not wrapped at an hour.
    static QString formatMinutesSeconds(qint64 seconds);
    // "Transcription in 1:00".
    static QString countdownText(const QDateTime& start, const QDateTime& now);
    // The path with the home folder written "~".
    static QString abbreviatedPath(const QString& path, const QString& home);

    // The countdown as of the clock's time now.
    QString countdownShown() const;
    const Values& shown() const { return m_viewModel.values(); }

private:
    void showFiles(const QList<File>& files);

    DroppedAudioFiles& m_dropped;
    QVBoxLayout* m_fileList = nullptr;
    QLabel* m_countdown = nullptr;
    QTimer* m_timer = nullptr;
    ViewModel<Values> m_viewModel;
};

} // namespace pm
