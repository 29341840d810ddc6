#pragma once
// The audio and video files dropped on the main window, waiting through a countdown
// before they are handed over for import and transcription; also which dragged items can
// be transcribed at all. Owns the waiting files and the pending countdown. Main thread only.

#include "Foundation/Clock.h"
#include "Foundation/Countdowns.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QMimeData;

namespace pm {

class DroppedAudioFiles : public QObject {
    Q_OBJECT

public:
    using DelayProvider = std::function<double()>;
    using FilesHandler = std::function<void(const QStringList& files)>;
    using Cancel = Countdowns::Cancel;
    using Scheduler = Countdowns::Start;

    explicit DroppedAudioFiles(DelayProvider delay, QObject* parent = nullptr);
    DroppedAudioFiles(DelayProvider delay, Clock& clock, Scheduler scheduler, QObject* parent = nullptr);
    ~DroppedAudioFiles() override;

    const QStringList& files() const { return m_files; }
    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    bool isTargeted() const { return m_isTargeted; }
    void setTargeted(bool targeted);
    Clock& clock() const { return m_clock; }

    void setOnTranscribe(FilesHandler handler) { m_onTranscribe = std::move(handler); }
    void setOnCancel(FilesHandler handler) { m_onCancel = std::move(handler); }

    // Adds the files not yet waiting and starts the countdown again for all of them.
    void add(const QStringList& files);
    void transcribeNow();
    void cancel();

    // The local files among `urls` (links resolved) whose type the import accepts.
    static QStringList transcribable(const QList<QUrl>& urls);
    // The transcribable files of a drag or the clipboard.
    static QStringList files(const QMimeData* data);

Q_SIGNALS:
    void filesChanged();
    void startDateChanged();
    void isTargetedChanged();

private:
    QStringList clear();
    void restartCountdown();

    DelayProvider m_delay;
    Clock& m_clock;
    Scheduler m_schedule;
    FilesHandler m_onTranscribe;
    FilesHandler m_onCancel;
    QStringList m_files;
    std::optional<QDateTime> m_startDate;
    bool m_isTargeted = false;
    Cancel m_countdown;
};

} // namespace pm
