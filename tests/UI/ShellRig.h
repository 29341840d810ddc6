/*
 * Notes what the commands ask of the world around them as words in one list, calls, so a test can
 * check both which calls came and in what order. ShellRig completes the Services with callbacks
 * that write to that list, then builds the commands over the scripted model and the focused
 * recording. A test changes the recording's state or the credit line, announces the latter with
 * accountChanged, and calls settle before it looks at the commands.
 */
#pragma once
// The shell's command set over a scripted app model: a focused recording the check sets,
// windows, an account and a quit that note their calls. Main thread.

#include "App/FocusedRecording.h"
#include "AppModelRig.h"
#include "UI/ParleyminderCommands.h"
#include "Support/ScriptedWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace pm::test {

// Has no recording until setState gives it a state. The actions note their names and leave the
// state as it is, so a test that needs the result of one sets it itself.
class ScriptedFocusedRecording : public FocusedRecording {
public:
    explicit ScriptedFocusedRecording(QStringList& calls)
        : m_calls(calls)
    {
    }

    std::optional<State> state() const override { return m_state; }
    void setState(std::optional<State> state)
    {
        // Stored before the signal goes out, so that whoever reads state() in answer to it gets
        // the new one. The signal is sent even when the state is equal to the last.
        m_state = std::move(state);
        Q_EMIT stateChanged();
    }

    void showInFileManager() override { m_calls.append("showInFileManager"); }
    void rename() override { m_calls.append("rename"); }
    void moveToTrash() override { m_calls.append("moveToTrash"); }
    void togglePlayback() override { m_calls.append("togglePlayback"); }
    // The chosen model isn't noted: the entry is the same with and without one.
    void transcribe(const std::optional<ModelChoice>&) override { m_calls.append("transcribe"); }
    void browseTranscriptionModels() override { m_calls.append("browseTranscriptionModels"); }
    void browsePromptModels(const AnalysisPrompt&) override { m_calls.append("browsePromptModels"); }
    void askCustomPrompt() override { m_calls.append("askCustomPrompt"); }
    void nameSpeakers() override { m_calls.append("nameSpeakers"); }
    void cancelTranscription() override { m_calls.append("cancelTranscription"); }
    void makeEditedCopy() override { m_calls.append("makeEditedCopy"); }
    void findAndReplace() override { m_calls.append("findAndReplace"); }
    void exportSubtitles() override { m_calls.append("exportSubtitles"); }
    void analyze(const AnalysisPrompt&) override { m_calls.append("analyze"); }
    // Worded differently from the overload above, so that the list tells which of the two was
    // called.
    void analyze(const AnalysisPrompt&, const ModelChoice&) override { m_calls.append("analyze with a model"); }
    void openDocument() override { m_calls.append("openDocument"); }
    void copyDocument() override { m_calls.append("copyDocument"); }

private:
    // The list belongs to whoever made this object and must outlive it.
    QStringList& m_calls;
    std::optional<State> m_state;
};

// The callbacks hold a pointer to the rig, so it has to stay where it was built.
struct ShellRig {
    ShellRig()
        : ShellRig(scriptedServices({}, {}, std::nullopt))
    {
    }

    // Replaces the windows, the file, about and update callbacks and the two account ones,
    // whatever the caller put there. The other fields stay as given, and a quit of the caller's
    // own is kept.
    explicit ShellRig(ParleyminderCommands::Services services)
    {
        services.windows = &windows;
        windows.on.showMainWindow = [this] { calls.append("showMainWindow"); };
        windows.on.showSettings = [this] { calls.append("showSettings"); };
        windows.on.showActivity = [this](const std::optional<ActivityFilter>& filter) {
            // A call without a filter leaves "showActivity " with its space at the end; a filter
            // searching for "mic" gives "showActivity mic".
            calls.append("showActivity " + (filter ? filter->searchText : QString()));
        };
        windows.on.showAccountSheet = [this] { calls.append("showAccountSheet"); };
        windows.on.transcribeAudioFiles = [this] { calls.append("transcribeAudioFiles"); };
        services.openFile = [this](const QString& file) { calls.append("openFile " + file); };
        services.showAbout = [this] { calls.append("showAbout"); };
        services.checkForUpdates = [this] { calls.append("checkForUpdates"); };
        // Reads the field anew at each call, so a test sets creditLine first and then calls
        // accountChanged.
        services.account.creditLine = [this] { return creditLine; };
        // Followers are kept for the life of the rig, whatever becomes of the object they are
        // passed with, so accountChanged may be called only while those that follow still exist.
        services.account.followChanges = [this](QObject*, std::function<void()> changed) {
            accountFollowers.push_back(std::move(changed));
        };
        if (!services.quit)
            services.quit = [this] { calls.append("quit"); };
        // Comes last, when the services are complete, because they are moved away here.
        commands = std::make_unique<ParleyminderCommands>(*app.model, &focused, std::move(services));
    }

    static ParleyminderCommands::Services scriptedServices(const QString& updateFeed, const QString& gitRef,
                                                           std::optional<QString> readme)
    {
        ParleyminderCommands::Services services;
        services.updateFeed = updateFeed;
        services.gitRef = gitRef;
        services.readme = std::move(readme);
        return services;
    }

    AppModel& model() { return *app.model; }
    PublishedStates& states() { return app.states; }
    // The account changed, as it tells those that follow it.
    void accountChanged() const
    {
        for (const std::function<void()>& follower : accountFollowers)
            follower();
    }
    // What the commands and menus follow is shown once the event loop turns.
    static void settle()
    {
        // Delivers what is already queued, such as updates put off to the next turn, before the
        // other pending events are handled.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    AppModelRig app;
    // Stands before focused, which takes a reference to it when it is built.
    QStringList calls;
    ScriptedWindows windows;
    ScriptedFocusedRecording focused{calls};
    std::optional<QString> creditLine;
    std::vector<std::function<void()>> accountFollowers;
    // Declared last and so destroyed first, while the model, the windows and the focused recording
    // it works with still exist.
    std::unique_ptr<ParleyminderCommands> commands;
};

} // namespace pm::test
