#pragma once
// The sheet where the user writes a free question about one recording and chooses its model.
// The question itself lives in the settings ("customPrompt"): every edit is stored at once, so
// Cancel keeps it for the next time. "Ask" is refused while the question is blank or an
// answer to it is being written for this recording. Shows its values, computed from the
// settings and the answer states; owns them and its controls. Main thread.

#include "App/RecordingCommands.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/Answers/CustomPromptSheetValues.h"
#include "UI/RecorderPanelServices.h"
#include "UI/ViewModel.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace pm {

struct AnalysisPrompt;
class AppSettings;
class ModelCatalog;
class StatusLabel;

class CustomPromptSheet : public QDialog {
    Q_OBJECT

public:
    using Values = CustomPromptSheetValues;

    // Window-modal over the parent; show it with open().
    CustomPromptSheet(QString recording, AppSettings& settings, AnalysisStates& states, RecordingCommands* commands,
                      RecorderPanelServices services, QWidget* parent = nullptr);

    // What the sheet shows for `recording` with the custom prompt `prompt`, while an answer to
    // it is or isn't being written: "Ask" is refused while the question holds nothing but white
    // space or an answer runs.
    static Values values(const QString& recording, const AnalysisPrompt& prompt, bool answerRunning);

    const Values& shown() const { return m_values.values(); }
    QString note() const { return shown().note; }

    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* askButton() const { return m_ask; }

protected:
    void showEvent(QShowEvent* event) override;
    // Ctrl+Return in the editor asks, rather than starting a new line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Values current() const;
    void ask();
    void writeText();

    QString m_recording;
    AppSettings& m_settings;
    AnalysisStates& m_states;
    RecordingCommands* m_commands;
    RecorderPanelServices m_services;
    ViewModel<Values> m_values;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_note = nullptr;
    StatusLabel* m_warning = nullptr;
    QPushButton* m_ask = nullptr;
};

} // namespace pm
