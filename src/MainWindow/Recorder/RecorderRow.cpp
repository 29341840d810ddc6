/*
 * Builds the sidebar row and keeps its symbol, title colour, accessible value and status in step
 * with the app. One view model works out Values from the app model, the dropped files and the
 * navigation, and follows a change signal of each; separate bindings then pass each part to the
 * widgets. status() chooses what to show and statusWidget() turns that choice into a widget held
 * by a ContentSlot. The timed statuses carry just a date, and their widgets get the clock, so
 * passing time needs no new Values.
 */
#include "MainWindow/Recorder/RecorderRow.h"

#include "Foundation/DurationText.h"
#include "Library/DroppedAudioFiles.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/Recorder/CountdownBadge.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "UI/ContentSlot.h"
#include "UI/OneAccessibleElement.h"
#include "UI/Spinner.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"
#include "UI/TickingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <memory>

namespace pm {

namespace {

using RecorderKind = AppModel::RecorderState::Kind;
using RecorderRowStatus = RecorderRow::Status::Kind;

constexpr int kRecorderRowSymbolSize = 16;

} // namespace

RecorderRow::Status RecorderRow::status(const AppModel::RecorderState& state,
                                        const std::optional<QDateTime>& droppedStart,
                                        const std::optional<DetectedMeeting>& meeting)
{
    // The order of the tests is the priority: a busy recorder hides everything else, a recording
    // hides the countdown, and the countdown hides a detected call. With files waiting and a call
    // detected while the recorder is idle, the row counts down and does not name the call.
    if (state.isBusy())
        return {RecorderRowStatus::spinner, {}, {}};
    if (state.kind == RecorderKind::recording)
        return {RecorderRowStatus::elapsed, state.since, {}};
    if (droppedStart)
        return {RecorderRowStatus::countdown, *droppedStart, {}};
    if (meeting)
        return {RecorderRowStatus::call, {}, meeting->localizedName()};
    return {};
}

QString RecorderRow::elapsed(const QDateTime& since, const QDateTime& now)
{
    return RecordingLibrary::formatDuration(double(DurationText::elapsedSeconds(since, now)));
}

QString RecorderRow::accessibleValue(bool recording)
{
    return recording ? tr("Recording") : QString();
}

RecorderRow::RecorderRow(AppModel& model, DroppedAudioFiles& dropped, MainWindowNavigation& navigation, Clock& clock,
                         Countdowns::Start countdowns, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_countdowns(std::move(countdowns))
    , m_values([&model, &dropped, &navigation] {
        // The captures refer to the three objects themselves, not to the constructor's parameters,
        // so these objects must outlive the row's view model.
        return Values{model.state().kind == RecorderKind::recording,
                      navigation.selection() == MainWindowSelection::recorder(),
                      status(model.state(), dropped.startDate(), model.currentMeeting())};
    })
{
    // The default argument is an empty function, replaced here by real timers. This has to come
    // before the status binding, because statusWidget() hands m_countdowns to the widgets it
    // makes.
    if (!m_countdowns)
        m_countdowns = Countdowns::timers(this);
    OneAccessibleElement::install("pm::RecorderRow");
    m_values.follow(&model, &AppModel::changed);
    m_values.follow(&dropped, &DroppedAudioFiles::startDateChanged);
    m_values.follow(&navigation, &MainWindowNavigation::selectionChanged);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 6, 14, 6);
    layout->setSpacing(6);
    m_symbol = Symbol::label("record.circle"_symbol, palette().color(QPalette::Highlight), kRecorderRowSymbolSize, this);
    layout->addWidget(m_symbol);
    m_title = new QLabel(tr("Recorder"), this);
    QFont medium = m_title->font();
    medium.setWeight(QFont::Medium);
    m_title->setFont(medium);
    layout->addWidget(m_title);
    layout->addSpacing(4);
    layout->addStretch(1);
    setAccessibleName(tr("Recorder"));

    // The binding's closure shares ownership of the slot; once the constructor returns, nothing
    // else here keeps it alive.
    auto slot = std::make_shared<ContentSlot>(layout);
    m_values.bind(this, &Values::status, [this, slot](const Status& shown) { slot->set(statusWidget(shown)); });
    m_values.bind(this, &Values::recording, [this](bool recording) {
        if (recording)
            Symbol::show(m_symbol, "record.circle.fill"_symbol, SystemColors::red(), kRecorderRowSymbolSize);
        else
            Symbol::show(m_symbol, "record.circle"_symbol, palette().color(QPalette::Highlight), kRecorderRowSymbolSize);
        // QWidget has setters for an accessible name and description but none for a value, so the
        // value travels as a dynamic property under the key OneAccessibleElement defines.
        setProperty(OneAccessibleElement::kValueProperty, accessibleValue(recording));
    });
    m_values.bind(this, &Values::selected, [this](bool selected) { showSelection(selected); });
}

QWidget* RecorderRow::statusWidget(const Status& shown)
{
    QWidget* widget = nullptr;
    // The spinner and the countdown badge return at once with their own look. The elapsed time and
    // the call name go on to the small, muted font below, which therefore finds a widget.
    switch (shown.kind) {
    case RecorderRowStatus::none:
        return nullptr;
    case RecorderRowStatus::spinner: {
        QProgressBar* spinner = Spinner::make(this);
        spinner->setFixedSize(16, 8);
        return spinner;
    }
    case RecorderRowStatus::elapsed:
        // The start is captured by value, because the label asks for its text long after the
        // reference `shown` has ended.
        widget = new TickingLabel([since = shown.date](const QDateTime& now) { return elapsed(since, now); }, m_clock,
                                  m_countdowns, this);
        widget->setObjectName(QStringLiteral("elapsed"));
        break;
    case RecorderRowStatus::countdown:
        return new CountdownBadge(shown.date, m_clock, m_countdowns, this);
    case RecorderRowStatus::call: {
        auto* call = new QLabel(shown.text, this);
        call->setObjectName(QStringLiteral("call"));
        widget = call;
        break;
    }
    }
    QFont small = widget->font();
    // A 10 point font becomes 9 points.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    // Digits of equal width keep the time from shifting sideways as the seconds change.
    if (shown.kind == RecorderRowStatus::elapsed)
        small.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    widget->setFont(small);
    widget->setForegroundRole(QPalette::PlaceholderText);
    return widget;
}

void RecorderRow::showSelection(bool selected)
{
    // A palette role instead of a fixed colour lets the title follow a change of theme.
    m_title->setForegroundRole(selected ? QPalette::HighlightedText : QPalette::WindowText);
}

} // namespace pm
