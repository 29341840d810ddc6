/*
 * Lays out the rows and ties each control to the settings in two separate directions. Downward, a
 * change of the settings or of the model has m_values compute a new TranscriptionOptionsValues,
 * and the bindings put its fields into the widgets. Upward, a user's edit calls a setter of
 * AppSettings and touches no other widget; the others follow through the changed signal. The two
 * must not feed each other, so the upward connections use signals that only user input emits, or
 * block the widget's signals while a binding sets it. Rows appear in the order the constructor
 * adds them.
 */
#include "Settings/TranscriptionOptionsSection.h"

#include "App/AppSettings.h"
#include "Settings/LanguageMenu.h"
#include "Settings/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kFieldWidth = 240;
constexpr int kControlSpacing = 8;

} // namespace

TranscriptionOptionsSection::TranscriptionOptionsSection(AppSettings& settings, std::function<Model()> model,
                                                         QWidget* parent)
    : QGroupBox(tr("Transcription"), parent)
    , m_settings(settings)
    , m_model(std::move(model))
    , m_values([this] {
        // Asked once per computation, so that abilities, name and route belong to the same model.
        // m_settings and m_model are declared before m_values and are therefore ready whenever
        // this function runs.
        const Model chosen = m_model();
        return TranscriptionOptionsValues::of(m_settings, chosen.abilities, chosen.name, chosen.route);
    })
{
    // Covers changes of the settings only. A change in what the model function returns comes in
    // through modelChanged().
    m_values.follow(&m_settings, &AppSettings::changed);
    auto* rows = new QVBoxLayout(this);
    addSliceRow(rows);

    m_languages = new LanguageMenu([this] { return m_settings.transcriptionLanguages(); },
                                   [this](const QString& codes) { m_settings.setTranscriptionLanguages(codes); }, this);
    // The summary serves only as a trigger: its text is dropped, and the menu has the function
    // above to read the codes itself.
    m_values.bind(m_languages, &TranscriptionOptionsValues::languagesSummary,
                  [this](const QString&) { m_languages->update(); });
    addTitledRow(rows, tr("Languages"), m_languages, &TranscriptionOptionsValues::languages);

    QCheckBox* speakers = addSwitch(rows, &TranscriptionOptionsValues::speakersEnabled,
                                    &TranscriptionOptionsValues::speakersOn, &TranscriptionOptionsValues::speakers,
                                    &AppSettings::setDiarization);
    speakers->setText(tr("Identify speakers"));
    QCheckBox* ownVoice = addSwitch(rows, &TranscriptionOptionsValues::ownVoiceEnabled,
                                    &TranscriptionOptionsValues::ownVoiceOn, &TranscriptionOptionsValues::ownVoice,
                                    &AppSettings::setAloneAtMicrophone);
    ownVoice->setText(tr("I'm the only one speaking into my microphone"));

    QLineEdit* name = addField(QString(), tr("Your name"));
    m_values.bind(name, &TranscriptionOptionsValues::ownNamePlaceholder,
                  [name](const QString& placeholder) { name->setPlaceholderText(placeholder); });
    // While the user types, each letter goes to the settings and comes back here as the same text.
    // Setting it again would move the cursor to the end in the middle of an edit, hence the
    // comparison.
    m_values.bind(name, &TranscriptionOptionsValues::ownName, [name](const QString& text) {
        if (name->text() != text)
            name->setText(text);
    });
    m_values.bind(name, &TranscriptionOptionsValues::ownNameEnabled, [name](bool on) { name->setEnabled(on); });
    // textEdited, unlike textChanged, isn't emitted by setText(), so a name put in by the binding
    // isn't written back.
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { m_settings.setOwnName(text); });
    QLabel* nameDetail = SettingsForm::caption(
        tr("The name your lines take in transcripts; left empty, your computer account's full name."), this);
    // Built by hand because addTitledRow() binds its second line to a field of the values, and
    // this one's text is the same for every model.
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Your name"), this));
    nameRow->addStretch();
    nameRow->addWidget(name);
    rows->addLayout(nameRow);
    rows->addWidget(nameDetail);

    QCheckBox* timestamps = addSwitch(rows, &TranscriptionOptionsValues::timestampsEnabled,
                                      &TranscriptionOptionsValues::timestampsOn, &TranscriptionOptionsValues::timestamps,
                                      &AppSettings::setWordTimestamps);
    // Bound rather than set once like the other switches' titles, because it depends on whether
    // the model times words or passages.
    m_values.bind(timestamps, &TranscriptionOptionsValues::timestampsTitle,
                  [timestamps](const QString& title) { timestamps->setText(title); });

    QLineEdit* vocabulary = addField(tr("Names, products, jargon"), tr("Vocabulary"));
    m_values.bind(vocabulary, &TranscriptionOptionsValues::vocabularyText, [vocabulary](const QString& text) {
        if (vocabulary->text() != text)
            vocabulary->setText(text);
    });
    m_values.bind(vocabulary, &TranscriptionOptionsValues::vocabularyEnabled,
                  [vocabulary](bool on) { vocabulary->setEnabled(on); });
    connect(vocabulary, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setTranscriptionVocabulary(text); });
    addTitledRow(rows, tr("Vocabulary"), vocabulary, &TranscriptionOptionsValues::vocabulary);
}

