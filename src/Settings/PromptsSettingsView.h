#pragma once
// The Prompts tab: the model that answers by default with its effort and longest answer, the
// automatic analysis after each transcription, and the stored prompts with their editor, list
// buttons and restoring of the built-in ones. Deleting and restoring undo through the window's
// undo manager (Undo and Redo work while no text field has the keys). Every control writes
// straight into the settings; every shown value comes from PromptsSettingsValues, bound once.
// Owns its widgets and its PromptEditor. Main thread.

#include "Settings/PromptEditor.h"
#include "Settings/PromptsSettingsValues.h"
#include "UI/ViewModel.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QMessageBox;
class QToolButton;
class QVBoxLayout;

namespace pm {

struct AnalysisPrompt;
class AppSettings;
class ModelCatalog;
class UndoManager;

class PromptsSettingsView : public QWidget {
    Q_OBJECT

public:
    // undoManager: the window's, or none (deletes and restores then can't be undone).
    PromptsSettingsView(AppSettings& settings, ModelCatalog& catalog, UndoManager* undoManager,
                        std::function<bool()> signedIn, QWidget* parent = nullptr);

    PromptEditor& editor() { return m_editor; }
    const PromptsSettingsValues& values() const { return m_values.values(); }
    // While the question before restoring is open.
    QMessageBox* restoreConfirmation() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* addAnswers();
    QGroupBox* addAutomatic();
    QGroupBox* addPrompts();
    QWidget* addListButtons(QVBoxLayout* rows);
    QWidget* addPromptEditor(QVBoxLayout* rows);
    QWidget* labeled(const QString& title, QWidget* control, QWidget* parent);
    QToolButton* toolButton(const QString& label, const QString& symbol, const QString& help, QWidget* parent);
    void bindMenu(QComboBox* menu, PromptsSettingsValues::Menu PromptsSettingsValues::*part);
    void bindVisible(QWidget* widget, bool PromptsSettingsValues::*part);
    void editSelected(const std::function<void(AnalysisPrompt& prompt)>& change);
    void askToRestore();
    void addUndoKeys();

    AppSettings& m_settings;
    ModelCatalog& m_catalog;
    QPointer<UndoManager> m_undoManager;
    std::function<bool()> m_signedIn;
    PromptEditor m_editor;
    ViewModel<PromptsSettingsValues> m_values;
    QPointer<QMessageBox> m_confirmation;
};

} // namespace pm
