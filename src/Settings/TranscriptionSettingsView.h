#pragma once
// The Transcription tab: the speech model for new transcriptions with its notes, automatic
// transcription with its countdown, the options fitted to the model, and the rows telling that
// the model failed a recent check or that it refused options, with Ask Again. Every control
// writes straight into the settings; every shown value comes from TranscriptionSettingsValues,
// bound once. Owns its widgets. Main thread.

#include "Core/ActivityEntry.h"
#include "Settings/TranscriptionSettingsValues.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace pm {

class AppSettings;
class ModelCatalog;
class ModelPicker;
class SpeechOptionRefusals;
class TranscriptionOptionsSection;

class TranscriptionSettingsView : public QWidget {
    Q_OBJECT

public:
    TranscriptionSettingsView(AppSettings& settings, ModelCatalog& catalog, SpeechOptionRefusals& refusals,
                              std::function<bool()> signedIn, ActivityLogFunction log = defaultLog(),
                              QWidget* parent = nullptr);

    static ActivityLogFunction defaultLog();

    const TranscriptionSettingsValues& values() const { return m_values.values(); }
    TranscriptionOptionsSection* options() const { return m_options; }
    QComboBox* delayPicker() const { return m_delay; }
    QGroupBox* warningRow() const { return m_warning; }
    QGroupBox* refusalRow() const { return m_refusal; }
    QPushButton* askAgainButton() const { return m_askAgain; }

    // Forgets the model's refused options and records it.
    void askAgain();

private:
    QGroupBox* addModel(std::function<bool()> signedIn);
    QGroupBox* addAutomatic();
    QGroupBox* addWarning();
    QGroupBox* addRefusal();
    QGroupBox* addSection(const QString& title);
    void bindDelays();

    AppSettings& m_settings;
    ModelCatalog& m_catalog;
    SpeechOptionRefusals& m_refusals;
    ActivityLogFunction m_log;
    ViewModel<TranscriptionSettingsValues> m_values;
    QComboBox* m_delay = nullptr;
    TranscriptionOptionsSection* m_options = nullptr;
    QGroupBox* m_warning = nullptr;
    QGroupBox* m_refusal = nullptr;
    QPushButton* m_askAgain = nullptr;
};

} // namespace pm
