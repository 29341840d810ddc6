/*
 * Shows one recording's playback controls and keeps them in step with a shared player. A click, a
 * slider move or a source choice calls the player and leaves the widgets' values alone; the
 * player's signals then make the view model compute Values afresh, and the bindings write them
 * into the widgets. The player's position and length are used just while its loaded file is this
 * recording's chosen source; otherwise the bar shows zero and the length the library lists. The
 * m_applying flag breaks the loop in which a slider written from the player would seek it again.
 */
#include "MainWindow/RecordingPage/PlayerBar.h"

#include "MainWindow/State/InlinePlayer.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/ContentSlot.h"
#include "UI/StatusLabel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pm {

namespace {

constexpr int kBarSpacing = 8;
constexpr int kBarRowSpacing = 10;
constexpr int kPlayWidth = 14;
constexpr double kMillisecondsPerSecond = 1000;

// Digits of a fixed-width font take equal room, so the row doesn't shift as the time counts up.
// The system's fixed font brings a size of its own, hence the parent's size is put in its place.
QLabel* barTimeLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(parent->font().pointSizeF());
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Rounds to the nearest millisecond and keeps the result within QSlider's int: 2.5 s gives 2500, a
// negative time gives 0, and 3,000,000 s, which would be 3,000,000,000 ms, stops at 2,147,483,647.
int sliderMilliseconds(double seconds)
{
    return int(std::clamp(std::llround(seconds * kMillisecondsPerSecond), 0LL, qint64(INT32_MAX)));
}

} // namespace

PlayerBar::PlayerBar(RecordingLibrary::Item recording, InlinePlayer& player, QWidget* parent)
    : QWidget(parent)
    , m_recording(std::move(recording))
    , m_player(player)
    , m_viewModel([this] { return values(m_recording, m_player); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kBarSpacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(kBarRowSpacing);
    m_play = new QToolButton(this);
    m_play->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_play->setAutoRaise(true);
    m_play->setIconSize(QSize(kPlayWidth, kPlayWidth));
    connect(m_play, &QToolButton::clicked, this, [this] { m_player.togglePlayback(m_player.source(m_recording)); });
    row->addWidget(m_play);
    m_elapsed = barTimeLabel(this);
    row->addWidget(m_elapsed);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setAccessibleName(tr("Position"));
    // Every change seeks at once: there is no separate end of a drag.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_applying)
            m_player.seek(value / kMillisecondsPerSecond, m_player.source(m_recording));
    });
    row->addWidget(m_slider, 1);
    m_total = barTimeLabel(this);
    row->addWidget(m_total);
    layout->addLayout(row);
    if (!m_recording.tracks.isEmpty())
        layout->addWidget(makeSourcePicker(), 0, Qt::AlignLeft);
    m_error = std::make_unique<ContentSlot>(layout);
    // These are the player's changes that values() depends on. If it comes to read something else
    // of the player, that signal has to join the list, or the bar keeps showing the old value.
    for (auto changed : {&InlinePlayer::urlChanged, &InlinePlayer::isPlayingChanged, &InlinePlayer::currentTimeChanged,
                         &InlinePlayer::durationChanged, &InlinePlayer::errorMessageChanged})
        m_viewModel.follow(&m_player, changed);
    m_viewModel.bind(m_play, &Values::play, [this](const Play& play) {
        m_play->setText(play.title);
        m_play->setAccessibleName(play.title);
        m_play->setIcon(SymbolIcons::icon(play.symbol));
        m_play->setToolTip(play.help);
    });
    m_viewModel.bind(m_elapsed, &Values::elapsed, [this](const QString& text) { m_elapsed->setText(text); });
    m_viewModel.bind(m_total, &Values::total, [this](const QString& text) { m_total->setText(text); });
    m_viewModel.bind(m_slider, &Values::slider, [this](const Slider& slider) {
        m_applying = true;
        // The range goes first because QSlider clamps a value to its present range: with an old
        // maximum of 1000, a position of 5000 would stop at 1000. Setting the range can itself
        // move the value and emit valueChanged, so the flag covers both calls.
        m_slider->setRange(0, slider.maximum);
        m_slider->setValue(slider.value);
        m_applying = false;
    });
    if (m_sources) {
        m_viewModel.bind(m_sources, &Values::source, [this](const QString& source) {
            // In an exclusive group, checking the match unchecks the rest, while Qt ignores a
            // direct uncheck of the checked button. setChecked doesn't emit buttonClicked, so this
            // can't switch the player's file.
            for (QAbstractButton* button : m_sources->buttons())
                button->setChecked(button->property("source").toString() == source);
        });
    }
    m_viewModel.bind(this, &Values::error, [this](const std::optional<QString>& error) { showError(error); });
}

