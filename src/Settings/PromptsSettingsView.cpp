/*
 * Builds the tab's controls once and then keeps them in step with the settings in a circle. A
 * control's signal writes into the settings or moves the editor's selection; their change signals
 * are followed by m_values, whose bindings put the new values back into the controls. Since the
 * circle closes on itself, each handler is tied to user input or compares first, so that a shown
 * value isn't taken for an edit. Changes to the selected prompt go through editSelected(), while
 * adding, duplicating, deleting and restoring go through PromptListActions.
 */
#include "Settings/PromptsSettingsView.h"

#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "Platform/UndoManager.h"
#include "Settings/PromptList.h"
#include "Settings/PromptListActions.h"
#include "Settings/SettingsForm.h"
#include "UI/ModelPicker.h"
#include "UI/PanelLabels.h"
#include "UI/StatusLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>

namespace pm {

namespace {

constexpr int kLeastTextHeight = 170;

// Both functions keep a reference to the settings, which must therefore outlive the picker given
// these options. The setter takes a model and not an optional, so this picker has no "default"
// entry to fall back on, unlike the one in addPromptEditor().
ModelPickerModel::Options promptModelOptions(AppSettings& settings)
{
    ModelPickerModel::Options options;
    options.capability = Capability::prompts;
    options.selection = ModelPickerModel::Selection::required([&settings] { return settings.promptModel(); },
                                                              [&settings](const ModelChoice& model) {
                                                                  settings.setPromptModel(model);
                                                              });
    return options;
}

} // namespace

// The function given to m_values reads the settings, the catalog and m_editor. Members are
// initialised in the order the class declares them, so m_editor has to stay declared before
// m_values. The settings and the catalog are held by reference and must outlive the view.
PromptsSettingsView::PromptsSettingsView(AppSettings& settings, ModelCatalog& catalog, UndoManager* undoManager,
                                         std::function<bool()> signedIn, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_catalog(catalog)
    , m_undoManager(undoManager)
    , m_signedIn(std::move(signedIn))
    , m_values([this] { return PromptsSettingsValues::of(m_settings, m_catalog, m_editor, QLocale()); })
{
    // These are the sources PromptsSettingsValues::of() reads, apart from the locale, which is
    // built anew for each computation. A further source needs its own follow here, or the tab
    // would go on showing old values.
    m_values.follow(&m_settings, &AppSettings::changed);
    m_values.follow(&m_catalog, &ModelCatalog::listsChanged);
    m_values.follow(&m_editor, &PromptEditor::selectionChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addAnswers());
    layout->addWidget(addAutomatic());
    layout->addWidget(addPrompts());
    layout->addStretch();
    addUndoKeys();
}

// Null before the question is asked and again once it is answered, as the finished handler clears
// the pointer.
QMessageBox* PromptsSettingsView::restoreConfirmation() const
{
    return m_confirmation;
}

// Picks a prompt to edit when the tab is shown without a selection: the automatic one, if there is
// one. A selection made earlier is kept, so coming back from another tab doesn't move it. With
// neither, the prompt's editor stays hidden.
void PromptsSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_editor.selection())
        return;
    if (const std::optional<AnalysisPrompt> automatic = m_settings.autoAnalysisPrompt())
        m_editor.setSelection(automatic->id);
}

// Puts the title and the control side by side in a row that becomes the control's parent. The row
// is what callers get, so that they can hide the title together with the control.
QWidget* PromptsSettingsView::labeled(const QString& title, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = PanelLabels::wrapped(title, row);
    // As the label's buddy, the control gets the focus when a mnemonic in the title is pressed.
    label->setBuddy(control);
    layout->addWidget(label);
    control->setParent(row);
    layout->addWidget(control, 1);
    return row;
}

// The member pointer says which menu of the values this combo box shows, so one binding serves
// them all. It covers only the way from the values to the box; callers connect the user's choice
// themselves.
void PromptsSettingsView::bindMenu(QComboBox* menu, PromptsSettingsValues::Menu PromptsSettingsValues::*part)
{
    m_values.bind(menu, part, [menu](const PromptsSettingsValues::Menu& shown) {
        // Clearing and refilling move the current index on the way; with the signals blocked, no
        // listener hears these steps.
        const QSignalBlocker blocker(menu);
        QStringList titles;
        for (int index = 0; index < menu->count(); ++index)
            titles.append(menu->itemText(index));
        // Items are rebuilt only when the titles differ. Going from "A, B" with index 0 to "A, B"
        // with index 1 just moves the index below.
        if (titles != shown.titles) {
            menu->clear();
            menu->addItems(shown.titles);
        }
        // An index of -1 leaves the box without a chosen entry.
        menu->setCurrentIndex(shown.current);
    });
}

