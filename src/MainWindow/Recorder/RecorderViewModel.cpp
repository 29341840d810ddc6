/*
 * Computes everything the pane shows as one value from the recorder's state, the settings, the
 * model's readiness and the account. The constructor gives the value holder a closure over
 * compute() and the signals to follow; compute() then fills the value through static helpers that
 * take their inputs as arguments and keep no state. Whether the account is offered is decided once
 * there and passed on, so the set-up notice gives way whenever the offer stands.
 */
#include "MainWindow/Recorder/RecorderViewModel.h"

#include "App/TranscriptionReadiness.h"
#include "Detection/MeetingApp.h"
#include "Foundation/DurationText.h"
#include "Models/Credential.h"
#include "UI/LevelRows.h"

#include <QFileInfo>

namespace pm {

namespace {

using RecorderKind = AppModel::RecorderState::Kind;
using TranscriptionReadinessKind = EngineFactory::Readiness::Kind;

// An app this system can tell in a call: the Mac's bundle ids alone never match here.
bool detectableOnThisSystem(const MeetingApp& app)
{
    // One filled list is enough. An app with both lists empty is left out of the sentence even
    // when the user has enabled it.
    return !app.applicationIDs.isEmpty() || !app.executables.isEmpty();
}

RecorderViewModel::Header paneHeader(const AppModel& model)
{
    // Both conditions count: an idle recorder during a call keeps the title and subtitle the model
    // gives it.
    const bool waiting = model.state().kind == RecorderKind::idle && !model.meetingActive();
    // The values go in by position, so they must stay in the order of Header's fields. The last
    // one is choosesApps, which is thus true exactly when the subtitle is replaced below.
    RecorderViewModel::Header header{model.recorderSymbol(), model.recorderTint(), model.recorderTitle(),
                                     model.recorderSubtitle(), waiting};
    if (waiting) {
        header.title = RecorderViewModel::tr("Waiting for a call");
        const AppSettings& settings = model.settings();
        header.subtitle = RecorderViewModel::watchedApps(settings.enabledMeetingAppIDs(), settings.autoRecord());
    }
    return header;
}

RecorderViewModel::Shape paneShape(const AppModel::RecorderState& state)
{
    // The start time and the path are filled only for the kind that uses them. Shape is compared
    // as a whole, so a leftover value would count as a change and have the control made again.
    // Going from idle to starting gives an equal shape.
    RecorderViewModel::Shape shape{state.kind, {}, {}};
    // Starting shows the idle content with Record disabled: the same control.
    if (state.kind == RecorderKind::starting)
        shape.kind = RecorderKind::idle;
    if (state.kind == RecorderKind::recording)
        shape.since = state.since;
    if (state.kind == RecorderKind::saved)
        shape.url = state.url;
    return shape;
}

} // namespace

// The closure holds references, so the three objects must outlive this one. The readiness is asked
// for anew at each computation.
RecorderViewModel::RecorderViewModel(AppModel& model, TranscriptionReadiness& readiness,
                                     ParleyminderAccountModel& account)
    : m_values([&model, &readiness, &account] { return compute(model, readiness.readiness(), account); })
{
    // Each object compute() reads is followed here. An input added there needs its signal here as
    // well, or the pane would keep the old value until another signal came.
    m_values.follow(&model, &AppModel::changed);
    m_values.follow(&model.settings(), &AppSettings::changed);
    m_values.follow(&readiness, &TranscriptionReadiness::readinessChanged);
    m_values.follow(&account, &ParleyminderAccountModel::changed);
}

RecorderViewModel::Values RecorderViewModel::compute(const AppModel& model, const EngineFactory::Readiness& readiness,
                                                     const ParleyminderAccountModel& account)
{
    Values values;
    const AppModel::RecorderState& state = model.state();
    const AppSettings& settings = model.settings();
    values.header = paneHeader(model);
    values.shape = paneShape(state);
    // Starting has the idle shape, so this flag is what tells the two apart.
    values.record = {state.kind != RecorderKind::starting, recordHelp(model.meetingActive())};
    if (state.kind == RecorderKind::recording)
        values.recordingTitle = model.recordingTitle().value_or(tr("Recording"));
    values.microphoneTitle = LevelRows::microphoneTitle(model.microphoneName());
    // completeBaseName() cuts only the last extension: "Sync 1.5.m4a" gives "Sync 1.5".
    if (state.kind == RecorderKind::saved)
        values.savedName = QFileInfo(state.url).completeBaseName();
    if (state.kind == RecorderKind::failed)
        values.failure = state.message;
    values.keptTracks = model.keptTracks().has_value();
    values.warnings = model.warnings();
    // The system audio is locked for the whole recording, the microphone only while the state is
    // busy. In a recording that isn't busy, the microphone can be changed and the system audio
    // can't.
    const bool capturing = state.kind == RecorderKind::recording || state.isBusy();
    values.microphoneEnabled = !state.isBusy();
    values.systemAudioEnabled = !capturing;
    values.systemAudioSource = settings.systemAudioSource();
    values.autoRecord = settings.autoRecord();
    const bool offers = offersAccount(readiness, account.state());
    values.account = RecorderAccountNotice::shown(account, offers);
    values.setUp = setUpNotice(readiness, offers);
    // Filled even when setUp is empty, so there is a tab to open whatever the readiness.
    values.setUpTab = setUpTab(readiness);
    values.panelToggle = panelToggle(model.isPanelVisible());
    return values;
}

QString RecorderViewModel::watchedApps(const QSet<QString>& enabledIDs, bool autoRecord, const QLocale& locale)
{
    // The names come in the order of MeetingApp::all(), since a QSet has no stable order and the
    // sentence would otherwise vary. An enabled id that matches no known app is ignored.
    QStringList names;
    for (const MeetingApp& app : MeetingApp::all()) {
        if (enabledIDs.contains(app.id) && detectableOnThisSystem(app))
            names.append(app.name);
    }
    // Comes before the check of autoRecord: with no app to name, neither sentence below would make
    // sense.
    if (names.isEmpty())
        return nothingWatched();
    if (autoRecord) {
        //: %1 = the call apps, as a list with "and"
        return tr("Calls in %1 are recorded automatically.").arg(locale.createSeparatedList(names));
    }
    //: %1 = the call apps, as a list with "or"
    return tr("When a call starts in %1, Parleyminder offers to record it.").arg(disjunction(names));
}

QString RecorderViewModel::nothingWatched()
{
    return tr("No app is watched for calls: record with the button below.");
}

QString RecorderViewModel::disjunction(const QStringList& names)
{
    // value(0) gives an empty string for an empty list, where names[0] would be out of range.
    if (names.size() < 2)
        return names.value(0);
    if (names.size() == 2) {
        //: A list of two call apps: "Zoom or Slack"
        return tr("%1 or %2").arg(names[0], names[1]);
    }
    // With Zoom, Slack and Teams the loop runs for index 1 only and makes "Zoom, Slack"; the last
    // pattern then adds ", or Teams".
    QString list = names[0];
    for (qsizetype index = 1; index + 1 < names.size(); ++index) {
        //: The start of a longer list of call apps: "Zoom, Slack"
        list = tr("%1, %2").arg(list, names[index]);
    }
    //: The end of a longer list of call apps: "Zoom, Slack, or Teams"
    return tr("%1, or %2").arg(list, names.last());
}

bool RecorderViewModel::offersAccount(const EngineFactory::Readiness& readiness,
                                      const ParleyminderAccountModel::State& state)
{
    // Any account state but signedIn counts, so the offer stays until the account is signed in.
    return readiness.kind == TranscriptionReadinessKind::missingKey
        && state.kind != ParleyminderAccountModel::State::Kind::signedIn;
}

SettingsNavigation::Tab RecorderViewModel::setUpTab(const EngineFactory::Readiness& readiness)
{
    using Tab = SettingsNavigation::Tab;
    // Without a default label, a compiler can warn about a kind added later; the return after the
    // switch covers a value outside the enumerators.
    switch (readiness.kind) {
    case TranscriptionReadinessKind::missingKey:
    case TranscriptionReadinessKind::claudeCodeNotFound:
        return Tab::models;
    // The capability decides here: a model unsupported for prompts leads to the Prompts tab, one
    // for any other capability to Transcription.
    case TranscriptionReadinessKind::unsupported:
    case TranscriptionReadinessKind::notInRegion:
        return readiness.capability == Capability::prompts ? Tab::prompts : Tab::transcription;
    case TranscriptionReadinessKind::ready:
        return Tab::transcription;
    }
    return Tab::transcription;
}

std::optional<RecorderViewModel::SetUpNotice> RecorderViewModel::setUpNotice(const EngineFactory::Readiness& readiness,
                                                                             bool offersAccount)
{
    if (readiness.kind == TranscriptionReadinessKind::ready || offersAccount)
        return std::nullopt;
    SetUpNotice notice{readiness.message().value_or(QString()), setUpTab(readiness)};
    // Reached only when the account isn't offered, which in compute() means it is signed in
    // already. The text is replaced, while the tab stays the one setUpTab() chose.
    if (readiness.kind == TranscriptionReadinessKind::missingKey) {
        //: %1 = the missing secret with its article: "an OpenRouter API key"
        notice.text = tr("Transcripts need %1.").arg(withArticle(readiness.credential));
    }
    return notice;
}

QString RecorderViewModel::recordHelp(bool meetingActive)
{
    return meetingActive ? tr("Record this call (Ctrl+Shift+R)")
                         : tr("Record your microphone and the system audio (Ctrl+Shift+R)");
}

QString RecorderViewModel::panelToggle(bool panelVisible)
{
    return panelVisible ? tr("Hide Mini Recorder") : tr("Show Mini Recorder");
}

QString RecorderViewModel::elapsed(const QDateTime& since, const QDateTime& now)
{
    return DurationText::hoursMinutesSeconds(DurationText::elapsedSeconds(since, now));
}

} // namespace pm