// The pointer to member says which text of the values fills the second line, so one helper serves
// every titled row and the line follows the model without further code.
QLabel* TranscriptionOptionsSection::addTitledRow(QVBoxLayout* rows, const QString& title, QWidget* control,
                                                  QString TranscriptionOptionsValues::*detail)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(title, this));
    row->addStretch();
    row->addWidget(control);
    rows->addLayout(row);
    QLabel* label = SettingsForm::caption(QString(), this);
    m_values.bind(label, detail, [label](const QString& text) { label->setText(text); });
    rows->addWidget(label);
    return label;
}

// enabled and on are separate fields: a model that can't honour the option disables the box and
// shows it off, while the setting that set writes is left alone.
QCheckBox* TranscriptionOptionsSection::addSwitch(QVBoxLayout* rows, bool TranscriptionOptionsValues::*enabled,
                                                  bool TranscriptionOptionsValues::*on,
                                                  QString TranscriptionOptionsValues::*detail,
                                                  void (AppSettings::*set)(const bool&))
{
    QCheckBox* box = SettingsForm::addSwitch(rows, QStringLiteral(" "), QStringLiteral(" "));
    // Relies on SettingsForm::addSwitch() leaving its caption as the last item of rows. The cast
    // isn't checked, so a change to that order must be matched here.
    auto* label = static_cast<QLabel*>(rows->itemAt(rows->count() - 1)->widget());
    m_values.bind(box, enabled, [box](bool value) { box->setEnabled(value); });
    m_values.bind(box, on, [box](bool value) { box->setChecked(value); });
    m_values.bind(label, detail, [label](const QString& text) { label->setText(text); });
    // Only the user's clicks write: the box shown off for a model must not turn the setting off.
    connect(box, &QCheckBox::clicked, this, [this, set](bool value) { (m_settings.*set)(value); });
    return box;
}

QLineEdit* TranscriptionOptionsSection::addField(const QString& placeholder, const QString& label)
{
    auto* field = new QLineEdit(this);
    field->setPlaceholderText(placeholder);
    // The visible title is a separate label not linked to the field, so assistive tools need the
    // name given here.
    field->setAccessibleName(label);
    // Equal maximum and minimum fix the width, which keeps the fields aligned whatever their text.
    field->setMaximumWidth(kFieldWidth);
    field->setMinimumWidth(kFieldWidth);
    return field;
}

void TranscriptionOptionsSection::addSliceRow(QVBoxLayout* rows)
{
    auto* controls = new QWidget(this);
    auto* layout = new QHBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kControlSpacing);
    m_stepper = new QSpinBox(controls);
    //: The unit after the stepper's minutes
    m_stepper->setSuffix(tr(" min"));
    layout->addWidget(m_stepper);
    m_sliceChoice = new QComboBox(controls);
    m_sliceChoice->setAccessibleName(tr("Longest part"));
    // The positions carry the meaning: 0 is automatic and 1 custom, both in the binding that
    // selects one and in the connection that stores it. The first text is empty until the
    // automaticTitle binding fills it.
    m_sliceChoice->addItems({QString(), tr("Custom")});
    m_sliceChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(m_sliceChoice);

    // Narrowing the range can change the value: at 10 minutes, a new limit of 5 makes the box 5
    // and would emit valueChanged, overwriting the user's 10 in the settings. The blocker prevents
    // that. The value is set again after the range, since a larger one would have been cut to the
    // old limit.
    m_values.bind(m_stepper, &TranscriptionOptionsValues::stepperLimit, [this](qint64 limit) {
        const QSignalBlocker blocker(m_stepper);
        m_stepper->setRange(1, static_cast<int>(limit));
        m_stepper->setValue(static_cast<int>(m_values.values().stepperMinutes));
    });
    // Needed besides the binding above for when the minutes change and the limit doesn't.
    m_values.bind(m_stepper, &TranscriptionOptionsValues::stepperMinutes, [this](qint64 minutes) {
        const QSignalBlocker blocker(m_stepper);
        m_stepper->setValue(static_cast<int>(minutes));
    });
    m_values.bind(m_stepper, &TranscriptionOptionsValues::automaticSliceLength,
                  [this](bool automatic) {
                      m_stepper->setVisible(!automatic);
                      const QSignalBlocker blocker(m_sliceChoice);
                      m_sliceChoice->setCurrentIndex(automatic ? 0 : 1);
                  });
    m_values.bind(m_sliceChoice, &TranscriptionOptionsValues::automaticTitle,
                  [this](const QString& title) { m_sliceChoice->setItemText(0, title); });
    // valueChanged also fires when code sets the value, which is why the bindings above block the
    // stepper's signals.
    connect(m_stepper, &QSpinBox::valueChanged, this, [this](int minutes) { m_settings.setSliceMinutes(minutes); });
    // activated comes only from the user's choice, so selecting an entry in the binding doesn't
    // write the setting.
    connect(m_sliceChoice, &QComboBox::activated, this,
            [this](int index) { m_settings.setAutomaticSliceLength(index == 0); });
    addTitledRow(rows, tr("Longest part"), controls, &TranscriptionOptionsValues::slicing);
}

} // namespace pm
