#pragma once
// The main window's recorder pane and row over the recorder's scripted model (PanelRig), an
// account model over a scripted gateway (AccountRig), the window's navigation and dropped
// files on the hand-moved clock, and windows that note their calls. Main thread.

#include "Account/AccountRig.h"
#include "Core/SettingsKeys.h"
#include "Library/DroppedAudioFiles.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Recorder/RecorderRow.h"
#include "MainWindow/Recorder/RecorderView.h"
#include "Support/Screenshots.h"
#include "UI/PanelRig.h"

#include <QLabel>
#include <memory>

namespace pm::test {

// OpenRouter's Whisper: without its key the default transcription model lacks the key.
inline const ModelChoice kWhisper{Route::openRouter, QStringLiteral("openai/whisper-large-v3")};

class RecorderPaneRig {
public:
    RecorderPaneRig()
    {
        panel.windows.on.showAccountSheet = [this] { panel.calls.append("showAccountSheet"); };
        panel.windows.on.transcribeAudioFiles = [this] { panel.calls.append("transcribeAudioFiles"); };
        panel.windows.on.showActivity = [this](const std::optional<ActivityFilter>& filter) {
            panel.calls.append("showActivity");
            activityFilter = filter;
        };
        operations = panel.allOperations();
        operations.problemRenamingRecording = [](const QString& title) -> std::optional<QString> {
            if (title.trimmed().isEmpty())
                return QStringLiteral("The title can't be empty.");
            return std::nullopt;
        };
        model().settings().setTranscriptionModel(kWhisper);
    }

    // The account as it is when the pane is made: signed out unless made before.
    RecorderView& make()
    {
        if (!account)
            account = &accounts.make();
        view = std::make_unique<RecorderView>(RecorderView::Objects{model(), navigation, dropped, *account}, operations,
                                              panel.services);
        view->resize(620, 900);
        view->show();
        settle();
        return *view;
    }
    RecorderRow& makeRow()
    {
        row = std::make_unique<RecorderRow>(model(), dropped, navigation, panel.clock, panel.ticks.start());
        row->resize(240, 32);
        row->show();
        settle();
        return *row;
    }

    AppModel& model() { return panel.model(); }
    PublishedStates& states() { return panel.states(); }
    QAbstractButton* button(const QString& text) const { return test::button(view.get(), text); }
    QStringList labels() const { return labelTexts(view.get()); }
    QLabel* named(const QString& name) const
    {
        for (QLabel* label : shown<QLabel>(view.get()))
            if (label->objectName() == name)
                return label;
        return nullptr;
    }
    QString text(const QString& name) const
    {
        const QLabel* label = named(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    template <typename T>
    QList<T*> all() const
    {
        return shown<T>(view.get());
    }
    // The tab the shared Settings navigation stores.
    static std::optional<QString> storedTab()
    {
        return UserDefaults::standard().string(QString::fromLatin1(SettingsKeys::settingsTab));
    }

    PanelRig panel;
    AccountRig accounts;
    ParleyminderAccountModel* account = nullptr;
    RecorderOperations operations;
    MainWindowNavigation navigation{ShownRecordingMemory::inMemory()};
    DroppedAudioFiles dropped{[] { return 60.0; }, panel.clock, panel.ticks.start()};
    std::optional<ActivityFilter> activityFilter;
    std::unique_ptr<RecorderView> view;
    std::unique_ptr<RecorderRow> row;
};

} // namespace pm::test
