#pragma once
// The detail pane's transcript (or an edited copy): read and parsed off the main thread, the
// outcome published with the speakers it names and a count of the loads that finished. Only
// the latest load's result is applied. A large file's first lines come out early as a preview,
// for the transcript view alone: everything else waits for the whole transcript. Owns its
// background work. Main thread only; read() may run on any thread.

#include "Foundation/BackgroundWork.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class RecordingDetailModel : public QObject {
    Q_OBJECT

public:
    struct TranscriptState {
        enum class Kind { loading, loaded, missing, failed };
        Kind kind = Kind::loading;
        Transcript transcript;   // loaded
        QString message;         // failed: a whole sentence for the user
        bool operator==(const TranscriptState&) const = default;

        static TranscriptState loading() { return {}; }
        static TranscriptState loaded(Transcript transcript) { return {Kind::loaded, std::move(transcript), {}}; }
        static TranscriptState missing() { return {Kind::missing, {}, {}}; }
        static TranscriptState failed(QString message) { return {Kind::failed, {}, std::move(message)}; }
        bool isLoaded() const { return kind == Kind::loaded; }
    };

    explicit RecordingDetailModel(QObject* parent = nullptr);
    ~RecordingDetailModel() override;

    const TranscriptState& transcript() const { return m_transcript; }
    int loadCount() const { return m_loadCount; }
    const QList<QString>& speakers() const { return m_speakers; }
    // The header and first segments of the file being read while no transcript is loaded:
    // exactly how the whole transcript begins, without its footer. None once a load has ended.
    const std::optional<Transcript>& preview() const { return m_preview; }

    // Reads the file in the background; a load still running is called off and its result
    // dropped. The state and the preview stay as they are until the read gives more.
    void load(const QString& url);
    // Calls off the running load; nothing more it reads is applied, and its preview goes.
    void cancel();

    // Reads and parses one transcript file. A file of more than a megabyte hands `firstPart`
    // its beginning as soon as that is read, when the beginning settles a segment. Stops
    // early, with the loading state, once the running task is cancelled.
    static TranscriptState read(const QString& url, const std::function<void(Transcript)>& firstPart = {});

Q_SIGNALS:
    // The transcript, the speakers and the load count, which change together; the preview
    // is gone by then.
    void changed();
    // A preview came or went.
    void previewChanged();

private:
    struct Loaded {
        TranscriptState state;
        QList<QString> speakers;
    };

    void apply(const Loaded& loaded);
    void showPreview(Transcript preview);

    TranscriptState m_transcript;
    std::optional<Transcript> m_preview;
    int m_loadCount = 0;
    QList<QString> m_speakers;
    BackgroundWork m_work{QStringLiteral("transcript load")};
};

} // namespace pm