// For a labelled control, pass the row from labeled(): hiding the control alone would leave its
// title behind.
void PromptsSettingsView::bindVisible(QWidget* widget, bool PromptsSettingsValues::*part)
{
    m_values.bind(widget, part, [widget](bool visible) { widget->setVisible(visible); });
}

QGroupBox* PromptsSettingsView::addAnswers()
{
    QGroupBox* section = SettingsForm::section(QString(), this);
    QVBoxLayout* rows = SettingsForm::rows(section);
    auto* picker = new ModelPicker(tr("Answer with"), promptModelOptions(m_settings), m_catalog, m_settings,
                                   m_signedIn, section);
    rows->addWidget(labeled(tr("Answer with"), picker, section));

    auto* effort = new QComboBox(section);
    QWidget* effortRow = labeled(tr("Effort"), effort, section);
    rows->addWidget(effortRow);
    bindMenu(effort, &PromptsSettingsValues::effort);
    bindVisible(effortRow, &PromptsSettingsValues::showsEffort);
    // Qt sends activated for the user's choice and not for setCurrentIndex(), so the binding above
    // doesn't write the setting again. For an index outside the list, value() gives an empty
    // optional, that is, no effort.
    connect(effort, &QComboBox::activated, this,
            [this](int index) { m_settings.setPromptEffort(values().efforts.value(index)); });

    auto* longest = new QComboBox(section);
    QWidget* longestRow = labeled(tr("Longest answer"), longest, section);
    rows->addWidget(longestRow);
    bindMenu(longest, &PromptsSettingsValues::longestAnswer);
    bindVisible(longestRow, &PromptsSettingsValues::showsLongestAnswer);
    // A length is a plain number with no empty state: value() would turn an index outside the list
    // into 0, so the range is checked and such an index is ignored.
    connect(longest, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < values().longestAnswers.size())
            m_settings.setLongestAnswer(values().longestAnswers[index]);
    });

    QLabel* footer = SettingsForm::addFooter(rows, QString());
    m_values.bind(footer, &PromptsSettingsValues::answerFooter, [footer](const QString& text) { footer->setText(text); });
    return section;
}

QGroupBox* PromptsSettingsView::addAutomatic()
{
    QGroupBox* section = SettingsForm::section(tr("After each transcription"), this);
    QVBoxLayout* rows = SettingsForm::rows(section);
    auto* toggle = new QCheckBox(section);
    rows->addWidget(toggle);
    m_values.bind(toggle, &PromptsSettingsValues::autoAnalyzeTitle, [toggle](const QString& text) { toggle->setText(text); });
    m_values.bind(toggle, &PromptsSettingsValues::autoAnalyze, [toggle](bool on) { toggle->setChecked(on); });
    // Unlike toggled, clicked isn't sent by setChecked(), so showing the stored state doesn't
    // store it again.
    connect(toggle, &QCheckBox::clicked, &m_settings, &AppSettings::setAutoAnalyze);

    auto* prompt = new QComboBox(section);
    rows->addWidget(labeled(tr("Prompt"), prompt, section));
    bindMenu(prompt, &PromptsSettingsValues::autoPrompt);
    // While the analysis is off the menu is disabled but still shows its chosen prompt.
    m_values.bind(prompt, &PromptsSettingsValues::autoAnalyze, [prompt](bool on) { prompt->setEnabled(on); });
    // The index is looked up in the settings' list, whose order the menu's titles follow; two
    // prompts of the same name are thus still told apart. What is stored is the id, which goes on
    // naming the prompt when its position changes.
    connect(prompt, &QComboBox::activated, this, [this](int index) {
        const QList<AnalysisPrompt>& prompts = m_settings.analysisPrompts();
        if (index >= 0 && index < prompts.size())
            m_settings.setAutoAnalysisPromptID(prompts[index].id);
    });
    return section;
}

// Only the prompt's editor depends on a selection. The list buttons and the restore button stay
// visible without one, so a prompt can still be chosen, added or restored.
QGroupBox* PromptsSettingsView::addPrompts()
{
    QGroupBox* section = SettingsForm::section(tr("Prompts"), this);
    QVBoxLayout* rows = SettingsForm::rows(section);
    addListButtons(rows);
    QWidget* editor = addPromptEditor(rows);
    bindVisible(editor, &PromptsSettingsValues::hasSelection);

    auto* restore = new QPushButton(tr("Restore Default Prompts…"), section);
    connect(restore, &QPushButton::clicked, this, &PromptsSettingsView::askToRestore);
    rows->addWidget(restore, 0, Qt::AlignLeft);
    QLabel* footer = SettingsForm::addFooter(rows, QString());
    m_values.bind(footer, &PromptsSettingsValues::placeholdersFooter,
                  [footer](const QString& text) { footer->setText(text); });
    return section;
}

