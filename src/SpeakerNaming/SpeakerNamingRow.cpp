#include "SpeakerNaming/SpeakerNamingRow.h"

#include "SpeakerNaming/SpeakerNamingPlayButton.h"
#include "SpeakerNaming/SpeakerNamingTexts.h"
#include "UI/CaptionText.h"
#include "UI/Symbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kRowMargin = 12;
constexpr double kRowCorner = 10;
constexpr int kNameFieldWidth = 180;
constexpr int kSmallSymbol = 12;
constexpr int kMenuSymbol = 16;

QLabel* rowLabel(const QString& text, QWidget* parent, bool small = true)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    if (small)
        CaptionText::style(label);
    return label;
}

} // namespace

SpeakerNamingRow::SpeakerNamingRow(SpeakerNamingModel& model, SpeakerNamingModel::Speaker speaker, QWidget* parent)
    : QFrame(parent), m_model(model), m_speaker(std::move(speaker))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kRowMargin, kRowMargin, kRowMargin, kRowMargin);
    layout->setSpacing(12);
    if (m_model.canPlaySamples()) {
        m_playButton = new SpeakerNamingPlayButton(m_model.player(), m_speaker.label, this);
        connect(m_playButton, &QAbstractButton::clicked, this, &SpeakerNamingRow::playOrStop);
        layout->addWidget(m_playButton, 0, Qt::AlignTop);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(makeHeading(), 1, Qt::AlignTop);
    top->addWidget(makeNameColumn(), 0, Qt::AlignTop | Qt::AlignRight);
    column->addLayout(top);
    column->addWidget(makeSampleDetails());
    layout->addLayout(column, 1);
    refresh();
}

QWidget* SpeakerNamingRow::makeHeading()
{
    auto* heading = new QWidget(this);
    auto* layout = new QVBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(m_speaker.label, heading);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setToolTip(m_speaker.label);
    layout->addWidget(label);
    m_stats = rowLabel(SpeakerNamingTexts::stats(m_speaker.stats, m_model.speakers().size()), heading);
    m_stats->setToolTip(SpeakerNamingTexts::statsHelp(m_model));
    layout->addWidget(m_stats);
    return heading;
}

QWidget* SpeakerNamingRow::makeNameColumn()
{
    auto* names = new QWidget(this);
    auto* layout = new QVBoxLayout(names);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    m_nameField = new QLineEdit(names);
    m_nameField->setFixedWidth(kNameFieldWidth);
    m_nameField->setPlaceholderText(m_speaker.label);
    //: %1 = the speaker's label
    m_nameField->setAccessibleName(tr("Name of %1").arg(m_speaker.label));
    connect(m_nameField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setName(m_speaker.label, text); });
    line->addWidget(m_nameField);
    if (!m_model.attendeeNames().isEmpty() || !m_model.recentNames().isEmpty()) {
        makeSuggestions();
        line->addWidget(m_suggestions);
    }
    layout->addLayout(line);
    m_sameNameLine = new QWidget(names);
    auto* sameLayout = new QHBoxLayout(m_sameNameLine);
    sameLayout->setContentsMargins(0, 0, 0, 0);
    sameLayout->setSpacing(4);
    sameLayout->addStretch(1);
    sameLayout->addWidget(Symbol::label("link"_symbol, palette().color(QPalette::PlaceholderText), kSmallSymbol, m_sameNameLine));
    m_sameName = rowLabel(QString(), m_sameNameLine);
    sameLayout->addWidget(m_sameName);
    layout->addWidget(m_sameNameLine);
    return names;
}

