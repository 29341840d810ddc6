/*
 * Builds the tab from top to bottom and ties each part to one shared set of values. A change in
 * the settings, the catalog or the refusals has the values worked out again, and the bindings made
 * while building pass the new ones to the widgets. The controls go the other way: a user's action
 * writes to the settings and comes back to the widgets through the same values. Handlers react to
 * signals of user actions only, so a widget set by its binding doesn't write back.
 */
#include "Settings/TranscriptionSettingsView.h"

#include "Activity/ActivityLog.h"
#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"
#include "Settings/SettingsForm.h"
#include "Settings/TranscriptionOptionsSection.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "UI/ModelPicker.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kSymbolSize = 16;

// Both functions capture the settings by reference and are called later by the picker, so the
// settings must outlive it.
ModelPickerModel::Options transcriptionModelOptions(AppSettings& settings)
{
    ModelPickerModel::Options options;
    options.capability = Capability::transcription;
    options.selection = ModelPickerModel::Selection::required(
        [&settings] { return settings.transcriptionModel(); },
        [&settings](const ModelChoice& model) { settings.setTranscriptionModel(model); });
    return options;
}

// A row with a title, a second line under it and trailing content.
QWidget* labelledRow(const QString& title, QLabel* detail, QWidget* trailing, QWidget* parent)
{
    // The nested layout has no widget of its own until it is added to the row's layout. That step,
    // and adding the trailing widget, makes the row the parent of both, so the caller may pass
    // them with another parent or none.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(title, row));
    texts->addWidget(detail);
    // The stretch of 1 against 0 gives the texts the spare width and keeps the trailing content at
    // the far edge.
    layout->addLayout(texts, 1);
    layout->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

ActivityLogFunction TranscriptionSettingsView::defaultLog()
{
    return ActivityLog::function(ActivityEntry::Category::transcription);
}

// The function given to m_values reads the three references through this. They are declared ahead
// of m_values in the class and so are set before it; keep that order.
TranscriptionSettingsView::TranscriptionSettingsView(AppSettings& settings, ModelCatalog& catalog,
                                                     SpeechOptionRefusals& refusals, std::function<bool()> signedIn,
                                                     ActivityLogFunction log, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_catalog(catalog)
    , m_refusals(refusals)
    , m_log(std::move(log))
    , m_values([this] { return TranscriptionSettingsValues::of(m_settings, m_catalog, m_refusals); })
{
    // These are the sources the values are worked out from. Without one of them the tab would keep
    // showing old values after that source changed.
    m_values.follow(&m_settings, &AppSettings::changed);
    m_values.follow(&m_catalog, &ModelCatalog::listsChanged);
    m_values.follow(&m_refusals, &SpeechOptionRefusals::changed);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addModel(std::move(signedIn)));
    layout->addWidget(addAutomatic());
    // The section gets a function instead of a copy, so it reads the model's present abilities,
    // name and route at each call. A model without abilities yields default ones, which nobody
    // sees: the binding below hides the section then.
    m_options = new TranscriptionOptionsSection(
        m_settings,
        [this] {
            const TranscriptionSettingsValues& values = m_values.values();
            return TranscriptionOptionsSection::Model{values.abilities.value_or(SpeechAbilities()), values.modelName,
                                                      values.route};
        },
        this);
    layout->addWidget(m_options);
    m_values.bind(m_options, &TranscriptionSettingsValues::abilities,
                  [this](const std::optional<SpeechAbilities>& abilities) { m_options->setVisible(abilities.has_value()); });
    // The section describes the model the tab shows: it follows the tab's every update.
    connect(&m_values, &ViewModelBase::updated, m_options, &TranscriptionOptionsSection::modelChanged);
    layout->addWidget(addWarning());
    layout->addWidget(addRefusal());
    layout->addStretch();
}

QGroupBox* TranscriptionSettingsView::addSection(const QString& title)
{
    return SettingsForm::section(title, this);
}

QGroupBox* TranscriptionSettingsView::addModel(std::function<bool()> signedIn)
{
    QGroupBox* section = addSection(QString());
    QVBoxLayout* rows = SettingsForm::rows(section);
    auto* picker =
        new ModelPicker(tr("Transcribe with"), transcriptionModelOptions(m_settings), m_catalog, m_settings,
                        std::move(signedIn), section);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Transcribe with"), section));
    row->addWidget(picker, 1);
    rows->addLayout(row);
    QLabel* footer = SettingsForm::addFooter(rows, QString());
    // The footer starts empty and gets its text from here, now and after each change of model.
    m_values.bind(footer, &TranscriptionSettingsValues::modelFooter, [footer](const QString& text) { footer->setText(text); });
    return section;
}

QGroupBox* TranscriptionSettingsView::addAutomatic()
{
    QGroupBox* section = addSection(tr("Automatic transcription"));
    QVBoxLayout* rows = SettingsForm::rows(section);
    QCheckBox* automatic = SettingsForm::addSwitch(rows, tr("Transcribe recordings automatically"));
    m_values.bind(automatic, &TranscriptionSettingsValues::autoTranscribe, [automatic](bool on) { automatic->setChecked(on); });
    // Connected to clicked, not toggled: setChecked in the binding above emits toggled but not
    // clicked, so showing a stored value never stores it again.
    connect(automatic, &QCheckBox::clicked, this, [this](bool on) { m_settings.setAutoTranscribe(on); });

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Start after"), section));
    row->addStretch();
    m_delay = new QComboBox(section);
    m_delay->setAccessibleName(tr("Start after"));
    row->addWidget(m_delay);
    rows->addLayout(row);
    bindDelays();
    QLabel* footer = SettingsForm::addFooter(rows, QString());
    m_values.bind(footer, &TranscriptionSettingsValues::delayFooter, [footer](const QString& text) { footer->setText(text); });
    return section;
}

// The list and its selection are rebuilt together, because the choices themselves depend on the
// stored delay: one that isn't among the usual lengths is added to them.
void TranscriptionSettingsView::bindDelays()
{
    const auto fill = [this] {
        // Clearing and refilling moves the current index several times; the blocker keeps those
        // passing states from the combo box's listeners.
        const QSignalBlocker blocker(m_delay);
        const TranscriptionSettingsValues& values = m_values.values();
        m_delay->clear();
        // Each item carries its seconds as data, which the activated handler reads back. The text
        // is localized and couldn't be parsed.
        for (const qint64 seconds : values.delayChoices)
            m_delay->addItem(TranscriptionSettingsValues::describeDelay(seconds), seconds);
        // A delay missing from the choices gives -1, which leaves nothing selected.
        m_delay->setCurrentIndex(static_cast<int>(values.delayChoices.indexOf(values.delay)));
    };
    // Both fields need the refill: moving from one usual length to another changes the delay but
    // may leave the choices equal.
    m_values.bind(m_delay, &TranscriptionSettingsValues::delayChoices, [fill](const QList<qint64>&) { fill(); });
    m_values.bind(m_delay, &TranscriptionSettingsValues::delay, [fill](qint64) { fill(); });
    m_values.bind(m_delay, &TranscriptionSettingsValues::autoTranscribe, [this](bool on) { m_delay->setEnabled(on); });
    // Emitted only when the user picks an item, so a refill doesn't write to the settings.
    connect(m_delay, &QComboBox::activated, this,
            [this](int index) { m_settings.setTranscriptionDelay(m_delay->itemData(index).toLongLong()); });
}

QGroupBox* TranscriptionSettingsView::addWarning()
{
    m_warning = addSection(QString());
    QLabel* detail = SettingsForm::caption(QString(), m_warning);
    QLabel* symbol = Symbol::label(QStringLiteral("exclamationmark.triangle.fill"), SystemColors::yellow(), kSymbolSize);
    SettingsForm::rows(m_warning)->addWidget(labelledRow(tr("Failed a recent check"), detail, symbol, m_warning));
    // Text and visibility change in one step: without a warning the text is emptied and the whole
    // group hidden, leaving no blank row.
    m_values.bind(m_warning, &TranscriptionSettingsValues::warning, [this, detail](const std::optional<QString>& text) {
        detail->setText(text.value_or(QString()));
        m_warning->setVisible(text.has_value());
    });
    return m_warning;
}

QGroupBox* TranscriptionSettingsView::addRefusal()
{
    m_refusal = addSection(QString());
    QLabel* detail = SettingsForm::caption(QString(), m_refusal);
    m_askAgain = new QPushButton(tr("Ask Again"), m_refusal);
    connect(m_askAgain, &QPushButton::clicked, this, &TranscriptionSettingsView::askAgain);
    SettingsForm::rows(m_refusal)->addWidget(labelledRow(tr("Turned off after a refusal"), detail, m_askAgain, m_refusal));
    // Works like the warning's binding; hiding the group takes the Ask Again button with it.
    m_values.bind(m_refusal, &TranscriptionSettingsValues::refusal, [this, detail](const std::optional<QString>& text) {
        detail->setText(text.value_or(QString()));
        m_refusal->setVisible(text.has_value());
    });
    return m_refusal;
}

void TranscriptionSettingsView::askAgain()
{
    // A copy, taken before forgetting: the entry must name the options refused until now, even if
    // the values are worked out again meanwhile.
    const TranscriptionSettingsValues values = m_values.values();
    m_refusals.forget(values.modelID);
    m_log(ActivityEntry::Level::info, TranscriptionSettingsValues::askAgainMessage(values.modelName, values.refused),
          TranscriptionSettingsValues::askAgainDetails());
    // Section 5 goes at once, not a turn of the event loop later.
    m_values.update();
}

} // namespace pm
