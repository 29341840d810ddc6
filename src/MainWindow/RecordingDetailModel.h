#pragma once
// The detail pane's transcript (or an edited copy): read and parsed off the main thread, the
// outcome published with the speakers it names and a count of the loads that finished. Only
// the latest load's result is applied. Owns its background work. Main thread only; read() may
// run on any thread.

#include "Foundation/BackgroundWork.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QObject>
#include <QString>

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

    const TranscriptState& transcript() const { return m_transcript; }
    int loadCount() const { return m_loadCount; }
    const QList<QString>& speakers() const { return m_speakers; }

    // Reads the file in the background; a load still running is called off and its result
    // dropped. The state stays as it is until the read ends.
    void load(const QString& url);
    // Calls off the running load; nothing it read is applied.
    void cancel();

    // Reads and parses one transcript file.
    static TranscriptState read(const QString& url);

Q_SIGNALS:
    // The transcript, the speakers and the load count, which change together.
    void changed();

private:
    struct Loaded {
        TranscriptState state;
        QList<QString> speakers;
    };

    void apply(const Loaded& loaded);

    TranscriptState m_transcript;
    int m_loadCount = 0;
    QList<QString> m_speakers;
    BackgroundWork m_work{QStringLiteral("transcript load")};
};

} // namespace pm
