#include "UI/AnalysisStatusRow.h"

#include "Foundation/FilePaths.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/AutoAnalysisOffer.h"
#include "UI/PanelButtons.h"
#include "UI/PanelLabels.h"
#include "UI/Spinner.h"
#include "UI/StatusLabel.h"
#include "UI/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pm {

AnalysisStatusRow::AnalysisStatusRow(AppModel& model, const QString& audioURL, RecorderOperations operations,
                                     RecorderPanelServices services, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_audioURL(FilePaths::standardized(audioURL))
    , m_operations(std::move(operations))
    , m_services(std::move(services))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_slot.emplace(layout);
    connect(&m_model, &AppModel::analysisChanged, this, [this](const AppModel::AnalysisKey& key) {
        if (key.recording == m_audioURL)
            rebuild();
    });
    connect(&m_model, &AppModel::promptModelReadyChanged, this, &AnalysisStatusRow::rebuild);
    AppSettings& settings = m_model.settings();
    connect(&settings, &AppSettings::analysisPromptsChanged, this, &AnalysisStatusRow::rebuild);
    connect(&settings, &AppSettings::autoAnalysisPromptIDChanged, this, &AnalysisStatusRow::rebuild);
    connect(&settings, &AppSettings::promptModelChanged, this, &AnalysisStatusRow::rebuild);
    connect(&settings, &AppSettings::hasChosenAutoAnalyzeChanged, this, &AnalysisStatusRow::rebuild);
    rebuild();
}

void AnalysisStatusRow::rebuild()
{
    m_slot->set(content());
}

QWidget* AnalysisStatusRow::content()
{
    const AppSettings& settings = m_model.settings();
    const std::optional<AnalysisPrompt> prompt = settings.autoAnalysisPrompt();
    if (!prompt)
        return nullptr;
    const auto found = m_model.analyses().find(AppModel::AnalysisKey{m_audioURL, prompt->id});
    const std::optional<AppModel::AnalysisState> state =
        found == m_model.analyses().end() ? std::nullopt : std::optional(*found);
    const bool ready = m_model.promptModelReady().value_or(false);
    if (!state && ready && !settings.hasChosenAutoAnalyze()) {
        const ModelChoice model = settings.answeringModel(*prompt);
        std::function<void()> turnOn;
        if (m_operations.turnOnAutoAnalysis)
            turnOn = [turn = m_operations.turnOnAutoAnalysis, audioURL = m_audioURL] { turn(audioURL); };
        return new AutoAnalysisOffer(prompt->name, displayName(model), sendingNote(model.route), turnOn,
                                     m_operations.declineAutoAnalysis, this);
    }
    if (state || ready)
        return row(*prompt, state);
    return nullptr;
}

QWidget* AnalysisStatusRow::row(const AnalysisPrompt& prompt, const std::optional<AppModel::AnalysisState>& state)
{
    auto* content = new QWidget(this);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    using Kind = AppModel::AnalysisState::Kind;
    if (!state) {
        layout->addWidget(PanelLabels::secondary(tr("Not analyzed"), content));
        layout->addStretch(1);
        layout->addWidget(PanelButtons::button(tr("Run"), runHelp(prompt), analyzing(prompt, std::nullopt), content));
        return content;
    }
    switch (state->kind) {
    case Kind::running: {
        layout->addWidget(Spinner::make(content));
        const QString model = displayName(state->model.value_or(m_model.settings().answeringModel(prompt)));
        //: An answer being written: %1 the model's name, %2 the prompt's name in lower case
        layout->addWidget(new QLabel(tr("%1 is writing the %2…").arg(model, prompt.name.toLower()), content), 1);
        std::function<void()> cancel;
        if (m_operations.cancelAnalysis)
            cancel = [op = m_operations.cancelAnalysis, audioURL = m_audioURL, id = prompt.id] { op(audioURL, id); };
        layout->addWidget(PanelButtons::button(tr("Cancel"), tr("Cancel the answer being written"), cancel, content));
        break;
    }
    case Kind::done: {
        //: %1 a prompt's name
        layout->addWidget(new StatusLabel(tr("%1 ready").arg(prompt.name), "sparkles"_symbol,
                                          SystemColors::purple(), std::nullopt, content));
        layout->addStretch(1);
        std::function<void()> show;
        if (m_services.windows.showAnswer)
            show = [showAnswer = m_services.windows.showAnswer, audioURL = m_audioURL, id = prompt.id] {
                showAnswer(audioURL, id);
            };
        layout->addWidget(PanelButtons::button(tr("Show"), tr("Show it in the Parleyminder window"), show, content));
        break;
    }
    case Kind::failed: {
        auto* column = new QVBoxLayout;
        addFailed(column, prompt, *state);
        layout->addLayout(column, 1);
        break;
    }
    case Kind::cancelled:
        //: %1 a prompt's name
        layout->addWidget(PanelLabels::secondary(tr("%1 cancelled").arg(prompt.name), content));
        layout->addStretch(1);
        layout->addWidget(PanelButtons::button(tr("Run"), runHelp(prompt), analyzing(prompt, std::nullopt), content));
        break;
    }
    return content;
}

void AnalysisStatusRow::addFailed(QBoxLayout* layout, const AnalysisPrompt& prompt,
                                  const AppModel::AnalysisState& state)
{
    QWidget* parent = layout->parentWidget() ? layout->parentWidget() : this;
    layout->setSpacing(6);
    StatusLabel* warning = StatusLabel::warning(state.message, parent);
    warning->setWrapping(true);
    layout->addWidget(warning);
    auto* fix = new QHBoxLayout;
    if (state.settingsTab) {
        fix->addStretch(1);
        fix->addWidget(PanelButtons::setUpModel(m_services.windows, *state.settingsTab, parent));
    } else if (state.accountLink) {
        const QUrl url = state.accountLink->url;
        fix->addWidget(PanelButtons::link(state.accountLink->title, url.toString(),
                                          [services = m_services, url] { services.openLink(url); }, parent));
        fix->addStretch(1);
    } else {
        fix->addStretch(1);
    }
    fix->addWidget(PanelButtons::button(tr("Try Again"), tr("Ask the model again"), analyzing(prompt, state.model),
                                        parent));
    layout->addLayout(fix);
}

QString AnalysisStatusRow::displayName(const ModelChoice& choice) const
{
    return m_services.catalog ? m_services.catalog->displayName(choice, Capability::prompts)
                              : pm::displayName(choice.route, choice.model);
}

QString AnalysisStatusRow::runHelp(const AnalysisPrompt& prompt) const
{
    //: %1 a prompt's name, %2 a model's name
    return tr("Run %1 on the transcript with %2")
        .arg(prompt.name, displayName(m_model.settings().answeringModel(prompt)));
}

std::function<void()> AnalysisStatusRow::analyzing(const AnalysisPrompt& prompt,
                                                   const std::optional<ModelChoice>& model) const
{
    if (!m_operations.analyze)
        return {};
    return [analyze = m_operations.analyze, audioURL = m_audioURL, prompt, model] { analyze(audioURL, prompt, model); };
}

} // namespace pm