// Defined here because the header only forward-declares ContentSlot, and unique_ptr needs the
// complete type to delete it.
PlayerBar::~PlayerBar() = default;

QString PlayerBar::title(RecordedTrack::Kind kind)
{
    switch (kind) {
    case RecordedTrack::Kind::systemAudio:
        return tr("System Audio");
    case RecordedTrack::Kind::microphone:
        // Leaves the switch for the return at the end, so each path gives a text.
        break;
    }
    return tr("Microphone");
}

PlayerBar::Values PlayerBar::values(const RecordingLibrary::Item& recording, const InlinePlayer& player)
{
    const QString source = player.source(recording);
    // The comparison is with the chosen source, so a different track of this same recording also
    // counts as not loaded.
    const bool loaded = player.url() == source;
    const double position = loaded ? player.currentTime() : 0;
    const double total = loaded ? player.duration() : recording.duration.value_or(0);
    const Play play = player.isPlaying(recording)
                          ? Play{tr("Pause"), "pause.fill"_symbol, tr("Pause (Space)")}
                          : Play{tr("Play"), "play.fill"_symbol, tr("Play (Space)")};
    // The slider's maximum is at least 1000 ms, so it has a range even when the length is unknown:
    // the total is then 0 and the slider runs from 0 to 1000. A length of 90 s gives 90000.
    return {play,
            RecordingLibrary::formatDuration(position),
            RecordingLibrary::formatDuration(total),
            {sliderMilliseconds(std::max(1.0, total)), sliderMilliseconds(position)},
            source,
            player.errorMessage()};
}

QWidget* PlayerBar::errorLine() const
{
    return m_error->widget();
}

QWidget* PlayerBar::makeSourcePicker()
{
    auto* picker = new QWidget(this);
    picker->setToolTip(tr("The call as mixed, or one of its tracks saved separately"));
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* label = new QLabel(tr("Listen to"), picker);
    row->addWidget(label);
    row->addSpacing(kBarSpacing);
    m_sources = new QButtonGroup(picker);
    m_sources->setExclusive(true);
    const auto add = [&](const QString& title, const QString& url) {
        auto* button = new QToolButton(picker);
        button->setText(title);
        button->setCheckable(true);
        // Ties the button to its file: the click handler reads it to switch, and the source
        // binding reads it to find the button to check.
        button->setProperty("source", url);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_sources->addButton(button);
        row->addWidget(button);
    };
    add(tr("Mix"), m_recording.url);
    for (const RecordingLibrary::Track& track : m_recording.tracks)
        add(title(track.kind), track.url);
    label->setBuddy(m_sources->buttons().first());
    connect(m_sources, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        const QString url = button->property("source").toString();
        // A click on the button already checked arrives here too, and must not switch to the file
        // in use.
        if (url != m_player.source(m_recording))
            m_player.switchTo(url);
    });
    return picker;
}

void PlayerBar::showError(const std::optional<QString>& error)
{
    if (!error) {
        m_error->set(nullptr);
        return;
    }
    StatusLabel* line = StatusLabel::failure(*error, this);
    QFont caption = line->font();
    // Two points smaller than the line's own font, such as 11 for 13, but at least 1, since Qt
    // refuses a size of zero or less.
    caption.setPointSizeF(std::max(1.0, caption.pointSizeF() - 2));
    line->setFont(caption);
    line->setWrapping(true);
    m_error->set(line);
}

} // namespace pm
