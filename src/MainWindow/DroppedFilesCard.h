#pragma once
// The recorder pane's card for dropped files: the waiting files, the countdown to their
// transcription (redrawn every second) and the buttons to transcribe them now or forget
// them. Owns its child widgets and its redraw timer; observes one DroppedAudioFiles. Main thread.

#include "Library/DroppedAudioFiles.h"

#include <QFrame>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace pm {

class DroppedFilesCard : public QFrame {
    Q_OBJECT

public:
    explicit DroppedFilesCard(DroppedAudioFiles& dropped, QWidget* parent = nullptr);

    // Whole seconds left until `start`, rounded up, never below 0.
    static qint64 secondsLeft(const QDateTime& start, const QDateTime& now);
    // "m:ss", minutes not wrapped at an hour.
    static QString formatMinutesSeconds(qint64 seconds);
    // "Transcription in 1:00".
    static QString countdownText(const QDateTime& start, const QDateTime& now);
    // The path with the home folder written "~".
    static QString abbreviatedPath(const QString& path, const QString& home);
    static bool showsCard(const DroppedAudioFiles& dropped);

    QString countdownShown() const;

private:
    void rebuildFiles();
    void refresh();
    void tick();

    DroppedAudioFiles& m_dropped;
    QVBoxLayout* m_fileList = nullptr;
    QLabel* m_countdown = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace pm
