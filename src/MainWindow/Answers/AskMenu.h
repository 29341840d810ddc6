#pragma once
// The "Ask" button of a recording: a click answers the automatic prompt; its menu offers every
// stored prompt, the free question, every prompt with another model ("Ask With") and the way
// to edit the prompts in Settings. Made afresh each time the menu opens; the tooltip follows
// the settings. Owns its menu. Main thread.

#include "Analysis/AnalysisPrompt.h"
#include "App/RecordingCommands.h"
#include "UI/RecorderPanelServices.h"

#include <QToolButton>
#include <functional>

namespace pm {

class AppSettings;
class ModelCatalog;

class AskMenu : public QToolButton {
    Q_OBJECT

public:
    // `browseModels` opens the model browser for a prompt; `askCustomPrompt` the free
    // question's sheet.
    AskMenu(QString recording, AppSettings& settings, RecordingCommands* commands, RecorderPanelServices services,
            std::function<void(const AnalysisPrompt& prompt)> browseModels, std::function<void()> askCustomPrompt,
            QWidget* parent = nullptr);

    // The prompt's name, with its own model's display name in parentheses when it has one.
    static QString title(const AnalysisPrompt& prompt, const ModelCatalog& catalog);
    // The button's tooltip.
    QString help() const;
    // Makes the menu again from the settings.
    void rebuild();

private:
    void askAutomaticPrompt();
    void ask(const AnalysisPrompt& prompt, const std::optional<ModelChoice>& model);

    QString m_recording;
    AppSettings& m_settings;
    RecordingCommands* m_commands;
    RecorderPanelServices m_services;
    std::function<void(const AnalysisPrompt& prompt)> m_browseModels;
    std::function<void()> m_askCustomPrompt;
};

} // namespace pm
