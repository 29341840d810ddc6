/*
 * Shows one speaker by turning the model's state into a plain Values and letting m_values carry
 * its fields into the widgets bound to them. Input goes the other way, through the model: typing
 * or picking a name calls setName(), Next Sample calls showNextSample(), and the play button
 * starts or stops the model's player. The handlers don't touch the widgets themselves; these
 * follow when the model's changed() leads to new values. The constructor builds the widgets and
 * their bindings once, by way of the make functions.
 */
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

// Labels, names and transcript words are free text, so they are shown as plain text. Pass `small`
// as false to keep the normal font size, as the sample's quote does.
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

// Reads the model and the speaker without changing either, so it can be run again after any
// change. Anything the row is to show afresh later has to be part of the result.
SpeakerNamingRow::Values SpeakerNamingRow::values(const SpeakerNamingModel& model,
                                                  const SpeakerNamingModel::Speaker& speaker)
{
    Values values;
    values.stats = SpeakerNamingTexts::stats(speaker.stats, model.speakers().size());
    values.statsHelp = SpeakerNamingTexts::statsHelp(model);
    //: %1 = the speaker's label
    values.nameLabel = tr("Name of %1").arg(speaker.label);
    // Attendees take precedence and bring the recent names along in the same menu; recent names
    // alone get another symbol and title. With both lists empty, suggestions stays unset and the
    // row gets no menu button.
    if (!model.attendeeNames().isEmpty()) {
        values.suggestions = Suggestions{true, "person.2"_symbol, tr("The event's attendees, then names used recently"),
                                         tr("Suggested Names")};
    } else if (!model.recentNames().isEmpty()) {
        values.suggestions =
            Suggestions{false, "clock.arrow.circlepath"_symbol, tr("Names used recently"), tr("Recent Names")};
    }
    // A label without an entry gives an empty string, and the field then shows its placeholder.
    values.name = model.names().value(speaker.label);
    values.sameName = SpeakerNamingTexts::sameName(model, speaker);
    values.sample = model.currentSample(speaker);
    if (values.sample) {
        values.quote = SpeakerNamingTexts::quoted(*values.sample);
        values.caption = SpeakerNamingTexts::caption(model, speaker, *values.sample);
        // With one sample there is nothing to move on to, as the sample after the last is the
        // first.
        values.nextSample = speaker.samples.size() >= 2;
    }
    return values;
}

// The speaker is taken by value, so samples the model works out later don't reach this row: pass a
// speaker that already has them, as speakerAt() returns it. The model is held for the row's signal
// handlers and values, and must outlive them.
SpeakerNamingRow::SpeakerNamingRow(SpeakerNamingModel& model, SpeakerNamingModel::Speaker speaker, QWidget* parent)
    : QFrame(parent)
    , m_model(model)
    , m_speaker(std::move(speaker))
    , m_values([this] { return values(m_model, m_speaker); })
{
    m_values.follow(&m_model, &SpeakerNamingModel::changed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kRowMargin, kRowMargin, kRowMargin, kRowMargin);
    layout->setSpacing(12);
    // Asked just once: a row built while samples can't be played gains no button later. The button
    // is made before makeSampleDetails() sets up the binding that hands it the samples.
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
    m_stats = rowLabel(QString(), heading);
    m_values.bind(m_stats, &Values::stats, [stats = m_stats](const QString& text) { stats->setText(text); });
    m_values.bind(m_stats, &Values::statsHelp, [stats = m_stats](const QString& help) { stats->setToolTip(help); });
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
    m_values.bind(m_nameField, &Values::nameLabel,
                  [field = m_nameField](const QString& label) { field->setAccessibleName(label); });
    m_values.bind(m_nameField, &Values::name, [field = m_nameField](const QString& typed) {
        // The user's own typing comes back as the same text: the cursor stays where it is.
        if (field->text() != typed)
            field->setText(typed);
    });
    // textEdited comes from the user's edits and not from setText(), so a name written into the
    // field by the binding above is not sent back to the model.
    connect(m_nameField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setName(m_speaker.label, text); });
    line->addWidget(m_nameField);
    // The names on offer come with the loaded transcript: the button is made once or never.
    if (const std::optional<Suggestions>& suggestions = shown().suggestions) {
        makeSuggestions(*suggestions);
        line->addWidget(m_suggestions);
    }
    layout->addLayout(line);
    auto* sameNameLine = new QWidget(names);
    auto* sameLayout = new QHBoxLayout(sameNameLine);
    sameLayout->setContentsMargins(0, 0, 0, 0);
    sameLayout->setSpacing(4);
    sameLayout->addStretch(1);
    sameLayout->addWidget(Symbol::label("link"_symbol, palette().color(QPalette::PlaceholderText), kSmallSymbol, sameNameLine));
    m_sameName = rowLabel(QString(), sameNameLine);
    sameLayout->addWidget(m_sameName);
    layout->addWidget(sameNameLine);
    // Hides the whole line and not just the label, or the link symbol would stand alone when no
    // other speaker shares the name.
    m_values.bind(m_sameName, &Values::sameName, [label = m_sameName, sameNameLine](const QString& same) {
        label->setText(same);
        sameNameLine->setVisible(!same.isEmpty());
    });
    return names;
}

