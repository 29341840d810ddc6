#pragma once
// The main window's controller over a scripted app model in the check's own folders: the
// standard defaults, the activity log and the notification centre are the check's, the dropped
// files count down on hand-moved time, the player plays fake files, and the sheets the window
// presents are plain dialogs that hand their finish to the check. Owns all of them; main thread.

#include "App/AppModelRig.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/Frame/MainWindowController.h"
#include "MainWindow/Frame/MainWindowFrame.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "Support/ManualCountdowns.h"
#include "Support/SpinUntil.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <memory>

namespace pm::test {

class MainWindowRig {
public:
    explicit MainWindowRig(std::shared_ptr<UserDefaults> standard = freshSuite()) : defaults(std::move(standard))
    {
        controller = std::make_unique<MainWindowController>(*app.model, analyses, services());
    }

    ~MainWindowRig()
    {
        controller.reset();
    }

    MainWindowController::Services services()
    {
        MainWindowController::Services services = MainWindowController::Services::standard(*app.model);
        services.defaults = defaults.get();
        services.record = [this](const ActivityEntry& entry) { entries.append(entry); };
        services.notifications = &notifications;
        services.clock = &app.clock;
        services.countdowns = countdowns.start();
        services.openAudio = sounds.opener();
        services.playerCountdowns = playerCountdowns.start();
        services.parts = [this](MainWindowController&) { return parts(); };
        return services;
    }

    MainWindowView::Parts parts()
    {
        MainWindowView::Parts parts;
        parts.recorderPane = [](QWidget* parent) { return new QLabel(QStringLiteral("Recorder"), parent); };
        parts.detail = [](const RecordingLibrary::Item& item, QWidget* parent) {
            return new QLabel(item.title, parent);
        };
        parts.nameSpeakers = [this](const QString&, const QString&, MainWindowView::Parts::RevisionsFinish finish,
                                    QWidget* parent) {
            namingFinish = std::move(finish);
            return new QDialog(parent);
        };
        parts.findReplace = [this](const RecordingLibrary::Item&, std::function<bool()> canChange,
                                   MainWindowView::Parts::RevisionsFinish finish, QWidget* parent) {
            replaceCanChange = std::move(canChange);
            replaceFinish = std::move(finish);
            return new QDialog(parent);
        };
        return parts;
    }

    MainWindowFrame& window() const { return *controller->window(); }

    void postRecordingsDidChange() { notifications.post(QString::fromLatin1(Notifications::recordingsDidChange)); }

    // The messages logged so far, each with its details on the lines below.
    QStringList logged() const
    {
        QStringList lines;
        for (const ActivityEntry& entry : entries)
            lines.append(entry.message + (entry.details ? QLatin1Char('\n') + *entry.details : QString()));
        return lines;
    }

    // The last entry of the category: the library's own work (tagging what was copied in) logs
    // beside the step a check looks at, in its own time.
    std::optional<ActivityEntry> lastOf(ActivityEntry::Category category) const
    {
        for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
            if (entry->category == category)
                return *entry;
        }
        return std::nullopt;
    }

    bool hasLogged(const QString& message) const
    {
        return std::any_of(entries.begin(), entries.end(), [&](const ActivityEntry& e) { return e.message == message; });
    }

    std::shared_ptr<UserDefaults> defaults;
    AppModelRig app;
    AnalysisStates analyses{*app.model};
    NotificationCenter notifications;
    ManualCountdowns countdowns;
    ManualCountdowns playerCountdowns;
    FakeAudioPlayers sounds;
    QList<ActivityEntry> entries;
    MainWindowView::Parts::RevisionsFinish namingFinish;
    MainWindowView::Parts::RevisionsFinish replaceFinish;
    std::function<bool()> replaceCanChange;
    std::unique_ptr<MainWindowController> controller;
};

} // namespace pm::test
