/*
 * Lets the user edit the stored custom prompt and sends it off for one recording. Edits travel one
 * way: the editor's text goes through writeText() into the settings, and current() computes the
 * values from the settings and the answer states, never from the controls. The bindings then put
 * those values into the warning, the note and the Ask button. A click, the button's shortcut and
 * Ctrl+Return in the editor all end in ask(), which checks the values once more before it starts
 * the analysis and closes the sheet.
 */
#include "MainWindow/Answers/CustomPromptSheet.h"

#include "Analysis/RecordingAnalysis.h"
#include "App/AppSettings.h"
#include "Foundation/Trimming.h"
#include "Models/ModelCatalog.h"
#include "UI/ModelPicker.h"
#include "UI/StatusLabel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {
namespace {

// The functions in the options keep references to the settings and the catalog, so both must
// outlive the picker.
ModelPickerModel::Options pickerOptions(AppSettings& settings, ModelCatalog& catalog)
{
    ModelPickerModel::Options options;
    options.capability = Capability::prompts;
    options.selection = {[&settings] { return settings.customPrompt().model; },
                         [&settings](const std::optional<ModelChoice>& model) {
                             // The stored prompt is read first and only its model replaced, so
                             // that choosing a model keeps the question typed so far. No model
                             // means the default.
                             AnalysisPrompt prompt = settings.customPrompt();
                             prompt.model = model;
                             settings.setCustomPrompt(prompt);
                         }};
    options.defaultTitle = [&settings, &catalog] {
        //: %1 the default model's label
        return CustomPromptSheet::tr("Default: %1")
            .arg(catalog.pickerLabel(settings.promptModel(), Capability::prompts));
    };
    options.refreshesOnAppear = true;
    return options;
}

QString runningWarning()
{
    return CustomPromptSheet::tr("An answer to a custom prompt is being written for this recording: wait for it, or "
                                 "cancel it, before asking again.");
}

} // namespace

