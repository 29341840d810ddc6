/*
 * Fills the transcript's place while there is none: a symbol, a title, a description and, when a
 * transcription can be started, a model picker with a button. `values()` works out the description
 * and the offer from the state, the chosen model and the settings, and the bindings carry them to
 * the widgets. The chosen model lives in `m_choice`, which follows this recording's state and also
 * receives the user's pick. A click hands the recording and that choice to the commands.
 */
#include "MainWindow/Transcript/MissingTranscriptView.h"

#include "App/AppSettings.h"
#include "App/RecordingCommands.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolName.h"
#include "Transcription/SpeechAbilities.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "UI/ContentSlot.h"
#include "UI/Symbol.h"
#include "UI/TranscriptionModelPicker.h"
#include "UI/UpToIdealWidth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kMissingSymbolSize = 44;
constexpr int kMissingSpacing = 8;
constexpr qreal kMissingTitleScale = 1.3;

} // namespace

MissingTranscriptView::MissingTranscriptView(RecordingLibrary::Item recording, TranscriptionStates& transcriptions,
                                             RecordingDetailServices services, QWidget* parent)
    : QWidget(parent)
    , m_recording(std::move(recording))
    , m_transcriptions(transcriptions)
    , m_services(std::move(services))
    , m_values([this] {
        // The settings and the catalog are dereferenced here, so both must be set in the services;
        // only the commands may be null.
        return values(state(), m_choice.model(), *m_services.settings, *m_services.panel.catalog,
                      SpeechOptionRefusals::standard());
    })
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kMissingSpacing);
    layout->addStretch(1);
    layout->addWidget(Symbol::label("text.alignleft"_symbol, palette().color(QPalette::PlaceholderText), kMissingSymbolSize, this),
                      0, Qt::AlignHCenter);
    auto* title = new QLabel(tr("No Transcript"), this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * kMissingTitleScale);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    m_description = new QLabel(this);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_description);
    m_actions = std::make_unique<ContentSlot>(layout);
    layout->addStretch(1);
    setAccessibleName(title->text());
    // Runs before the values are computed below, since the description names the chosen model.
    followState();
    // Connected ahead of the view model's own link to the same signal, so the choice moves before
    // the values are read. With `m_choice` as the context, the connection ends when the choice is
    // destroyed, before the base widget is.
    connect(&m_transcriptions, &TranscriptionStates::statesChanged, &m_choice, [this] { followState(); });
    m_values.follow(&m_transcriptions, &TranscriptionStates::statesChanged);
    m_values.follow(m_services.settings, &AppSettings::changed);
    m_values.follow(&m_choice, &TranscriptionModelChoice::modelChanged);
    m_values.update();
    m_values.bind(m_description, &Values::description, [this](const QString& text) { m_description->setText(text); });
    // The row is built anew whenever the offer comes back and dropped when it goes; the picked
    // model survives in `m_choice`.
    m_values.bind(this, &Values::offersTranscribing,
                  [this](bool offers) { m_actions->set(offers ? makeActions() : nullptr); });
}

// Defined here because destroying the `unique_ptr` needs the complete `ContentSlot` type.
MissingTranscriptView::~MissingTranscriptView() = default;

QWidget* MissingTranscriptView::actions() const
{
    return m_actions->widget();
}

std::optional<AppModel::TranscriptionState> MissingTranscriptView::state() const
{
    return m_transcriptions.state(m_recording.url);
}

void MissingTranscriptView::followState()
{
    // Only a change of the state moves the choice: the user's own pick stays while other
    // recordings' states change.
    const std::optional<AppModel::TranscriptionState> current = state();
    if (m_followed != current) {
        m_followed = current;
        m_choice.follow(current);
    }
}

MissingTranscriptView::Values MissingTranscriptView::values(const std::optional<AppModel::TranscriptionState>& state,
                                                            const std::optional<ModelChoice>& chosen,
                                                            const AppSettings& settings, const ModelCatalog& catalog,
                                                            const SpeechOptionRefusals& refusals)
{
    Values values;
    // A recording with no state at all can be transcribed, as can one whose last run is over.
    values.offersTranscribing = !state || state->hasEnded();
    // A failure has its own text whichever model is chosen, so it returns before the model is
    // looked up.
    if (state && state->kind == AppModel::TranscriptionState::Kind::failed) {
        values.description = tr("The last transcription failed. You can try again.");
        return values;
    }
    if (!values.offersTranscribing) {
        values.description = tr("The transcript appears here once it's ready.");
        return values;
    }
    // Without a pick the model from the settings is named.
    const ModelChoice model = chosen.value_or(settings.transcriptionModel());
    const QString name = catalog.displayName(model, Capability::transcription);
    const std::optional<SpeechAbilities> abilities = SpeechAbilities::of(model, catalog.speechTable(), refusals);
    // Either of two settings can promise speakers. Diarization counts unless the model's
    // `speakers` equals false, and being alone at the microphone counts unless its timestamps are
    // `none`; unknown abilities rule out neither. With diarization on, `speakers` false and the
    // other setting off, the plain sentence is used; turning the other setting on brings back
    // "speaker by speaker" if the model gives timestamps.
    const bool bySpeaker = (settings.diarization() && (!abilities || abilities->speakers != false))
        || (settings.aloneAtMicrophone() && (!abilities || abilities->timestamps != SpeechModel::Timestamps::none));
    if (bySpeaker)
        //: %1 = the model's display name
        values.description = tr("Transcribe this recording with %1 to read what was said, speaker by speaker.").arg(name);
    else
        //: %1 = the model's display name
        values.description = tr("Transcribe this recording with %1 to read what was said.").arg(name);
    return values;
}

QWidget* MissingTranscriptView::modelPicker(TranscriptionModelChoice& choice, const RecordingDetailServices& services,
                                            QWidget* parent)
{
    // The width-limiting layout needs a widget to sit on. The picker is a child of that widget
    // too, so the caller handles the whole as one.
    auto* place = new QWidget(parent);
    auto* ideal = new UpToIdealWidth(place);
    ideal->addWidget(new TranscriptionModelPicker(choice, *services.settings, {}, *services.panel.catalog,
                                                  services.panel.signedIn, place));
    return place;
}

QWidget* MissingTranscriptView::makeActions()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // This stretch and the equal one at the end keep the picker and the button centred.
    layout->addStretch(1);
    layout->addWidget(modelPicker(m_choice, m_services, row));
    auto* transcribe = new QPushButton(tr("Transcribe"), row);
    transcribe->setDefault(true);
    // Keeps the button at its natural size however wide the row gets.
    transcribe->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(transcribe, &QPushButton::clicked, this, [this] {
        // Without commands the click does nothing. The choice is read at the click, so a model
        // picked after the row was built counts.
        if (m_services.commands)
            m_services.commands->transcribe(m_recording.url, m_choice.model());
    });
    layout->addWidget(transcribe);
    layout->addStretch(1);
    return row;
}

} // namespace pm
