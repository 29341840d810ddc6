/*
 * Builds one speaker's row from a copy of the speaker and passes clicks on to the model. Whether
 * the speaker is kept is the model's state: the box reports a toggle through setKept(), and
 * refresh() reads the state back. The row listens to no signal of the model, so its owner calls
 * refresh() after a change made elsewhere.
 */
#include "MainWindow/TranscriptEditSpeakerRow.h"

#include "SpeakerNaming/SpeakerNamingPlayButton.h"
#include "SpeakerNaming/SpeakerNamingTexts.h"
#include "Transcription/SpeakerSamples.h"
#include "UI/CaptionText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr qsizetype kSpeakerExcerptLimit = 100;
constexpr int kSpeakerExcerptLines = 2;

QLabel* speakerRowNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without this, QLabel would guess the format, and a text that looks like markup would be
    // rendered instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    CaptionText::style(label);
    return label;
}

} // namespace

TranscriptEditSpeakerRow::TranscriptEditSpeakerRow(TranscriptEditModel& model, TranscriptEditModel::Speaker speaker,
                                                   QWidget* parent)
    : QWidget(parent), m_model(model), m_speaker(std::move(speaker))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);
    m_keep = new QCheckBox(this);
    //: %1 = the speaker's label
    m_keep->setAccessibleName(tr("Keep the lines of %1").arg(m_speaker.label));
    layout->addWidget(m_keep, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* label = new QLabel(m_speaker.label, this);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    column->addWidget(label);
    const qsizetype speakers = m_model.speakers().size();
    column->addWidget(speakerRowNote(SpeakerNamingTexts::stats(m_speaker.stats, speakers), this));
    if (m_speaker.sample) {
        QLabel* excerpt = speakerRowNote(
            u'“' + SpeakerSamples::excerpt(m_speaker.sample->text, kSpeakerExcerptLimit) + u'”', this);
        QFont italic = excerpt->font();
        italic.setItalic(true);
        excerpt->setFont(italic);
        excerpt->setWordWrap(true);
        // Measured after the italic font is set, since the height depends on it: a line spacing of
        // 16 allows 32, and wrapped text beyond two lines is cut off.
        excerpt->setMaximumHeight(excerpt->fontMetrics().lineSpacing() * kSpeakerExcerptLines);
        column->addWidget(excerpt);
    }
    layout->addLayout(column, 1);
    if (m_model.isTimed() && m_model.audioDuration()) {
        m_play = new SpeakerNamingPlayButton(m_model.player(), m_speaker.label, this);
        // A speaker without a sample still gets the button, which is then handed the empty
        // optional.
        m_play->setSample(m_speaker.sample);
        layout->addWidget(m_play, 0, Qt::AlignTop);
        connect(m_play, &QAbstractButton::clicked, this, [this] { m_model.togglePlayback(m_speaker); });
    }
    connect(m_keep, &QCheckBox::toggled, this, [this](bool keep) { m_model.setKept(keep, m_speaker); });
    refresh();
}

void TranscriptEditSpeakerRow::refresh()
{
    // Only the user's own ticks should reach setKept(): unblocked, setChecked() would send the
    // model's state back to it as a change.
    const QSignalBlocker blocker(m_keep);
    m_keep->setChecked(m_model.keeps(m_speaker.label));
}

} // namespace pm
