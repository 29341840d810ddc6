/*
 * Shows how the automatic prompt stands for one recording, with the action that fits. values()
 * reduces the model and settings to a plain description, and content() turns that into widgets.
 * When the followed signals lead to an update, the content is built anew and replaces the old one
 * in the slot, so the widgets hold no state worth keeping. Buttons act through the commands,
 * windows and services handed in, and the outcome comes back by way of the model's signals.
 */
#include "UI/AnalysisStatusRow.h"

#include "App/RecordingCommands.h"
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

namespace {

// The catalog is optional; without one the name comes from the route and model alone.
QString answeringName(const ModelChoice& choice, const ModelCatalog* catalog)
{
    return catalog ? catalog->displayName(choice, Capability::prompts) : displayName(choice.route, choice.model);
}

QString runHelp(const AnalysisPrompt& prompt, const ModelChoice& answering, const ModelCatalog* catalog)
{
    //: %1 a prompt's name, %2 a model's name
    return AnalysisStatusRow::tr("Run %1 on the transcript with %2").arg(prompt.name, answeringName(answering, catalog));
}

} // namespace

// The path is standardized once and then serves as the key for lookups and in the commands. The
// function given to m_values copies the path and the catalog pointer but refers to the model,
// which has to outlive the row.
AnalysisStatusRow::AnalysisStatusRow(AppModel& model, const QString& audioURL, RecordingCommands* commands,
                                     RecorderPanelServices services, QWidget* parent)
    : QWidget(parent)
    , m_audioURL(FilePaths::standardized(audioURL))
    , m_commands(commands)
    , m_services(std::move(services))
    , m_values([&model, audioURL = m_audioURL, catalog = m_services.catalog] {
        return values(model, audioURL, catalog);
    })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_slot.emplace(layout);
    // These signals cover what values() reads: the analyses, the model's readiness, the prompts
    // and which one is automatic, the answering model, and whether the user has decided on
    // automatic analysis. A new input there needs its signal here, or the row goes stale.
    m_values.follow(&model, &AppModel::analysisChanged);
    m_values.follow(&model, &AppModel::promptModelReadyChanged);
    AppSettings& settings = model.settings();
    m_values.follow(&settings, &AppSettings::analysisPromptsChanged);
    m_values.follow(&settings, &AppSettings::autoAnalysisPromptIDChanged);
    m_values.follow(&settings, &AppSettings::promptModelChanged);
    m_values.follow(&settings, &AppSettings::hasChosenAutoAnalyzeChanged);
    connect(&m_values, &ViewModelBase::updated, this, [this] { m_slot->set(content(shown())); });
    // The first content is set directly, without waiting for a change.
    m_slot->set(content(shown()));
}

// Works out the content without touching a widget. No automatic prompt, or no analysis while the
// model isn't ready, leaves the description as it was created. Otherwise the prompt is filled in,
// which row() relies on.
AnalysisStatusRow::Values AnalysisStatusRow::values(const AppModel& model, const QString& audioURL,
                                                    const ModelCatalog* catalog)
{
    Values values;
    const AppSettings& settings = model.settings();
    const std::optional<AnalysisPrompt> prompt = settings.autoAnalysisPrompt();
    if (!prompt)
        return values;
    // The key joins recording and prompt, so another automatic prompt brings up its own analysis
    // and not the last one's.
    const auto found = model.analyses().find(AppModel::AnalysisKey{audioURL, prompt->id});
    // Readiness that isn't known yet counts as not ready, so nothing is offered too early.
    const bool ready = model.promptModelReady().value_or(false);
    using Content = Values::Content;
    if (found == model.analyses().end()) {
        if (!ready)
            return values;
        values.prompt = prompt;
        const ModelChoice answering = settings.answeringModel(*prompt);
        // Until the user has decided about automatic analysis the row makes the offer; afterwards
        // it says "Not analyzed" with a button to run it.
        if (!settings.hasChosenAutoAnalyze()) {
            values.content = Content::offer;
            values.modelName = answeringName(answering, catalog);
            values.sendingNote = sendingNote(answering.route);
            return values;
        }
        values.content = Content::notAnalyzed;
        values.text = tr("Not analyzed");
        values.runHelp = runHelp(*prompt, answering, catalog);
        return values;
    }
    // An existing analysis is shown whether or not the model is ready, so a finished answer or an
    // error doesn't disappear with it.
    values.prompt = prompt;
    using Kind = AppModel::AnalysisState::Kind;
    switch (found->kind) {
    case Kind::running:
        values.content = Content::running;
        //: An answer being written: %1 the model's name, %2 the prompt's name in lower case
        values.text = tr("%1 is writing the %2…")
                          .arg(answeringName(found->model.value_or(settings.answeringModel(*prompt)), catalog),
                               prompt->name.toLower());
        break;
    case Kind::done:
        values.content = Content::done;
        //: %1 a prompt's name
        values.text = tr("%1 ready").arg(prompt->name);
        break;
    case Kind::failed:
        values.content = Content::failed;
        values.text = found->message;
        // Kept so that trying again asks the model that failed, and not whichever the settings
        // name by then.
        values.retryModel = found->model;
        values.settingsTab = found->settingsTab;
        values.accountLink = found->accountLink;
        break;
    case Kind::cancelled:
        values.content = Content::cancelled;
        //: %1 a prompt's name
        values.text = tr("%1 cancelled").arg(prompt->name);
        values.runHelp = runHelp(*prompt, settings.answeringModel(*prompt), catalog);
        break;
    }
    return values;
}

