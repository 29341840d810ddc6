#pragma once
// The detail pane's views over the menu bridge's rig (a recordings folder of real files, the
// window's state objects, a scripted app model): an offline catalog, a hand-moved clock and
// countdowns, an in-memory pasteboard, and recording commands, file manager, subtitle and
// window services that only note their calls. Owns all of them. Main thread.

#include "MainWindow/Frame/FocusedRecordingRig.h"
#include "App/AppSettingsTestSupport.h"
#include "MainWindow/State/RecordingDetailServices.h"
#include "Models/CatalogFixture.h"
#include "Support/FakeRecordingCommands.h"
#include "Support/ManualCountdowns.h"
#include "Support/ScriptedWindows.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "UI/ModelBrowserFixture.h"
#include "UI/PanelRig.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

namespace pm::test {

class DetailRig : public FocusedRecordingRig {
public:
    DetailRig() { catalog.make(); }

    RecordingDetailServices services()
    {
        RecordingDetailServices services;
        services.settings = &app.model->settings();
        services.analyses = &analyses;
        services.panel.windows = &windows;
        services.panel.pasteboard = &pasteboard;
        services.panel.clock = &clock;
        services.panel.countdowns = ticks.start();
        services.panel.catalog = catalog.catalog.get();
        services.panel.signedIn = [] { return false; };
        services.panel.openURL = [this](const QUrl& url) { noted.append("openURL " + url.toString()); };
        services.panel.openFile = [this](const QString& file) { noted.append("openFile " + file); };
        windows.on.showSettings = [this] { noted.append("showSettings"); };
        windows.on.showActivity = [this](const std::optional<ActivityFilter>& filter) {
            noted.append("showActivity " + (filter ? filter->searchText : QString()));
        };
        services.browser = {&refusals, routeCheck({})};
        services.commands = &commands;
        services.showItems = [this](const QStringList& files) { noted.append("showItems " + files.join('|')); };
        services.exportSubtitles = [this](const QString& document, const RecordingLibrary::Item& recording,
                                          MainWindowNavigation&) {
            noted.append("exportSubtitles " + document + " " + recording.url);
        };
        return services;
    }

    RecordingLibrary::Item item(const QString& recording) const { return library.item(recording).value(); }

    void setTranscription(const QString& recording, const std::optional<AppModel::TranscriptionState>& state)
    {
        app.states.transcriptions.setTranscription(recording, state);
        QCoreApplication::sendPostedEvents();
        turnOnce();
    }

    OfflineCatalog catalog;
    ManualClock clock{QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC)};
    ManualCountdowns ticks;
    SpeechOptionRefusals refusals{freshSuite()};
    // "transcribe <file> <model>", "cancelTranscription <file>", "analyze …", "showItems …",
    // "exportSubtitles <document> <recording>", "openURL …", "openFile …", "showSettings", "showActivity …"
    QStringList noted;
    FakeRecordingCommands commands{noted};
    ScriptedWindows windows;
};

inline AppModel::TranscriptionState transcriptionState(AppModel::TranscriptionState::Kind kind)
{
    AppModel::TranscriptionState state;
    state.kind = kind;
    return state;
}

// The widgets of the type under `root` that are shown once pending updates have run.
template <typename T>
QList<T*> visible(const QWidget* root)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QList<T*> found;
    for (T* widget : root->findChildren<T*>())
        if (widget->isVisibleTo(root))
            found.append(widget);
    return found;
}

inline QAbstractButton* findButton(const QWidget* root, const QString& text)
{
    for (QAbstractButton* candidate : visible<QAbstractButton>(root))
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

} // namespace pm::test
