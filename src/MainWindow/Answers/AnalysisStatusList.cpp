/*
 * Shows a recording's running and failed answers as rows that are thrown away and built anew on a
 * change, not updated in place. Changes of the states or the settings start m_rebuild, whose
 * timeout calls rebuild(); that asks rows() what is pending and makes a running or a failed row
 * for each. The buttons' callbacks carry copies of what they need, because the states they were
 * built from are gone by the time of a click.
 */
#include "MainWindow/Answers/AnalysisStatusList.h"

#include "Activity/ActivityFilter.h"
#include "App/AppSettings.h"
#include "Foundation/FilePaths.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/PanelButtons.h"
#include "UI/PanelLabels.h"
#include "UI/Spinner.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pm {
namespace {

// A row's tinted, rounded background.
class RowFrame : public QWidget {
public:
    explicit RowFrame(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(8);
        // The fixed vertical policy keeps a row at the height of its content when the list has
        // room to spare.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The cast holds because the constructor installs a QHBoxLayout; giving the frame another kind
    // of layout would break it.
    QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The palette's text colour at 5% opacity gives a faint tint that follows both light and
        // dark palettes.
        QColor fill = palette().color(QPalette::Text);
        fill.setAlphaF(0.05);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

AnalysisStatusList::AnalysisStatusList(QString recording, AnalysisStates& states, AppSettings& settings,
                                       RecordingCommands* commands, RecorderPanelServices services,
                                       std::function<void()> askCustomPrompt, QWidget* parent)
    : QWidget(parent)
    , m_recording(std::move(recording))
    , m_states(states)
    , m_settings(settings)
    , m_commands(commands)
    , m_services(std::move(services))
    , m_askCustomPrompt(std::move(askCustomPrompt))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    // Starting a running timer again just restarts it, so a burst of signals ends in one rebuild.
    // The delay also matters for clicks: a button whose command changes the states isn't torn down
    // inside its own click handler.
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &AnalysisStatusList::rebuild);
    connect(&m_states, &AnalysisStates::statesChanged, &m_rebuild, qOverload<>(&QTimer::start));
    connect(&m_settings, &AppSettings::changed, &m_rebuild, qOverload<>(&QTimer::start));
    // The first build is direct, so the rows are there as soon as the list is constructed.
    rebuild();
}

QList<AnalysisStates::Pending> AnalysisStatusList::rows() const
{
    return m_states.pending(m_recording, m_settings.analysisPrompts() + QList{m_settings.customPrompt()});
}

void AnalysisStatusList::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both are disposed of here. The
    // widget is hidden first, since deleteLater() leaves it alive until control returns to the
    // event loop and it would otherwise stay visible beside the new rows.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<AnalysisStates::Pending> pending = rows();
    for (const AnalysisStates::Pending& each : pending) {
        // Any kind other than running gets a failed row, so this relies on pending() returning
        // none but running and failed answers.
        m_layout->addWidget(each.state.kind == AppModel::AnalysisState::Kind::running
                                ? runningRow(each.prompt, each.state)
                                : failedRow(each.prompt, each.state));
    }
    // An empty list is hidden and so takes no room in the layout around it.
    setVisible(!pending.isEmpty());
}

QWidget* AnalysisStatusList::runningRow(const AnalysisPrompt& prompt, const AppModel::AnalysisState& state)
{
    auto* frame = new RowFrame(this);
    QHBoxLayout* row = frame->row();
    row->addWidget(Spinner::make(frame));
    // Names the model recorded in the state; without one, the model the settings give for this
    // prompt.
    const QString model = displayName(state.model.value_or(m_settings.answeringModel(prompt)));
    //: An answer being written: %1 the model's name, %2 the prompt's name in lower case
    row->addWidget(PanelLabels::wrapped(tr("%1 is writing the %2…").arg(model, prompt.name.toLower()), frame), 1);
    // Stays empty without commands, and the button is then made with an empty callback. Otherwise
    // it copies the recording and the prompt's ID, and needs m_commands to outlive the row.
    std::function<void()> cancel;
    if (m_commands)
        cancel = [commands = m_commands, recording = m_recording, id = prompt.id] {
            commands->cancelAnalysis(recording, id);
        };
    row->addWidget(PanelButtons::button(tr("Cancel"), tr("Stop writing this answer"), cancel, frame));
    return frame;
}

QWidget* AnalysisStatusList::failedRow(const AnalysisPrompt& prompt, const AppModel::AnalysisState& state)
{
    auto* frame = new RowFrame(this);
    QHBoxLayout* row = frame->row();
    row->addWidget(Symbol::label("exclamationmark.triangle.fill"_symbol, SystemColors::orange(), 16, frame));
    //: %1 the prompt's name, %2 why the answer failed
    QLabel* message = PanelLabels::wrapped(tr("%1 failed: %2").arg(prompt.name, state.message), frame);
    // Lets the user select the message, for instance to copy it.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(message, 1);
    if (state.settingsTab)
        row->addWidget(PanelButtons::setUpModel(m_services.windows, *state.settingsTab, frame));
    if (state.accountLink) {
        // Copied out because `state` refers to an entry of a list local to rebuild().
        const QUrl url = state.accountLink->url;
        row->addWidget(PanelButtons::link(state.accountLink->title, url.toString(),
                                          [services = m_services, url] { services.openLink(url); }, frame));
    }
    std::function<void()> showActivity;
    if (m_services.windows)
        showActivity = [windows = m_services.windows, name = FilePaths::nameWithoutExtension(m_recording)] {
            windows->showActivity(ActivityFilter{name, std::nullopt, ActivityEntry::Level::info});
        };
    row->addWidget(PanelButtons::button(tr("Show in Activity"), tr("See this in the activity log"), showActivity, frame));
    // The free question goes back to its sheet instead of being sent again, and returns before the
    // ordinary retry below is added.
    if (prompt.id == AnalysisPrompt::customID()) {
        row->addWidget(PanelButtons::button(tr("Try Again…"), tr("See the question again before it is sent"),
                                            m_askCustomPrompt, frame));
        return frame;
    }
    std::function<void()> retry;
    // Keeps the prompt and the model as they were when the row was built. If the state names no
    // model, analyze() gets none either, and the choice isn't pinned.
    if (m_commands)
        retry = [commands = m_commands, recording = m_recording, prompt, model = state.model] {
            commands->analyze(recording, prompt, model);
        };
    row->addWidget(PanelButtons::button(tr("Try Again"), tr("Ask the same model again"), retry, frame));
    return frame;
}

QString AnalysisStatusList::displayName(const ModelChoice& choice) const
{
    // Without a catalog the name comes from route and model alone. The pm:: is needed: inside the
    // class, the one-argument member hides the free function of the same name.
    return m_services.catalog ? m_services.catalog->displayName(choice, Capability::prompts)
                              : pm::displayName(choice.route, choice.model);
}

} // namespace pm
