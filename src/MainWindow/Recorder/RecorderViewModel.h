#pragma once
// What the main window's recorder pane shows, as one value computed from the app model, its
// settings, the readiness of the default transcription model and the gateway account (the
// pattern of UI/RecorderPanelViewModel.h): the header, the primary control of the recorder's
// state, the sources, the notices that lead to a working model, the Mini Recorder's toggle.
// Owns those values. Main thread.

#include "Analysis/EngineFactory.h"
#include "App/AppModel.h"
#include "App/AppWarning.h"
#include "App/SettingsNavigation.h"
#include "App/SystemAudioSource.h"
#include "Account/ParleyminderAccountModel.h"
#include "MainWindow/Recorder/RecorderAccountNotice.h"
#include "UI/ControlState.h"
#include "UI/ViewModel.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

class TranscriptionReadiness;

class RecorderViewModel {
    Q_DECLARE_TR_FUNCTIONS(RecorderViewModel)

public:
    struct Header {
        QString symbol;
        QColor tint;
        QString title;
        QString subtitle;
        // The subtitle is the watched apps' sentence, followed by "Choose Apps…".
        bool choosesApps = false;
        bool operator==(const Header&) const = default;
    };

    // What the primary control is made of: it is made again only when this changes.
    struct Shape {
        AppModel::RecorderState::Kind kind = AppModel::RecorderState::Kind::idle;
        QDateTime since;  // recording
        QString url;      // saved
        bool operator==(const Shape&) const = default;
    };

    // The set-up notice: what the default transcription model lacks and the tab that fixes it.
    struct SetUpNotice {
        QString text;
        SettingsNavigation::Tab tab = SettingsNavigation::Tab::transcription;
        bool operator==(const SetUpNotice&) const = default;
    };

    struct Values {
        Header header;
        Shape shape;
        ControlState record;
        QString recordingTitle;
        QString microphoneTitle;
        QString savedName;
        QString failure;
        bool keptTracks = false;
        QList<AppWarning> warnings;
        bool microphoneEnabled = true;
        bool systemAudioEnabled = true;
        SystemAudioSource systemAudioSource = SystemAudioSource::allApps;
        bool autoRecord = false;
        RecorderAccountNotice::Shown account;
        std::optional<SetUpNotice> setUp;
        SettingsNavigation::Tab setUpTab = SettingsNavigation::Tab::transcription;
        QString panelToggle;
        bool operator==(const Values&) const = default;
    };

    RecorderViewModel(AppModel& model, TranscriptionReadiness& readiness, ParleyminderAccountModel& account);

    static Values compute(const AppModel& model, const EngineFactory::Readiness& readiness,
                          const ParleyminderAccountModel& account);

    // The sentence about the call apps watched: only enabled apps that can be told apart on
    // this system count.
    static QString watchedApps(const QSet<QString>& enabledIDs, bool autoRecord, const QLocale& locale = QLocale());
    // "A", "A or B", "A, B, or C": Qt has only the "and" list.
    static QString disjunction(const QStringList& names);
    // Whether the offer of the gateway account stands in for the set-up notice.
    static bool offersAccount(const EngineFactory::Readiness& readiness, const ParleyminderAccountModel::State& state);
    // The Settings tab that fixes the readiness.
    static SettingsNavigation::Tab setUpTab(const EngineFactory::Readiness& readiness);
    // None when the readiness is ready or the account is offered.
    static std::optional<SetUpNotice> setUpNotice(const EngineFactory::Readiness& readiness, bool offersAccount);
    static QString recordHelp(bool meetingActive);
    static QString panelToggle(bool panelVisible);
    // "0:05:07": the whole seconds since the start, never below zero.
    static QString elapsed(const QDateTime& since, const QDateTime& now);
    // The sentence when no call app is watched.
    static QString nothingWatched();

    ViewModel<Values>& values() { return m_values; }
    const Values& current() const { return m_values.values(); }

private:
    ViewModel<Values> m_values;
};

} // namespace pm
