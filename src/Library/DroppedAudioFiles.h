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

    // Whom the files are handed to when the countdown ends or Transcribe Now is chosen, and whom
    // they are told to when cancelled; either may be empty.
    struct Handlers {
        FilesHandler transcribe;
        FilesHandler cancel;
    };

    explicit DroppedAudioFiles(DelayProvider delay, Handlers handlers = {}, QObject* parent = nullptr);
    DroppedAudioFiles(DelayProvider delay, Clock& clock, Scheduler scheduler, Handlers handlers = {},
                      QObject* parent = nullptr);
    ~DroppedAudioFiles() override;

    const QStringList& files() const { return m_files; }
    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    bool isTargeted() const { return m_isTargeted; }
    void setTargeted(bool targeted);
    Clock& clock() const { return m_clock; }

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
    Handlers m_handlers;
    QStringList m_files;
    std::optional<QDateTime> m_startDate;
    bool m_isTargeted = false;
    Cancel m_countdown;
};

} // namespace pm
