#pragma once
// The "Transcription" section of Settings → Transcription: part length, languages, speakers,
// the user's own voice and name, timestamps and vocabulary, each with a second line fitted to
// the chosen model. Controls write straight into the settings; what they show comes from
// TranscriptionOptionsValues, bound once. Owns its widgets. Main thread.

#include "Settings/TranscriptionOptionsValues.h"
#include "UI/ViewModel.h"

#include <QGroupBox>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

namespace pm {

class AppSettings;
class LanguageMenu;

class TranscriptionOptionsSection : public QGroupBox {
    Q_OBJECT

public:
    // The chosen model as the section describes it.
    struct Model {
        SpeechAbilities abilities;
        QString name;
        Route route = Route::openRouter;
    };

    // model: asked on every update; the tab tells the section when it changes (modelChanged()).
    TranscriptionOptionsSection(AppSettings& settings, std::function<Model()> model, QWidget* parent = nullptr);

    const TranscriptionOptionsValues& values() const { return m_values.values(); }
    void modelChanged() { m_values.invalidate(); }

    QComboBox* sliceChoice() const { return m_sliceChoice; }
    QSpinBox* stepper() const { return m_stepper; }
    LanguageMenu* languageMenu() const { return m_languages; }

private:
    QLabel* addTitledRow(QVBoxLayout* rows, const QString& title, QWidget* control, QString TranscriptionOptionsValues::*detail);
    QCheckBox* addSwitch(QVBoxLayout* rows, bool TranscriptionOptionsValues::*enabled,
                         bool TranscriptionOptionsValues::*on, QString TranscriptionOptionsValues::*detail,
                         void (AppSettings::*set)(const bool&));
    QLineEdit* addField(const QString& placeholder, const QString& label);
    void addSliceRow(QVBoxLayout* rows);

    AppSettings& m_settings;
    std::function<Model()> m_model;
    ViewModel<TranscriptionOptionsValues> m_values;
    QComboBox* m_sliceChoice = nullptr;
    QSpinBox* m_stepper = nullptr;
    LanguageMenu* m_languages = nullptr;
};

} // namespace pm
