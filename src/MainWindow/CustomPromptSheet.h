#pragma once
// The sheet where the user writes a free question about one recording and chooses its model.
// The question itself lives in the settings ("customPrompt"): every edit is stored at once, so
// Cancel keeps it for the next time. "Ask" is refused while the question is blank or an
// answer to it is being written for this recording. Owns its controls. Main thread.

#include "MainWindow/AnalysisStates.h"
#include "MainWindow/AnswerActions.h"
#include "UI/RecorderPanelServices.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace pm {

class AppSettings;
class ModelCatalog;
class StatusLabel;

class CustomPromptSheet : public QDialog {
    Q_OBJECT

public:
    // Window-modal over the parent; show it with open().
    CustomPromptSheet(QString recording, AppSettings& settings, AnalysisStates& states, AnswerActions actions,
                      RecorderPanelServices services, QWidget* parent = nullptr);

    // The question holds nothing but white space.
    bool isBlank() const;
    bool isAnswerRunning() const;
    // The sentence under the model: why asking waits, or where the answer goes.
    QString note() const;

    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* askButton() const { return m_ask; }

protected:
    void showEvent(QShowEvent* event) override;
    // Ctrl+Return in the editor asks, rather than starting a new line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ask();
    void update();
    void writeText();

    QString m_recording;
    AppSettings& m_settings;
    AnalysisStates& m_states;
    AnswerActions m_actions;
    RecorderPanelServices m_services;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_note = nullptr;
    StatusLabel* m_warning = nullptr;
    QPushButton* m_ask = nullptr;
};

} // namespace pm
