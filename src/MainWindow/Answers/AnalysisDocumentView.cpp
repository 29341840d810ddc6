/*
 * Builds the view of one answer and keeps its controls in step with a plain Values struct. The
 * static values() computes that struct from the answer's entry, the stored prompts and what
 * m_document read; bindValues() ties its fields to the controls. A finished load, a change of the
 * stored prompts or setAnalysis() makes m_values compute again. Clicks go the other way, to the
 * recording commands, the pasteboard or the services, and look up the current answer and prompt at
 * that moment. Controls must exist before bindValues(), and loading starts last.
 */
#include "MainWindow/Answers/AnalysisDocumentView.h"

#include "App/AppSettings.h"
#include "Foundation/DateStyles.h"
#include "MainWindow/Answers/MarkdownView.h"
#include "MainWindow/Answers/PromptModelItems.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/StatusLabel.h"
#include "UI/Symbol.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm {
namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QToolButton* headerButton(const QString& title, const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    // A QToolButton shows its icon alone by default, so a button with a symbol needs the style
    // that puts the title beside it. With an empty symbol, as for "Ask Again", the title stands by
    // itself.
    if (!symbol.isEmpty()) {
        button->setIcon(SymbolIcons::icon(symbol));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setToolTip(help);
    return button;
}

} // namespace

AnalysisDocumentView::AnalysisDocumentView(RecordingLibrary::Analysis analysis, QString recording,
                                           AppSettings& settings, RecordingCommands* commands,
                                           RecorderPanelServices services,
                                           std::function<void(const AnalysisPrompt& prompt)> browseModels,
                                           QWidget* parent)
    : QWidget(parent)
    , m_analysis(std::move(analysis))
    , m_recording(std::move(recording))
    , m_settings(settings)
    , m_commands(commands)
    , m_services(std::move(services))
    , m_browseModels(std::move(browseModels))
    , m_values([this] {
        // Reads the members afresh at each computation, so whoever changes one has just to call
        // m_values.update(). It touches no control, as these are still null when m_values is
        // constructed. m_document is declared before m_values and so already exists here.
        return values(m_analysis, m_settings.analysisPrompts(), m_document.text(), m_document.error(),
                      m_document.author());
    })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header());
    layout->addWidget(divider(this));

    // Holds just its divider for now. bindValues() puts the warning's label above the divider and
    // hides the whole section, line included, while there is no warning.
    m_cutShort = new QWidget(this);
    auto* cutShortLayout = new QVBoxLayout(m_cutShort);
    cutShortLayout->setContentsMargins(0, 0, 0, 0);
    cutShortLayout->setSpacing(0);
    cutShortLayout->addWidget(divider(m_cutShort));
    layout->addWidget(m_cutShort);

    m_body = new QStackedWidget(this);
    m_markdown = new MarkdownView(m_body, m_services.openURL);
    // The order of the pages matters: the Markdown is index 0 and the failure page, added further
    // down, index 1. bindValues() switches between them by these numbers.
    m_body->addWidget(m_markdown);
    auto* failure = new QWidget(m_body);
    auto* failureLayout = new QVBoxLayout(failure);
    failureLayout->addStretch(1);
    failureLayout->addWidget(Symbol::label("exclamationmark.triangle"_symbol, palette().color(QPalette::PlaceholderText),
                                           32, failure),
                             0, Qt::AlignHCenter);
    m_errorTitle = new QLabel(failure);
    // Plain text, since the title carries the answer's name and the label would otherwise guess
    // the format: a name with something like <b> in it must show as it is.
    m_errorTitle->setTextFormat(Qt::PlainText);
    QFont bold = m_errorTitle->font();
    bold.setBold(true);
    m_errorTitle->setFont(bold);
    failureLayout->addWidget(m_errorTitle, 0, Qt::AlignHCenter);
    m_errorText = new QLabel(failure);
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignHCenter);
    m_errorText->setForegroundRole(QPalette::PlaceholderText);
    failureLayout->addWidget(m_errorText);
    failureLayout->addStretch(1);
    m_body->addWidget(failure);
    // The stretch gives the body the spare height; the header and the warning keep to what they
    // need.
    layout->addWidget(m_body, 1);

    // A load shows at once: whoever waits for it sees what it read.
    connect(&m_document, &AnalysisDocument::loaded, &m_values, &ViewModelBase::update);
    // A prompt that is renamed, added or removed can change whether "Ask Again" is there and what
    // its help says, with no new read of the file.
    m_values.follow(&m_settings, &AppSettings::analysisPromptsChanged);
    // Comes after all the controls are built, because the bound setters dereference them.
    bindValues();
    // Starts once loaded() is connected. Until it arrives the document has neither text nor error,
    // so the view shows an empty answer with "Copy" disabled.
    m_document.load(m_analysis.url);
}