// The function given to m_values calls current(), which uses only the recording, settings and
// states. These are declared before m_values and so are already set, while the controls are still
// null here.
CustomPromptSheet::CustomPromptSheet(QString recording, AppSettings& settings, AnalysisStates& states,
                                     RecordingCommands* commands, RecorderPanelServices services, QWidget* parent)
    : QDialog(parent)
    , m_recording(std::move(recording))
    , m_settings(settings)
    , m_states(states)
    , m_commands(commands)
    , m_services(std::move(services))
    , m_values([this] { return current(); })
{
    setWindowTitle(tr("Custom Prompt"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    auto* headline = new QLabel(tr("Custom Prompt"), this);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    layout->addWidget(headline);

    // Filled before textChanged is connected, so loading the stored question doesn't count as an
    // edit.
    m_editor = new QPlainTextEdit(m_settings.customPrompt().text, this);
    m_editor->setMinimumHeight(140);
    m_editor->setAccessibleName(tr("Prompt"));
    // Tab moves on to the next control instead of typing a tab into the question.
    m_editor->setTabChangesFocus(true);
    m_editor->installEventFilter(this);
    layout->addWidget(m_editor);

    if (m_services.catalog) {
        auto* picker = new ModelPicker(tr("Model"), pickerOptions(m_settings, *m_services.catalog),
                                       *m_services.catalog, m_settings, m_services.signedIn, this);
        auto* pickerRow = new QHBoxLayout;
        pickerRow->addWidget(new QLabel(tr("Model"), this));
        pickerRow->addWidget(picker);
        pickerRow->addStretch(1);
        layout->addLayout(pickerRow);
    }

    m_warning = StatusLabel::warning(runningWarning(), this);
    m_warning->setWrapping(true);
    layout->addWidget(m_warning);
    m_note = new QLabel(this);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and a plain Return could
    // then press one of them.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_ask = new QPushButton(tr("Ask"), this);
    m_ask->setAutoDefault(false);
    // Serves while the focus is outside the editor; inside it, eventFilter() takes the keys first.
    m_ask->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(m_ask, &QPushButton::clicked, this, &CustomPromptSheet::ask);
    buttons->addWidget(m_ask);
    layout->addLayout(buttons);

    connect(m_editor, &QPlainTextEdit::textChanged, this, &CustomPromptSheet::writeText);
    m_values.follow(&m_settings, &AppSettings::customPromptChanged);
    m_values.follow(&m_states, &AnalysisStates::statesChanged);
    // One value drives both labels in opposite directions, so the warning and the note are never
    // shown together.
    m_values.bind(m_warning, &Values::answerRunning, [this](bool running) {
        m_warning->setVisible(running);
        m_note->setVisible(!running);
    });
    m_values.bind(m_note, &Values::note, [this](const QString& note) {
        m_note->setText(note);
        // A window's layout doesn't ask wrapped labels for their height at its width.
        m_note->setMinimumHeight(m_note->heightForWidth(width() - 40));
    });
    m_values.bind(m_ask, &Values::canAsk, [this](bool canAsk) { m_ask->setEnabled(canAsk); });
}

CustomPromptSheet::Values CustomPromptSheet::values(const QString& recording, const AnalysisPrompt& prompt,
                                                    bool answerRunning)
{
    Values values;
    values.answerRunning = answerRunning;
    values.canAsk = !answerRunning && !Trimming::isBlank(prompt.text);
    // While an answer runs, the note carries the same sentence as the warning, and no file name is
    // worked out.
    if (answerRunning) {
        values.note = runningWarning();
        return values;
    }
    const QString file = QFileInfo(RecordingAnalysis::url(recording, prompt)).fileName();
    //: %1 the answer file's name
    values.note = tr("The transcript is sent along with the prompt. Its answer is saved next to the recording as “%1”; "
                     "an earlier one goes to the Trash.")
                      .arg(file);
    return values;
}

CustomPromptSheet::Values CustomPromptSheet::current() const
{
    // The state is looked up under the custom prompt's ID, so a running answer to another prompt
    // doesn't hold this one back.
    return values(m_recording, m_settings.customPrompt(), m_states.isRunning(AnalysisPrompt::customID(), m_recording));
}

void CustomPromptSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_editor->setFocus(Qt::OtherFocusReason);
}

bool CustomPromptSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The same stroke can come twice: first as ShortcutOverride, where accepting it keeps the Ask
    // button's shortcut from firing, then as KeyPress. Asking only on the latter makes one stroke
    // ask once.
    if (watched == m_editor && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter brings its own modifier, which is masked out before the comparison.
        // Ctrl+Shift+Return doesn't match and goes on to the editor.
        const bool askKey = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                         && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (askKey) {
            event->accept();
            if (event->type() == QEvent::KeyPress && m_ask->isEnabled())
                ask();
            // Swallowed even when Ask is disabled, so the stroke never reaches the editor.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CustomPromptSheet::ask()
{
    // Computed afresh rather than read from the button, so the answer states count as they are at
    // this moment.
    if (!current().canAsk)
        return;
    // The question is taken from the settings, where writeText() has stored each edit. No model is
    // passed here, as the picker's choice is part of the prompt.
    if (m_commands)
        m_commands->analyze(m_recording, m_settings.customPrompt(), std::nullopt);
    accept();
}

void CustomPromptSheet::writeText()
{
    // Starting from the stored prompt keeps the model chosen in the picker. Equal text is not
    // stored again, which spares a needless change of the settings.
    AnalysisPrompt prompt = m_settings.customPrompt();
    if (prompt.text == m_editor->toPlainText())
        return;
    prompt.text = m_editor->toPlainText();
    m_settings.setCustomPrompt(prompt);
    // What the user types shows at once: Ask is there as soon as the question is.
    m_values.update();
}

} // namespace pm
