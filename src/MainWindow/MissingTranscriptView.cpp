/*
 * Lays out a symbol, a title, a description and, at times, a row of actions, and keeps the last
 * two in step with the recording's transcription state, the settings and the model picked here.
 * Signals from all three lead to update(), which reads the state afresh instead of being handed
 * it, rewords the description and adds or takes away the row. The row's picker and the description
 * share m_choice, so picking a model also renames it in the invitation. The button only passes the
 * request on to the transcribe service; its progress comes back through the states.
 */
#include "MainWindow/MissingTranscriptView.h"

#include "App/AppSettings.h"
#include "MainWindow/TranscriptionStates.h"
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
    // The text holds a model's display name, so plain text keeps characters such as "<" from being
    // read as markup.
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_description);
    // Must exist before the first update() below, which asks it for its widget through actions().
    m_actions = std::make_unique<ContentSlot>(layout);
    layout->addStretch(1);
    setAccessibleName(title->text());
    connect(&m_transcriptions, &TranscriptionStates::statesChanged, this, &MissingTranscriptView::update);
    connect(m_services.settings, &AppSettings::changed, this, &MissingTranscriptView::update);
    connect(&m_choice, &TranscriptionModelChoice::modelChanged, this, &MissingTranscriptView::update);
    // The signals tell only of later changes, so the first description and row are made here.
    update();
}

// Defined here, where ContentSlot is a complete type: the header only declares it, and the
// unique_ptr has to delete it.
MissingTranscriptView::~MissingTranscriptView() = default;

QWidget* MissingTranscriptView::actions() const
{
    return m_actions->widget();
}

std::optional<AppModel::TranscriptionState> MissingTranscriptView::state() const
{
    return m_transcriptions.state(m_recording.url);
}

QString MissingTranscriptView::description() const
{
    // Without a state, or with one that ended other than by failing, the text falls through to the
    // invitation.
    const std::optional<AppModel::TranscriptionState> current = state();
    using Kind = AppModel::TranscriptionState::Kind;
    if (current && current->kind == Kind::failed)
        return tr("The last transcription failed. You can try again.");
    if (current && !current->hasEnded())
        return tr("The transcript appears here once it's ready.");
    return invitation();
}

QString MissingTranscriptView::invitation() const
{
    const QString name = m_services.panel.catalog->displayName(chosenModel(), Capability::transcription);
    if (bySpeaker())
        //: %1 = the model's display name
        return tr("Transcribe this recording with %1 to read what was said, speaker by speaker.").arg(name);
    //: %1 = the model's display name
    return tr("Transcribe this recording with %1 to read what was said.").arg(name);
}

ModelChoice MissingTranscriptView::chosenModel() const
{
    // A change of the model in the settings shows here only while m_choice holds none of its own.
    return m_choice.model().value_or(m_services.settings->transcriptionModel());
}

bool MissingTranscriptView::bySpeaker() const
{
    // Empty abilities count as able: with diarization on and nothing known of the model, the
    // answer is true.
    const std::optional<SpeechAbilities> abilities =
        SpeechAbilities::of(chosenModel(), m_services.panel.catalog->speechTable(), SpeechOptionRefusals::standard());
    const AppSettings& settings = *m_services.settings;
    if (settings.diarization() && (!abilities || abilities->speakers != false))
        return true;
    // The user's own voice depends on timestamps, not on telling speakers apart, so a model ruled
    // out above can still pass here.
    return settings.aloneAtMicrophone()
        && (!abilities || abilities->timestamps != SpeechModel::Timestamps::none);
}

// Hides QWidget::update(): a call or connection by this name refreshes the contents and doesn't
// merely ask for a repaint.
void MissingTranscriptView::update()
{
    const std::optional<AppModel::TranscriptionState> current = state();
    if (m_followed != current) {
        m_followed = current;
        m_choice.follow(current);
    }
    m_description->setText(description());
    const bool offers = !current || current->hasEnded();
    // The slot is touched only when the offer and the row disagree. A change of model made in the
    // picker comes back here as a signal, and the picker in use must outlast it.
    if (offers != (actions() != nullptr))
        m_actions->set(offers ? makeActions() : nullptr);
}

QWidget* MissingTranscriptView::modelPicker(TranscriptionModelChoice& choice, const RecordingDetailServices& services,
                                            QWidget* parent)
{
    auto* place = new QWidget(parent);
    // The layout works on a widget of its own, so a caller can place the picker as a single widget
    // in any layout.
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
    layout->addStretch(1);
    layout->addWidget(modelPicker(m_choice, m_services, row));
    auto* transcribe = new QPushButton(tr("Transcribe"), row);
    transcribe->setDefault(true);
    transcribe->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(transcribe, &QPushButton::clicked, this, [this] {
        // Without a service a click does nothing. The model goes out as m_choice holds it, perhaps
        // empty, and not as chosenModel(), so the receiver can tell a pick from the settings'
        // default.
        if (m_services.transcribe)
            m_services.transcribe(m_recording.url, m_choice.model());
    });
    layout->addWidget(transcribe);
    layout->addStretch(1);
    return row;
}

} // namespace pm
