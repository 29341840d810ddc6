/*
 * Builds one speaker's row and ties its tick to the model. The constructor takes the texts from
 * the first Values and fixes them; only the tick is bound, so it alone follows the model's changed
 * signal later. Clicks go the other way, to setKept() and togglePlayback(), and the new state of
 * the tick returns through the view model.
 */
#include "MainWindow/EditedCopies/TranscriptEditSpeakerRow.h"

#include "SpeakerNaming/SpeakerNamingPlayButton.h"
#include "SpeakerNaming/SpeakerNamingTexts.h"
#include "Transcription/SpeakerSamples.h"
#include "UI/CaptionText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr qsizetype kSpeakerExcerptLimit = 100;
constexpr int kSpeakerExcerptLines = 2;

QLabel* speakerRowNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    CaptionText::style(label);
    return label;
}

} // namespace

// The row keeps its own copy of the speaker but only a reference to the model, which must outlive
// it. m_viewModel is declared last, so the model and speaker its function reads are already set.
TranscriptEditSpeakerRow::TranscriptEditSpeakerRow(TranscriptEditModel& model, TranscriptEditModel::Speaker speaker,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_speaker(std::move(speaker))
    , m_viewModel([this] {
        // Samples need both times in the transcript, to know where they lie, and a known length of
        // the recording.
        return values(m_speaker, m_model.speakers().size(), m_model.keeps(m_speaker.label),
                      m_model.isTimed() && m_model.audioDuration());
    })
{
    // Label, statistics, excerpt and playability are read once, for the life of the row.
    const Values& shown = this->shown();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);
    m_keep = new QCheckBox(this);
    m_keep->setAccessibleName(shown.keepName);
    layout->addWidget(m_keep, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* label = new QLabel(shown.label, this);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    column->addWidget(label);
    column->addWidget(speakerRowNote(shown.stats, this));
    if (shown.excerpt) {
        QLabel* excerpt = speakerRowNote(*shown.excerpt, this);
        QFont italic = excerpt->font();
        italic.setItalic(true);
        excerpt->setFont(italic);
        excerpt->setWordWrap(true);
        // Word wrap alone would let a long excerpt grow the row. With a line spacing of 15, the
        // label stops at 30 pixels and the rest is cut off.
        excerpt->setMaximumHeight(excerpt->fontMetrics().lineSpacing() * kSpeakerExcerptLines);
        column->addWidget(excerpt);
    }
    layout->addLayout(column, 1);
    // Otherwise m_play stays null, and playButton() returns that.
    if (shown.playable) {
        m_play = new SpeakerNamingPlayButton(m_model.player(), m_speaker.label, this);
        m_play->setSample(m_speaker.sample);
        layout->addWidget(m_play, 0, Qt::AlignTop);
        connect(m_play, &QAbstractButton::clicked, this, [this] { m_model.togglePlayback(m_speaker); });
    }
    m_viewModel.follow(&m_model, &TranscriptEditModel::changed);
    m_viewModel.bind(m_keep, &Values::kept, [this](bool kept) { m_keep->setChecked(kept); });
    // Only the user's clicks write: setting the tick from the model must not write back.
    connect(m_keep, &QCheckBox::clicked, this, [this](bool keep) { m_model.setKept(keep, m_speaker); });
}

// Depends on its arguments alone, so what a row shows can be worked out without a widget or a
// model.
TranscriptEditSpeakerRow::Values TranscriptEditSpeakerRow::values(const TranscriptEditModel::Speaker& speaker,
                                                                  qsizetype speakers, bool kept, bool playable)
{
    Values values;
    values.label = speaker.label;
    //: %1 = the speaker's label
    values.keepName = tr("Keep the lines of %1").arg(speaker.label);
    values.stats = SpeakerNamingTexts::stats(speaker.stats, speakers);
    // A speaker without a sample gets no excerpt instead of an empty pair of quotes, and the
    // constructor then leaves that label out.
    if (speaker.sample)
        values.excerpt = u'“' + SpeakerSamples::excerpt(speaker.sample->text, kSpeakerExcerptLimit) + u'”';
    values.playable = playable;
    values.kept = kept;
    return values;
}

} // namespace pm