// The button shows just an icon, so the label goes to assistive technology as its accessible name
// and the help text appears as a tool tip.
QToolButton* PromptsSettingsView::toolButton(const QString& label, const QString& symbol, const QString& help,
                                             QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcons::icon(symbol));
    button->setAccessibleName(label);
    button->setToolTip(help);
    return button;
}

// The picker here chooses which prompt is edited. It sets the editor's selection and leaves the
// settings alone; the prompt used automatically is chosen in addAutomatic().
QWidget* PromptsSettingsView::addListButtons(QVBoxLayout* rows)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picker = new QComboBox(row);
    layout->addWidget(labeled(tr("Prompt"), picker, row), 1);
    bindMenu(picker, &PromptsSettingsValues::prompt);
    connect(picker, &QComboBox::activated, this, [this](int index) {
        const QList<AnalysisPrompt>& prompts = m_settings.analysisPrompts();
        if (index >= 0 && index < prompts.size())
            m_editor.setSelection(prompts[index].id);
    });

    QToolButton* add = toolButton(tr("New Prompt"), "plus"_symbol, tr("New prompt"), row);
    connect(add, &QToolButton::clicked, this, [this] { PromptListActions::addPrompt(m_settings, m_editor); });
    QToolButton* duplicate =
        toolButton(tr("Duplicate Prompt"), "plus.square.on.square"_symbol, tr("Duplicate this prompt"), row);
    connect(duplicate, &QToolButton::clicked, this,
            [this] { PromptListActions::duplicatePrompt(m_settings, m_editor); });
    QToolButton* remove = toolButton(tr("Delete Prompt"), "minus"_symbol, tr("Delete this prompt"), row);
    connect(remove, &QToolButton::clicked, this,
            [this] { PromptListActions::deletePrompt(m_settings, m_editor, m_undoManager); });
    m_values.bind(remove, &PromptsSettingsValues::canDelete, [remove](bool can) { remove->setEnabled(can); });
    for (QToolButton* button : {add, duplicate, remove})
        layout->addWidget(button);
    rows->addWidget(row);
    return row;
}

