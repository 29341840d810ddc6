/*
 * Turns the recorder's state, the settings and the panel's own small state into one struct of
 * values, and passes the panel's actions on to the recorder operations, the panel state or the
 * model. The constructor ties the values to the change signals of those inputs, and each
 * computation runs `compute`, which starts from an empty struct so that nothing of the previous
 * state lingers. The values can be older than the state by the time a button is pressed, so
 * `rename` and `discard` ask the operations again before they act.
 */
#include "UI/RecorderPanelViewModel.h"

#include "Foundation/AppError.h"
#include "UI/LevelRows.h"
#include "UI/RecorderPanelState.h"

#include <QFileInfo>

namespace pm {

namespace {

using Kind = AppModel::RecorderState::Kind;
using Content = RecorderPanelViewModel::Content;
using Interaction = RecorderPanelViewModel::Interaction;

QString cantRename()
{
    return RecorderPanelViewModel::tr("Can't rename while the transcript or an answer to a prompt is being written");
}

QString cantDiscard()
{
    return RecorderPanelViewModel::tr("Can't discard while the transcript or an answer to a prompt is being written");
}

// A rename that the recording's road would ignore while a job writes beside the recording.
class RenameRefused : public AppError {
public:
    QString localizedDescription() const override { return cantRename(); }
};

// Chooses which rows the panel shows. The states that return early leave `interaction` at none, so
// a question or an open editor can show only over a recording or a saved recording; if both are
// set, the question wins.
RecorderPanelViewModel::Shape shape(const AppModel& model, const RecorderPanelState& panelState)
{
    RecorderPanelViewModel::Shape shape;
    const AppModel::RecorderState& state = model.state();
    switch (state.kind) {
    case Kind::idle:
    case Kind::starting:
        // Idle and starting give the same content, so pressing Record doesn't by itself change the
        // shape; the button is merely disabled through `values.record`.
        shape.content = model.awaitingRecordingNotice() ? Content::notice : Content::offer;
        return shape;
    case Kind::saving:
        shape.content = Content::saving;
        return shape;
    case Kind::failed:
        shape.content = Content::failed;
        return shape;
    case Kind::recording:
        shape.content = Content::recording;
        // `since` is filled only here and `url` only for a saved recording. Elsewhere they keep
        // their defaults, so they can't make two otherwise equal shapes differ.
        shape.since = state.since;
        break;
    case Kind::saved:
        shape.content = Content::saved;
        shape.url = state.url;
        break;
    }
    // Only a recording's or a saved recording's rows can be renamed or discarded.
    if (panelState.confirmingDiscard())
        shape.interaction = Interaction::confirmingDiscard;
    else if (panelState.editedTitle())
        shape.interaction = Interaction::editingTitle;
    return shape;
}

// Empty except while recording or saved. A saved recording shows its file name with the extension:
// a path ending in "/Call.wav" gives "Call.wav".
QString title(const AppModel& model)
{
    const AppModel::RecorderState& state = model.state();
    if (state.kind == Kind::recording)
        return model.recordingTitle().value_or(RecorderPanelViewModel::tr("Recording"));
    if (state.kind == Kind::saved)
        return QFileInfo(state.url).fileName();
    return {};
}

} // namespace

// Keeps references to the model and the panel state, so both must outlive this object. The lambda
// reads the members through `this`, not the `operations` parameter, which has been moved from by
// then.
RecorderPanelViewModel::RecorderPanelViewModel(AppModel& model, RecorderPanelState& panelState,
                                               RecorderOperations operations)
    : m_model(model)
    , m_panelState(panelState)
    , m_operations(std::move(operations))
    , m_values([this] { return compute(m_model, m_panelState, m_operations); })
{
    m_values.follow(&model, &AppModel::changed);
    m_values.follow(&model.settings(), &AppSettings::changed);
    m_values.follow(&panelState, &RecorderPanelState::openedOrClosed);
    // A question or a title being edited belongs to the state that is gone, even when the
    // state comes back within the same turn.
    QObject::connect(&model, &AppModel::stateChanged, &m_values, [this] { m_panelState.cancel(); });
}

RecorderPanelViewModel::Values RecorderPanelViewModel::compute(const AppModel& model,
                                                               const RecorderPanelState& panelState,
                                                               const RecorderOperations& operations)
{
    Values values;
    const AppModel::RecorderState& state = model.state();
    values.header = {model.recorderSymbol(), model.recorderTint(), model.recorderTitle(), model.recorderSubtitle(),
                     hideHelp(state)};
    values.shape = shape(model, panelState);
    // Off without a start operation, and also while a start is under way, so that a second press
    // can't ask for another.
    values.record = {operations.startRecording && state.kind != Kind::starting,
                     tr("Start recording your microphone and the system audio")};
    values.microphoneTitle = LevelRows::microphoneTitle(model.microphoneName());
    values.title = title(model);

    // One answer covers both renaming and discarding. Each also needs its own operation to be set,
    // so one button can be enabled while the other isn't.
    const bool allowed = operations.allowsDiscard();
    const bool renames = allowed && operations.renameRecording;
    values.rename = {renames, renames ? tr("Rename the recording") : cantRename()};
    values.commitRename = {renames, renames ? tr("Give the recording this title") : cantRename()};
    // Begins as the reason for a refusal and is replaced only when discarding is allowed; the text
    // then depends on whether there is a running recording to stop or a file to move to the Trash.
    QString discardHelp = cantDiscard();
    if (allowed) {
        discardHelp = state.kind == Kind::recording ? tr("Stop without saving")
                                                    : tr("Move it to the Trash, with its transcript");
    }
    const bool discards = allowed && operations.discard;
    values.discard = {discards, discardHelp};
    values.confirmDiscard = {discards, allowed ? tr("Move the recording to the Trash") : cantDiscard()};

    const AppSettings& settings = model.settings();
    values.consent.noticeAcknowledged = settings.recordingNoticeAcknowledged();
    if (settings.showConsentMessage())
        values.consent.message = settings.consentMessageText();
    values.keptTracks = model.keptTracks().has_value();
    if (state.kind == Kind::failed)
        values.failure = state.message;
    values.warnings = model.warnings();
    return values;
}

QString RecorderPanelViewModel::hideHelp(const AppModel::RecorderState& state)
{
    return state.kind == Kind::recording ? tr("Hide the Mini Recorder (recording continues)")
                                         : tr("Hide the Mini Recorder");
}

void RecorderPanelViewModel::editTitle() const
{
    // A missing operation and an operation that offers no title end the same way, as an empty
    // string in the editor.
    const std::optional<QString> offered = m_operations.titleToRename ? m_operations.titleToRename() : std::nullopt;
    m_panelState.editTitle(offered.value_or(QString()));
}

// On a refusal `done` is not called; the caller learns of it only from the exception, so it must
// be ready to catch it.
void RecorderPanelViewModel::rename(const QString& title, const RecorderOperations::RenameDone& done) const
{
    // Read now, not from the values: a job may have started within this turn.
    if (!m_operations.allowsDiscard() || !m_operations.renameRecording)
        throw RenameRefused();
    m_operations.renameRecording(title, done);
}

void RecorderPanelViewModel::discard() const
{
    // Unlike `rename`, a refusal here is silent: nothing is thrown and nothing runs.
    if (m_operations.allowsDiscard() && m_operations.discard)
        m_operations.discard();
}

void RecorderPanelViewModel::cancelRecordingNotice() const
{
    m_model.cancelRecordingNotice();
}

} // namespace pm
