#pragma once
// The main window's mirror of the app model's per-recording transcription states, for the
// views, with the call that a recording's transcription has finished. Owns the latest copy
// of the states and its subscription to their source. Main thread only.

#include "App/AppModel.h"
#include "Foundation/ChangeSignal.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class TranscriptionStates : public QObject {
    Q_OBJECT

public:
    using States = QHash<QString, AppModel::TranscriptionState>;
    using FinishHandler = std::function<void(const QString& recording)>;

    // The table as it is now and its changes: the app model's, or one a check sends.
    struct Source {
        std::function<States()> read;
        ChangeSignal::Source changes;

        static Source of(const AppModel& model);
    };

    // Takes the source's states as they are now (done ones included, without a finish call)
    // and follows each change while both exist. `onFinish` is called, after the states are
    // replaced, for each recording whose state became done (or done with another transcript); in
    // no fixed order when several finish at once. It may be empty.
    explicit TranscriptionStates(Source source, FinishHandler onFinish = {}, QObject* parent = nullptr);
    explicit TranscriptionStates(const AppModel& model, FinishHandler onFinish = {}, QObject* parent = nullptr)
        : TranscriptionStates(Source::of(model), std::move(onFinish), parent)
    {
    }

    // Keyed by standardized recording path.
    const States& states() const { return m_states; }
    std::optional<AppModel::TranscriptionState> state(const QString& recording) const;

Q_SIGNALS:
    void statesChanged();

private:
    void update(const States& states);

    States m_states;
    FinishHandler m_onFinish;
};

} // namespace pm