QWidget* PromptsSettingsView::addPromptEditor(QVBoxLayout* rows)
{
    auto* editor = new QWidget(this);
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* name = new QLineEdit(editor);
    layout->addWidget(labeled(tr("Name"), name, editor));
    m_values.bind(name, &PromptsSettingsValues::name, [name](const QString& text) {
        // The user's own typing comes back as the same text: leave the cursor where it is.
        if (name->text() != text)
            name->setText(text);
    });
    // textEdited comes from the user's typing and not from setText(), so showing another prompt's
    // name isn't stored as an edit. The inner function may capture the text by reference because
    // editSelected() calls it before returning.
    connect(name, &QLineEdit::textEdited, this,
            [this](const QString& text) { editSelected([&text](AnalysisPrompt& prompt) { prompt.name = text; }); });

    auto* text = new QPlainTextEdit(editor);
    text->setAccessibleName(tr("Prompt text"));
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setMinimumHeight(kLeastTextHeight);
    // Tab moves on to the next control instead of typing a tab character.
    text->setTabChangesFocus(true);
    layout->addWidget(text);
    // setPlainText() resets the cursor and the field's own undo history, so it is called only for
    // a text that differs from the one in the field.
    m_values.bind(text, &PromptsSettingsValues::text, [text](const QString& shown) {
        if (text->toPlainText() != shown)
            text->setPlainText(shown);
    });
    // Unlike textEdited on the name field, textChanged is also sent for setPlainText(). Comparing
    // with the current value keeps a text that came from the settings from being written back to
    // them.
    connect(text, &QPlainTextEdit::textChanged, this, [this, text] {
        const QString typed = text->toPlainText();
        if (typed != values().text)
            editSelected([&typed](AnalysisPrompt& prompt) { prompt.text = typed; });
    });

    // Warns without blocking: the equal names are stored all the same. The check covers the whole
    // list, so the warning can show while a prompt with a unique name is selected.
    StatusLabel* clash = StatusLabel::warning(
        tr("Two prompts have the same name: their answers would overwrite each other."), editor);
    clash->setWrapping(true);
    layout->addWidget(clash);
    bindVisible(clash, &PromptsSettingsValues::hasDuplicateNames);

    ModelPickerModel::Options options;
    options.capability = Capability::prompts;
    // Looks the prompt up at each call, since both the list and the selection can change after the
    // picker was made. No selection and a prompt without its own model both give an empty result.
    options.selection = {[this]() -> std::optional<ModelChoice> {
                             const QList<AnalysisPrompt>& prompts = m_settings.analysisPrompts();
                             const std::optional<qsizetype> index = PromptList::selectedIndex(prompts, m_editor.selection());
                             return index ? prompts[*index].model : std::nullopt;
                         },
                         [this](const std::optional<ModelChoice>& model) {
                             editSelected([&model](AnalysisPrompt& prompt) { prompt.model = model; });
                         }};
    // Made when asked for, because the label has to name whichever model is the default at that
    // time.
    options.defaultTitle = [this] {
        //: The default entry of a prompt's model menu; %1 = the default prompt model's label
        return tr("Default: %1").arg(m_catalog.pickerLabel(m_settings.promptModel(), Capability::prompts));
    };
    auto* model = new ModelPicker(tr("Model"), std::move(options), m_catalog, m_settings, m_signedIn, editor);
    // The selection lives in the editor and not in the settings, so the picker has to follow it as
    // well to show the model of a newly selected prompt.
    model->follow(&m_editor, &PromptEditor::selectionChanged);
    layout->addWidget(labeled(tr("Model"), model, editor));

    auto* effort = new QComboBox(editor);
    QWidget* effortRow = labeled(tr("Effort"), effort, editor);
    layout->addWidget(effortRow);
    bindMenu(effort, &PromptsSettingsValues::promptEffort);
    bindVisible(effortRow, &PromptsSettingsValues::showsPromptEffort);
    connect(effort, &QComboBox::activated, this, [this](int index) {
        // An entry without an effort, like an index outside the list, clears the prompt's own
        // effort.
        const std::optional<Effort> chosen = values().promptEfforts.value(index);
        editSelected([&chosen](AnalysisPrompt& prompt) { prompt.effort = chosen; });
    });

    rows->addWidget(editor);
    return editor;
}

// Changes a copy of the list and hands the whole list back to the settings, so that they learn of
// the edit through one setter. With no selection, or a selection that finds no prompt, nothing is
// called or stored. The change runs at most once and before the return, which lets callers capture
// local variables by reference.
void PromptsSettingsView::editSelected(const std::function<void(AnalysisPrompt& prompt)>& change)
{
    QList<AnalysisPrompt> prompts = m_settings.analysisPrompts();
    const std::optional<qsizetype> index = PromptList::selectedIndex(prompts, m_editor.selection());
    if (!index)
        return;
    change(prompts[*index]);
    m_settings.setAnalysisPrompts(prompts);
}

// Asks without waiting: open() returns at once and the answer arrives in the finished handler. The
// editor's flag is set for as long as the question is open.
void PromptsSettingsView::askToRestore()
{
    m_editor.setConfirmsRestore(true);
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Replace your prompts with the default ones?"),
                                tr("Replace your prompts with the default ones?"), QMessageBox::NoButton, this);
    box->setInformativeText(tr("The prompts you added, and your changes to the default ones, are replaced."));
    QPushButton* replace = box->addButton(tr("Replace"), QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    // The box is deleted after it closes, so the clicked button has to be read in the finished
    // handler and not later.
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, replace] {
        // The pointer and the flag are reset for either answer and before anything is restored, so
        // listeners to the restored settings no longer find an open question.
        m_confirmation.clear();
        m_editor.setConfirmsRestore(false);
        if (box->clickedButton() == replace)
            PromptListActions::restoreDefaults(m_settings, m_editor, m_undoManager);
    });
    m_confirmation = box;
    box->open();
}

void PromptsSettingsView::addUndoKeys()
{
    // Text fields take these keys for their own undo first: these act everywhere else.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    // The keys act only while the focus is in this tab or one of its children, so undoing here
    // can't be set off from another tab.
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, [this] {
        // The pointer is null when no undo manager was given, and turns null if it is deleted
        // before the view; the key then does nothing.
        if (m_undoManager && m_undoManager->canUndo())
            m_undoManager->undo();
    });
    auto* redo = new QShortcut(QKeySequence::Redo, this);
    redo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(redo, &QShortcut::activated, this, [this] {
        if (m_undoManager && m_undoManager->canRedo())
            m_undoManager->redo();
    });
}

} // namespace pm