QString AnalysisDocumentView::cutShortWarning(const AnswerAuthor& author, AnswerLimit limit)
{
    // There is no default case, so a compiler that checks switches can point out a limit added
    // later. A value outside the three falls through to the empty string at the end.
    switch (limit) {
    case AnswerLimit::longestAnswer:
        //: %1 = the model's display name
        return tr("This answer was cut short: %1 reached the longest answer. Raise Longest answer in Settings → "
                  "Prompts, or choose a lower effort, then Ask Again.")
            .arg(author.name);
    case AnswerLimit::model:
        //: %1 = the model's display name
        return tr("This answer was cut short: %1 reached the most it writes in one answer. Choose a lower effort, or "
                  "a model that writes longer answers, in Settings → Prompts, then Ask Again.")
            .arg(author.name);
    case AnswerLimit::context:
        //: %1 = the model's display name
        return tr("This answer was cut short: %1 reached the end of its context, the transcript taking the rest. "
                  "Choose a lower effort, or a model that takes more, in Settings → Prompts, then Ask Again.")
            .arg(author.name);
    }
    return {};
}

QString AnalysisDocumentView::byline(const std::optional<QDateTime>& modified,
                                     const std::optional<AnswerAuthor>& author)
{
    QStringList parts;
    if (modified) {
        const QLocale locale;
        // Converted before the date and the time are taken from it, so both belong to the same
        // day: 23:30 UTC on the 4th reads as 00:30 on the 5th at UTC+1.
        const QDateTime local = modified->toLocalTime();
        parts.append(DateStyles::abbreviatedDate(local, locale) + QStringLiteral(", ")
                     + locale.toString(local.time(), QLocale::ShortFormat));
    }
    if (author) {
        //: %1 = the model's display name
        parts.append(tr("Written by %1").arg(author->name));
    }
    if (parts.isEmpty())
        return tr("Written by a model");
    return parts.join(QStringLiteral(" · "));
}

std::optional<AnalysisPrompt> AnalysisDocumentView::prompt(const QString& answerName,
                                                          const QList<AnalysisPrompt>& prompts)
{
    // Compares whole suffixes, case included. The result is a copy, so callers may keep it in a
    // callback after the stored prompts have changed.
    for (const AnalysisPrompt& prompt : prompts) {
        if (prompt.fileSuffix() == answerName)
            return prompt;
    }
    return std::nullopt;
}

void AnalysisDocumentView::setAnalysis(const RecordingLibrary::Analysis& analysis)
{
    // An equal entry ends here, which spares a new read of the file when the caller passes on the
    // same answer again.
    if (analysis == m_analysis)
        return;
    m_analysis = analysis;
    // Shows the new entry's name and date at once. Text, error and author still come from the
    // previous read until the load below reports loaded(), which computes the values a second
    // time.
    m_values.update();
    m_document.load(m_analysis.url);
}

void AnalysisDocumentView::copy(MarkdownCopy::Form form)
{
    // A failed read leaves the text unset as well, so an unreadable answer copies nothing.
    if (m_document.text() && m_services.pasteboard)
        MarkdownCopy::write(*m_document.text(), form, *m_services.pasteboard);
}

