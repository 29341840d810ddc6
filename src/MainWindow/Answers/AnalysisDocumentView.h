#pragma once
// One answer file of a recording: a header with the byline (when and by which model), "Ask
// Again" with its other models, "Copy" in three forms and "Open"; the warning of an answer cut
// short; then the answer drawn from its Markdown, or why it couldn't be read. Reloads when the
// answer's name, file or modification date changes. Shows its values, computed from the
// answer, the stored prompts and its document; owns them, its document and controls. Main
// thread.

#include "Analysis/AnalysisPrompt.h"
#include "Analysis/AnswerAuthor.h"
#include "App/RecordingCommands.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/Answers/AnalysisDocument.h"
#include "MainWindow/Answers/AnalysisDocumentViewValues.h"
#include "MainWindow/Answers/MarkdownCopy.h"
#include "UI/RecorderPanelServices.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace pm {

class AppSettings;
class MarkdownView;
class StatusLabel;

class AnalysisDocumentView : public QWidget {
    Q_OBJECT

public:
    using Values = AnalysisDocumentViewValues;

    // `browseModels` opens the model browser for the answer's prompt.
    AnalysisDocumentView(RecordingLibrary::Analysis analysis, QString recording, AppSettings& settings,
                         RecordingCommands* commands, RecorderPanelServices services,
                         std::function<void(const AnalysisPrompt& prompt)> browseModels, QWidget* parent = nullptr);

    // The sentence shown on an answer that a limit cut short.
    static QString cutShortWarning(const AnswerAuthor& author, AnswerLimit limit);
    // "<date> · Written by <model>", the date alone, or "Written by a model".
    static QString byline(const std::optional<QDateTime>& modified, const std::optional<AnswerAuthor>& author);
    // The first stored prompt whose file suffix is the answer's name.
    static std::optional<AnalysisPrompt> prompt(const QString& answerName, const QList<AnalysisPrompt>& prompts);
    // What the view shows of `analysis` among the stored `prompts`, with what its document read:
    // its Markdown, why it couldn't be read, its author.
    static Values values(const RecordingLibrary::Analysis& analysis, const QList<AnalysisPrompt>& prompts,
                         const std::optional<QString>& text, const std::optional<QString>& error,
                         const std::optional<AnswerAuthor>& author);

    const Values& shown() const { return m_values.values(); }

    // Shows another answer, or the same one changed on disk; an unchanged value changes nothing.
    void setAnalysis(const RecordingLibrary::Analysis& analysis);
    const AnalysisDocument& document() const { return m_document; }
    // Copies the loaded answer in the form; nothing before it is loaded.
    void copy(MarkdownCopy::Form form);

private:
    QWidget* header();
    QToolButton* askAgainButton();
    QToolButton* copyButton();
    void bindValues();
    void rebuildAskAgainMenu();

    RecordingLibrary::Analysis m_analysis;
    QString m_recording;
    AppSettings& m_settings;
    RecordingCommands* m_commands;
    RecorderPanelServices m_services;
    std::function<void(const AnalysisPrompt& prompt)> m_browseModels;
    AnalysisDocument m_document;
    ViewModel<Values> m_values;

    QLabel* m_byline = nullptr;
    QToolButton* m_askAgain = nullptr;
    QToolButton* m_copy = nullptr;
    QWidget* m_cutShort = nullptr;
    StatusLabel* m_cutShortLabel = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_errorTitle = nullptr;
    QLabel* m_errorText = nullptr;
    MarkdownView* m_markdown = nullptr;
};

} // namespace pm