// Returns null when there is nothing to show; otherwise a new widget with this row as parent.
QWidget* AnalysisStatusRow::content(const Values& values)
{
    using Content = Values::Content;
    switch (values.content) {
    case Content::none: return nullptr;
    case Content::offer: {
        std::function<void()> turnOn;
        std::function<void()> decline;
        // Without commands both callbacks stay empty.
        if (m_commands) {
            turnOn = [commands = m_commands, audioURL = m_audioURL] { commands->turnOnAutoAnalysis(audioURL); };
            decline = [commands = m_commands] { commands->declineAutoAnalysis(); };
        }
        return new AutoAnalysisOffer(values.prompt->name, values.modelName, values.sendingNote, turnOn, decline, this);
    }
    default: return row(values);
    }
}

// Needs values.prompt to be set, which values() does for each state that gets here. The offer is
// built in content() and adds nothing here.
QWidget* AnalysisStatusRow::row(const Values& values)
{
    auto* content = new QWidget(this);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    const AnalysisPrompt& prompt = *values.prompt;
    using Content = Values::Content;
    switch (values.content) {
    case Content::none:
    case Content::offer: break;
    case Content::notAnalyzed:
    case Content::cancelled:
        layout->addWidget(PanelLabels::secondary(values.text, content));
        layout->addStretch(1);
        // Run passes no model, unlike Try Again, which passes the one stored with the failure.
        layout->addWidget(PanelButtons::button(tr("Run"), values.runHelp, analyzing(prompt, std::nullopt), content));
        break;
    case Content::running: {
        layout->addWidget(Spinner::make(content));
        // The stretch gives the label the spare width and pushes Cancel to the right edge.
        layout->addWidget(new QLabel(values.text, content), 1);
        std::function<void()> cancel;
        if (m_commands)
            cancel = [commands = m_commands, audioURL = m_audioURL, id = prompt.id] {
                commands->cancelAnalysis(audioURL, id);
            };
        layout->addWidget(PanelButtons::button(tr("Cancel"), tr("Cancel the answer being written"), cancel, content));
        break;
    }
    case Content::done: {
        layout->addWidget(new StatusLabel(values.text, "sparkles"_symbol, SystemColors::purple(), std::nullopt, content));
        layout->addStretch(1);
        std::function<void()> show;
        if (AppWindows* windows = m_services.windows)
            show = [windows, audioURL = m_audioURL, id = prompt.id] { windows->showAnswer(audioURL, id); };
        layout->addWidget(PanelButtons::button(tr("Show"), tr("Show it in the Parleyminder window"), show, content));
        break;
    }
    case Content::failed: {
        auto* column = new QVBoxLayout;
        // The column has no parent widget yet, so addFailed() makes its widgets children of this
        // row; adding the column to the layout below hands them over to the content widget.
        addFailed(column, values);
        layout->addLayout(column, 1);
        break;
    }
    }
    return content;
}

// Puts the message above a line of remedies. A settings tab takes precedence over an account link,
// so at most one of them appears, and Try Again comes last in each case.
void AnalysisStatusRow::addFailed(QBoxLayout* layout, const Values& values)
{
    QWidget* parent = layout->parentWidget() ? layout->parentWidget() : this;
    layout->setSpacing(6);
    StatusLabel* warning = StatusLabel::warning(values.text, parent);
    warning->setWrapping(true);
    layout->addWidget(warning);
    auto* fix = new QHBoxLayout;
    if (values.settingsTab) {
        fix->addStretch(1);
        fix->addWidget(PanelButtons::setUpModel(m_services.windows, *values.settingsTab, parent));
    } else if (values.accountLink) {
        const QUrl url = values.accountLink->url;
        fix->addWidget(PanelButtons::link(values.accountLink->title, url.toString(),
                                          [services = m_services, url] { services.openLink(url); }, parent));
        // Here the stretch comes after the link, which leaves it at the left and Try Again at the
        // right; in the other cases it comes first and the buttons gather at the right.
        fix->addStretch(1);
    } else {
        fix->addStretch(1);
    }
    fix->addWidget(PanelButtons::button(tr("Try Again"), tr("Ask the model again"),
                                        analyzing(*values.prompt, values.retryModel), parent));
    layout->addLayout(fix);
}

// Returns an empty function when there are no commands. Otherwise prompt and model are captured as
// copies, so the function stays usable after the values it was made from have been replaced; the
// commands are held by pointer and have to live as long as the button.
std::function<void()> AnalysisStatusRow::analyzing(const AnalysisPrompt& prompt,
                                                   const std::optional<ModelChoice>& model) const
{
    if (!m_commands)
        return {};
    return [commands = m_commands, audioURL = m_audioURL, prompt, model] { commands->analyze(audioURL, prompt, model); };
}

} // namespace pm
