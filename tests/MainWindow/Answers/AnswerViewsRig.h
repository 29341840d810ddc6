#pragma once
// The answer views over a scripted app model: its settings, a mirror of its answer states, an
// offline catalog, a pasteboard of the check's own, recording commands and windows that only note
// their calls, and a recording folder made for the check. Owns all of them. Main thread.

#include "Activity/ActivityFilter.h"
#include "MainWindow/State/AnalysisStates.h"
#include "Support/FakeRecordingCommands.h"
#include "UI/PanelRig.h"
#include "UI/Pasteboard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace pm::test {

class AnswerViewsRig {
public:
    AnswerViewsRig()
    {
        panel.services.pasteboard = &pasteboard;
        panel.windows.on.showActivity = [this](const std::optional<ActivityFilter>& filter) {
            calls.append("showActivity " + (filter ? filter->searchText : QString()));
        };
        panel.windows.on.showSettings = [this] { calls.append("showSettings"); };
        panel.services.openURL = [this](const QUrl& url) { calls.append("openURL " + url.toString()); };
        panel.services.openFile = [this](const QString& file) { calls.append("openFile " + file); };
        settings().setPromptModel(ModelChoice{Route::openRouter, QStringLiteral("openai/gpt-4o-mini")});
    }

    AppSettings& settings() { return panel.model().settings(); }
    AnalysisPrompt prompt(int index) { return settings().analysisPrompts().at(index); }
    void set(const AnalysisPrompt& prompt, const std::optional<AppModel::AnalysisState>& state)
    {
        panel.states().analyses.setAnalysis(AppModel::AnalysisKey{recording, prompt.id}, state);
    }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    PanelRig panel;
    QTemporaryDir folder;
    QString recording = QDir(folder.path()).filePath("2025-03-04 10.30 Call.m4a");
    Pasteboard& pasteboard = Pasteboard::named(QUuid::createUuid().toString());
    AnalysisStates states{panel.model()};
    QStringList calls;
    FakeRecordingCommands commands{calls};
};

inline AppModel::AnalysisState analysisState(AppModel::AnalysisState::Kind kind, const QString& message = {},
                                             const std::optional<ModelChoice>& model = std::nullopt)
{
    AppModel::AnalysisState state;
    state.kind = kind;
    state.message = message;
    state.model = model;
    return state;
}

} // namespace pm::test
