#pragma once
// What a sheet over a transcript's speakers keeps for its model: the transcript and the
// recording it opens, the clip player of the samples, the load (at once, or in the background
// with the first speakers sampled and the rest worked out after them) and the save on a thread
// of its own. The sheet's model, made over it, holds what was loaded and what a save writes.
// Owns the player and the threads of the load, of the samples after it and of the save.
// Main thread only.

#include "Foundation/BackgroundWork.h"
#include "Foundation/Countdowns.h"
#include "Platform/AudioPlayer/AudioPlayer.h"
#include "Transcription/SpeakerLines.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <limits>
#include <utility>

namespace pm {

class ClipPlayer;

class TranscriptSheetModel : public QObject {
    Q_OBJECT

public:
    // What plays the samples: the sound output and timers unless the checks give their own.
    struct Playback {
        AudioPlayer::Open open;
        Countdowns::Start countdowns;
    };

    // Reads the transcript's text, throwing FileError; the file on disk unless the checks give their own.
    using ReadText = std::function<QString(const QString& path)>;

    // The load and the save: at once, or on threads of their own, the model starting empty
    // meanwhile: a transcript may be huge.
    enum class Work { atOnce, inBackground };

    // The speakers a load in the background gives their samples before the others: more than
    // a sheet shows before it is scrolled.
    static constexpr qsizetype kFirstSpeakers = 100;

    const QString& transcriptURL() const { return m_transcriptURL; }
    const QString& audioURL() const { return m_audioURL; }
    ClipPlayer& player() const { return *m_player; }
    // The load has ended, well or not.
    bool isLoaded() const { return m_isLoaded; }
    bool isSaving() const { return m_isSaving; }
    // Stops the load and whatever is worked out after it; what they would hand back is dropped.
    virtual void stopLoading();

Q_SIGNALS:
    // Once, when a background load has ended.
    void loaded();
    // When the last speakers' samples have been worked out after a background load.
    void workedOut();
    void savingChanged();
    // After any change the sheet shows.
    void changed();

protected:
    // `sheet` names the threads in the log: "<sheet> load", "<sheet> save".
    TranscriptSheetModel(const QString& sheet, QString transcriptURL, QString audioURL, Playback playback, Work work,
                         ReadText readText, QObject* parent);
    ~TranscriptSheetModel() override;

    Work work() const { return m_workMode; }
    const ReadText& readText() const { return m_readText; }

    // What `find(transcript, audio, read, sampled)` finds goes to `apply`: at once with every
    // speaker sampled, or after the load's thread sampled the first ones; then the rest are
    // worked out, and loaded() and changed() tell.
    template <typename Found>
    void load(Found (*find)(const QString&, const QString&, const ReadText&, qsizetype),
              std::function<void(Found)> apply);
    // The samples of the speakers from `from` on, on the load's thread, handed to `fill`.
    template <typename Samples>
    void workOut(const SpeakerLines& lines, qsizetype from, Samples (*sample)(const SpeakerLines&, qsizetype),
                 std::function<void(const QList<Samples>&)> fill);
    virtual void workOutTheRest() = 0;
    // Runs `write` on the save's thread, saving meanwhile, and hands what it did to `finish`.
    // A write once begun is finished: the model's going waits for it.
    template <typename Written>
    void saveOnItsThread(std::function<Written()> write, std::function<void(const Written&)> finish);

private:
    QString m_transcriptURL;
    QString m_audioURL;
    ClipPlayer* m_player;
    ReadText m_readText;
    Work m_workMode;
    bool m_isLoaded = false;
    bool m_isSaving = false;
    // Last: their threads end first.
    BackgroundWork m_loading;
    BackgroundWork m_saving;
};

template <typename Found>
void TranscriptSheetModel::load(Found (*find)(const QString&, const QString&, const ReadText&, qsizetype),
                                std::function<void(Found)> apply)
{
    if (m_workMode == Work::atOnce) {
        m_isLoaded = true;
        apply(find(m_transcriptURL, m_audioURL, m_readText, std::numeric_limits<qsizetype>::max()));
        return;
    }
    m_loading.start<Found>(
        [find, transcript = m_transcriptURL, audio = m_audioURL, read = m_readText](const std::stop_token&) {
            return find(transcript, audio, read, kFirstSpeakers);
        },
        [this, apply = std::move(apply)](Found found) {
            m_isLoaded = true;
            apply(std::move(found));
            workOutTheRest();
            Q_EMIT loaded();
            Q_EMIT changed();
        });
}

template <typename Samples>
void TranscriptSheetModel::workOut(const SpeakerLines& lines, qsizetype from,
                                   Samples (*sample)(const SpeakerLines&, qsizetype),
                                   std::function<void(const QList<Samples>&)> fill)
{
    m_loading.start<QList<Samples>>(
        [lines, from, sample](const std::stop_token& token) {
            QList<Samples> samples;
            samples.reserve(lines.count() - from);
            for (qsizetype speaker = from; speaker < lines.count() && !token.stop_requested(); ++speaker)
                samples.append(sample(lines, speaker));
            return samples;
        },
        std::move(fill));
}

template <typename Written>
void TranscriptSheetModel::saveOnItsThread(std::function<Written()> write, std::function<void(const Written&)> finish)
{
    m_isSaving = true;
    m_saving.start<Written>([write = std::move(write)](const std::stop_token&) { return write(); },
                            [this, finish = std::move(finish)](const Written& written) {
                                m_isSaving = false;
                                Q_EMIT savingChanged();
                                finish(written);
                            });
    Q_EMIT savingChanged();
    Q_EMIT changed();
}

} // namespace pm