QWidget* AnalysisDocumentView::header()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 10, 20, 10);
    row->addWidget(Symbol::label("sparkles"_symbol, palette().color(QPalette::PlaceholderText), 16, header));
    m_byline = new QLabel(header);
    m_byline->setTextFormat(Qt::PlainText);
    m_byline->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_byline);
    row->addStretch(1);
    // The two button builders create their buttons as children of the view; adding them to the row
    // moves them under `header`.
    m_askAgain = askAgainButton();
    row->addWidget(m_askAgain);
    m_copy = copyButton();
    row->addWidget(m_copy);
    QToolButton* open = headerButton(tr("Open"), "arrow.up.forward.square"_symbol,
                                     tr("Open in your Markdown or text editor"), header);
    // Takes the URL at the click, so after setAnalysis() it opens the answer now shown.
    connect(open, &QToolButton::clicked, this, [this] {
        if (m_services.openFile)
            m_services.openFile(m_analysis.url);
    });
    row->addWidget(open);
    return header;
}

// A split button: a click on its body asks without naming a model, while the arrow opens the menu
// of models. Its help is empty here and comes from the askAgainHelp binding.
QToolButton* AnalysisDocumentView::askAgainButton()
{
    QToolButton* button = headerButton(tr("Ask Again"), QString(), QString(), this);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMenu(new QMenu(button));
    // The menu is filled as it opens, so it reflects the prompts, settings and catalog of that
    // moment.
    connect(button->menu(), &QMenu::aboutToShow, this, &AnalysisDocumentView::rebuildAskAgainMenu);
    connect(button, &QToolButton::clicked, this, [this] {
        // Looked up again at the click: if the prompt has been deleted since, nothing is sent.
        const std::optional<AnalysisPrompt> found = prompt(m_analysis.name, m_settings.analysisPrompts());
        if (found && m_commands)
            m_commands->analyze(m_recording, *found, std::nullopt);
    });
    return button;
}

void AnalysisDocumentView::rebuildAskAgainMenu()
{
    QMenu* menu = m_askAgain->menu();
    // Without this the section and its models would be added once more at each opening.
    menu->clear();
    const std::optional<AnalysisPrompt> found = prompt(m_analysis.name, m_settings.analysisPrompts());
    if (!found || !m_services.catalog)
        return;
    menu->addSection(tr("Ask Again With"));
    // Both callbacks hold their own copy of `found`, as they run after this method has returned.
    // Choosing a model passes it to analyze() for this request; the other entry hands the prompt
    // to m_browseModels.
    const PromptModelItems items(
        *found, m_settings, *m_services.catalog,
        [this, found](const ModelChoice& model) {
            if (m_commands)
                m_commands->analyze(m_recording, *found, model);
        },
        [this, found] {
            if (m_browseModels)
                m_browseModels(*found);
        });
    items.addTo(*menu);
}

QToolButton* AnalysisDocumentView::copyButton()
{
    QToolButton* button = headerButton(
        tr("Copy"), "doc.on.doc"_symbol,
        tr("Copy the answer. Pasted into an email or a document, it keeps its headings and lists; into a plain text "
           "field, it's the Markdown. The menu copies one or the other alone."),
        this);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    connect(menu->addAction(tr("Copy as Markdown")), &QAction::triggered, this,
            [this] { copy(MarkdownCopy::Form::markdown); });
    connect(menu->addAction(tr("Copy as Formatted Text")), &QAction::triggered, this,
            [this] { copy(MarkdownCopy::Form::formattedText); });
    button->setMenu(menu);
    // A click on the body copies the standard form; the two menu entries above each copy a single
    // one.
    connect(button, &QToolButton::clicked, this, [this] { copy(MarkdownCopy::Form::standard); });
    return button;
}

