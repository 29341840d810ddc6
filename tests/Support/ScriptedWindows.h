/*
 * Stands in for the application's windows by forwarding each request to a callable the check has
 * put in `on`. Every override goes through run(), which calls the entry at once, on the caller's
 * stack, with the request's own arguments. The object keeps no record of requests: a check that
 * wants to count or compare them does so in its entries.
 */
#pragma once
// Windows that run what the check gives for each request, under the request's name (an entry
// not given does nothing), for views and routers that open windows they don't own. Main thread.

#include "App/AppWindows.h"

#include <functional>

namespace pm::test {

class ScriptedWindows final : public AppWindows {
public:
    struct Entries {
        std::function<void()> showMainWindow;
        std::function<void(const QString& recording)> showRecording;
        std::function<void(const QString& recording)> showSpeakers;
        std::function<void(const QString& recording, const QUuid& promptID)> showAnswer;
        std::function<void(const QString& recording)> browseTranscriptionModels;
        std::function<void()> showSettings;
        std::function<void(const std::optional<ActivityFilter>& filter)> showActivity;
        std::function<void()> showAccountSheet;
        std::function<void()> transcribeAudioFiles;
        std::function<void()> focusSearch;
        std::function<void()> showRecorder;
        std::function<void()> showActivityLogFile;
        std::function<void()> clearActivityLog;
    };

    // Public so that a check can fill in or swap entries between requests; each request reads its
    // entry when it arrives. What an entry captures by reference must live as long as requests can
    // come.
    Entries on;

    void showMainWindow() override { run(on.showMainWindow); }
    void showRecording(const QString& recording) override { run(on.showRecording, recording); }
    void showSpeakers(const QString& recording) override { run(on.showSpeakers, recording); }
    void showAnswer(const QString& recording, const QUuid& promptID) override { run(on.showAnswer, recording, promptID); }
    void browseTranscriptionModels(const QString& recording) override { run(on.browseTranscriptionModels, recording); }
    void showSettings() override { run(on.showSettings); }
    void showActivity(const std::optional<ActivityFilter>& filter) override { run(on.showActivity, filter); }
    void showAccountSheet() override { run(on.showAccountSheet); }
    void transcribeAudioFiles() override { run(on.transcribeAudioFiles); }
    void focusSearch() override { run(on.focusSearch); }
    void showRecorder() override { run(on.showRecorder); }
    void showActivityLogFile() override { run(on.showActivityLogFile); }
    void clearActivityLog() override { run(on.clearActivityLog); }

private:
    // Entry and arguments are passed by reference, not copied. An entry that needs an argument
    // after it returns has to copy it, and it mustn't assign to its own slot in `on` while it
    // runs, as that destroys the callable being executed.
    template <typename F, typename... Args>
    static void run(const F& entry, const Args&... args)
    {
        // Calling an empty std::function throws std::bad_function_call, so this test is what makes
        // an unset entry do nothing.
        if (entry)
            entry(args...);
    }
};

} // namespace pm::test