void SpeakerNamingRow::makeSuggestions(const Suggestions& shown)
{
    m_suggestions = new QToolButton(this);
    m_suggestions->setAutoRaise(true);
    m_suggestions->setPopupMode(QToolButton::InstantPopup);
    m_suggestions->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The button shows its own symbol, so the small arrow Qt adds for a menu is suppressed.
    m_suggestions->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(m_suggestions);
    const QColor color = palette().color(QPalette::WindowText);
    m_suggestions->setIcon(QIcon(Symbol::pixmap(shown.symbol, color, kMenuSymbol, devicePixelRatioF())));
    m_suggestions->setToolTip(shown.help);
    m_suggestions->setAccessibleName(shown.title);
    menu->setTitle(shown.title);
    // Filled when first opened: a transcript may list a great many attendees, and rows come and go.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, attendees = shown.attendees] {
        // Later openings keep the entries of the first one; without this test each opening would
        // append the names again. The lists are read from the model at that first opening, while
        // `attendees` was copied when the menu was made.
        if (!menu->isEmpty())
            return;
        const auto addNames = [this, menu](const QStringList& names) {
            for (const QString& name : names) {
                // Shown verbatim: an "&" would otherwise mark a shortcut.
                QAction* action = menu->addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
                // Passes on the captured name and not the action's text, in which "R&D" has become
                // "R&&D".
                connect(action, &QAction::triggered, this, [this, name] { m_model.setName(m_speaker.label, name); });
            }
        };
        if (attendees) {
            menu->addSection(tr("Attendees"));
            addNames(m_model.attendeeNames());
            // Skipped when empty, so that no section heading stands without names under it.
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
    QLabel* noSample = rowLabel(tr("No sample: none of this speaker's lines has words within the recording."), details);
    noSample->setWordWrap(true);
    layout->addWidget(noSample);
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
    // Takes the caption's font so that both read as one line; the caption therefore has to be
    // created first.
    m_nextSample->setFont(m_caption->font());
    m_nextSample->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; padding: 0; }"));
    connect(m_nextSample, &QPushButton::clicked, this, [this] { m_model.showNextSample(m_speaker); });
    line->addWidget(m_nextSample);
    line->addStretch(1);
    layout->addLayout(line);

    // Switches between the two states of this area: the explanation without a sample, or the quote
    // and caption with one. The row may have no play button, hence the test before the sample is
    // passed on.
    m_values.bind(details, &Values::sample, [this, noSample](const std::optional<SpeakerSample>& sample) {
        if (m_playButton)
            m_playButton->setSample(sample);
        noSample->setVisible(!sample);
        m_sampleText->setVisible(sample.has_value());
        m_caption->setVisible(sample.has_value());
    });
    m_values.bind(m_sampleText, &Values::quote, [label = m_sampleText](const QString& text) { label->setText(text); });
    m_values.bind(m_caption, &Values::caption, [label = m_caption](const QString& text) { label->setText(text); });
    // Bound apart from the sample, since a speaker with a single sample shows its quote and
    // caption but not this button.
    m_values.bind(m_nextSample, &Values::nextSample, [button = m_nextSample](bool shown) { button->setVisible(shown); });
    return details;
}

// Asks the model for the current sample and decides by the same comparison as the button's
// isPlaying(). With segment 7 as the sample, a press while clip 7 plays stops it; a press while
// clip 3 plays, or none, asks the model to play segment 7. The button's look is not set here: it
// follows the player's clipChanged().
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
    // The pen is centred on the outline, so half its width is taken off each side: at a width of
    // 100 the outline runs from 0.5 to 99.5 and the 1-wide border fills 0 to 1 and 99 to 100,
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRowCorner, kRowCorner);
}

} // namespace pm