AnalysisDocumentView::Values AnalysisDocumentView::values(const RecordingLibrary::Analysis& analysis,
                                                          const QList<AnalysisPrompt>& prompts,
                                                          const std::optional<QString>& text,
                                                          const std::optional<QString>& error,
                                                          const std::optional<AnswerAuthor>& author)
{
    // Works from its arguments alone, so the same input gives the same values. Byline, "Ask Again"
    // and the warning are settled before the error is looked at and so show on an unreadable
    // answer too.
    Values values;
    values.byline = byline(analysis.modified, author);
    //: %1 = the model's ID
    values.bylineHelp = author ? tr("Model: %1").arg(author->model) : QString();
    // With no matching prompt, asksAgain stays false and the help empty, which hides the button.
    if (const std::optional<AnalysisPrompt> found = prompt(analysis.name, prompts)) {
        values.asksAgain = true;
        //: %1 the prompt's name
        values.askAgainHelp = tr("Run “%1” again on the transcript: this version goes to the Trash. The menu asks "
                                 "another model, for that answer alone.")
                                  .arg(found->name);
    }
    values.canCopy = text.has_value();
    if (author && author->cutShort)
        values.cutShortWarning = cutShortWarning(*author, *author->cutShort);
    // An error wins over the text. For an answer named "Summary" with an error, the title is
    // "Can't Read Summary" and `answer` stays unset. With neither error nor text, as before the
    // first load ends, unreadable is false and `answer` is an empty string, not unset.
    if (error) {
        values.unreadable = true;
        //: %1 the answer's name
        values.errorTitle = tr("Can't Read %1").arg(analysis.name);
        values.errorText = *error;
        return values;
    }
    values.answer = text.value_or(QString());
    return values;
}

void AnalysisDocumentView::bindValues()
{
    m_values.bind(m_byline, &Values::byline, [this](const QString& text) { m_byline->setText(text); });
    m_values.bind(m_byline, &Values::bylineHelp, [this](const QString& help) { m_byline->setToolTip(help); });
    m_values.bind(m_askAgain, &Values::asksAgain, [this](bool asks) { m_askAgain->setVisible(asks); });
    m_values.bind(m_askAgain, &Values::askAgainHelp, [this](const QString& help) {
        // Empty help comes together with asksAgain being false, so the hidden button just keeps
        // its former tooltip.
        if (!help.isEmpty())
            m_askAgain->setToolTip(help);
    });
    m_values.bind(m_copy, &Values::canCopy, [this](bool canCopy) { m_copy->setEnabled(canCopy); });
    m_values.bind(m_cutShort, &Values::cutShortWarning, [this](const std::optional<QString>& warning) {
        m_cutShort->setVisible(warning.has_value());
        if (!warning)
            return;
        // Replaces the label of an earlier warning; the first time the pointer is null, which
        // delete ignores. Deleting the widget also takes it out of the layout, so a single label
        // stands there.
        delete m_cutShortLabel;
        m_cutShortLabel = StatusLabel::warning(*warning, m_cutShort);
        m_cutShortLabel->setWrapping(true);
        m_cutShortLabel->setContentsMargins(20, 8, 20, 8);
        // Index 0 puts the label above the divider. The cast relies on the constructor having
        // given m_cutShort a QVBoxLayout.
        static_cast<QVBoxLayout*>(m_cutShort->layout())->insertWidget(0, m_cutShortLabel);
    });
    m_values.bind(m_errorTitle, &Values::errorTitle, [this](const QString& title) { m_errorTitle->setText(title); });
    m_values.bind(m_errorText, &Values::errorText, [this](const QString& text) { m_errorText->setText(text); });
    m_values.bind(m_body, &Values::unreadable, [this](bool unreadable) { m_body->setCurrentIndex(unreadable ? 1 : 0); });
    m_values.bind(m_markdown, &Values::answer, [this](const std::optional<QString>& answer) {
        // An unset answer leaves the Markdown as it was, out of sight behind the failure page. An
        // equal text is skipped, so reloading an unchanged answer doesn't set it again.
        if (answer && *answer != m_markdown->answer())
            m_markdown->setAnswer(*answer);
    });
}

} // namespace pm