void SpeakerNamingRow::makeSuggestions()
{
    m_suggestions = new QToolButton(this);
    m_suggestions->setAutoRaise(true);
    m_suggestions->setPopupMode(QToolButton::InstantPopup);
    m_suggestions->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_suggestions->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(m_suggestions);
    const QColor color = palette().color(QPalette::WindowText);
    const bool attendees = !m_model.attendeeNames().isEmpty();
    if (attendees) {
        m_suggestions->setIcon(QIcon(Symbol::pixmap("person.2"_symbol, color, kMenuSymbol, devicePixelRatioF())));
        m_suggestions->setToolTip(tr("The event's attendees, then names used recently"));
        m_suggestions->setAccessibleName(tr("Suggested Names"));
        menu->setTitle(tr("Suggested Names"));
    } else {
        m_suggestions->setIcon(
            QIcon(Symbol::pixmap("clock.arrow.circlepath"_symbol, color, kMenuSymbol, devicePixelRatioF())));
        m_suggestions->setToolTip(tr("Names used recently"));
        m_suggestions->setAccessibleName(tr("Recent Names"));
        menu->setTitle(tr("Recent Names"));
    }
    // Filled when first opened: a transcript may list a great many attendees, and rows come and go.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, attendees] {
        if (!menu->isEmpty())
            return;
        const auto addNames = [this, menu](const QStringList& names) {
            for (const QString& name : names) {
                // Shown verbatim: an "&" would otherwise mark a shortcut.
                QAction* action = menu->addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
                connect(action, &QAction::triggered, this, [this, name] { m_model.setName(m_speaker.label, name); });
            }
        };
        if (attendees) {
            menu->addSection(tr("Attendees"));
            addNames(m_model.attendeeNames());
            if (!m_model.recentNames().isEmpty()) {
                menu->addSection(tr("Recent Names"));
                addNames(m_model.recentNames());
            }
        } else {
            addNames(m_model.recentNames());
        }
    });
    m_suggestions->setMenu(menu);
}

QWidget* SpeakerNamingRow::makeSampleDetails()
{
    auto* details = new QWidget(this);
    auto* layout = new QVBoxLayout(details);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_noSample = rowLabel(tr("No sample: none of this speaker's lines has words within the recording."), details);
    m_noSample->setWordWrap(true);
    layout->addWidget(m_noSample);
    m_sampleText = rowLabel(QString(), details, false);
    QFont italic = m_sampleText->font();
    italic.setItalic(true);
    m_sampleText->setFont(italic);
    m_sampleText->setWordWrap(true);
    layout->addWidget(m_sampleText);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    m_caption = rowLabel(QString(), details);
    line->addWidget(m_caption);
    m_nextSample = new QPushButton(tr("Next Sample"), details);
    m_nextSample->setFlat(true);
    m_nextSample->setCursor(Qt::PointingHandCursor);
    m_nextSample->setFont(m_caption->font());
    m_nextSample->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; padding: 0; }"));
    connect(m_nextSample, &QPushButton::clicked, this, [this] { m_model.showNextSample(m_speaker); });
    line->addWidget(m_nextSample);
    line->addStretch(1);
    layout->addLayout(line);
    return details;
}

void SpeakerNamingRow::refresh()
{
    const QString typed = m_model.names().value(m_speaker.label);
    if (m_nameField->text() != typed)
        m_nameField->setText(typed);
    const QString same = SpeakerNamingTexts::sameName(m_model, m_speaker);
    m_sameName->setText(same);
    m_sameNameLine->setVisible(!same.isEmpty());

    const std::optional<SpeakerSample> sample = m_model.currentSample(m_speaker);
    if (m_playButton)
        m_playButton->setSample(sample);
    m_noSample->setVisible(!sample);
    m_sampleText->setVisible(sample.has_value());
    m_caption->setVisible(sample.has_value());
    m_nextSample->setVisible(sample && m_speaker.samples.size() >= 2);
    if (sample) {
        m_sampleText->setText(SpeakerNamingTexts::quoted(*sample));
        m_caption->setText(SpeakerNamingTexts::caption(m_model, m_speaker, *sample));
    }
}

void SpeakerNamingRow::playOrStop()
{
    const std::optional<SpeakerSample> sample = m_model.currentSample(m_speaker);
    if (!sample)
        return;
    const std::optional<ClipPlayer::Clip>& clip = m_model.player().clip();
    if (clip && clip->id == sample->segmentIndex)
        m_model.player().stop();
    else
        m_model.play(*sample);
}

void SpeakerNamingRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.08f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRowCorner, kRowCorner);
}

} // namespace pm
