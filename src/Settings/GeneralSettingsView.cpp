/*
 * Builds the General tab once, section by section, and from then on keeps its controls in step
 * with a computed GeneralSettingsValues. Data runs in a circle: a click or typing writes to the
 * settings or to one of the parts, their change signals lead m_values to compute anew, and the
 * bindings put the result into the controls. No control's handler updates another control
 * directly. The guards against writing back, clicked instead of toggled and the text comparisons,
 * keep that circle from running on.
 */
#include "Settings/GeneralSettingsView.h"

#include "App/AppSettings.h"
#include "Detection/MeetingApp.h"
#include "Models/Telemetry.h"
#include "Settings/CalendarStatus.h"
#include "Settings/LaunchAtLogin.h"
#include "Settings/SettingsForm.h"
#include "Settings/UpdatesSource.h"
#include "UI/ElidedLabel.h"
#include "UI/PanelLabels.h"
#include "UI/StatusLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace pm {

namespace {

constexpr int kIdentifyIndent = 20;
constexpr int kMessageLeastLines = 2;
constexpr int kMessageMostLines = 5;

// Writes the switch's state into the settings.
std::function<void(bool)> setter(AppSettings& settings, void (AppSettings::*set)(const bool&))
{
    // Holds the settings by reference, so they must outlive the switch that uses this function.
    return [&settings, set](bool on) { (settings.*set)(on); };
}

} // namespace

GeneralSettingsView::Parts GeneralSettingsView::Parts::standard(UpdatesSource* updates)
{
    // The two new objects have no parent yet: the view's constructor takes them over. Parts that
    // never reach a view would leak them.
    return {new LaunchAtLogin, new CalendarStatus, updates, Telemetry::shared().isConfigured(), FolderDialog::choose};
}

GeneralSettingsView::GeneralSettingsView(AppSettings& settings, Parts parts, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_parts(std::move(parts))
    , m_values([this] {
        // Reads m_parts, not the constructor's argument, which has been moved from by then. Each
        // call takes the sources' current state, so nothing has to be passed along with a change
        // signal.
        return GeneralSettingsValues::of(m_settings, m_parts.launchAtLogin->isEnabled(),
                                         m_parts.calendarStatus->value(), m_parts.updates, QLocale());
    })
{
    // From here the view deletes these two. The updater isn't adopted: it stays with whoever
    // passed it in.
    m_parts.launchAtLogin->setParent(this);
    m_parts.calendarStatus->setParent(this);
    m_values.follow(&m_settings, &AppSettings::changed);
    m_values.follow(m_parts.launchAtLogin, &LaunchAtLogin::isEnabledChanged);
    m_values.follow(m_parts.calendarStatus, &CalendarStatus::valueChanged);
    if (m_parts.updates)
        m_values.follow(m_parts.updates, &UpdatesSource::changed);

    // Must exist before the first section, since addSection() appends to layout(). The calls below
    // set the order on screen.
    auto* layout = new QVBoxLayout(this);
    addRecordings();
    addCalls();
    addDetectCalls();
    addApp();
    // Read once when the parts are made, so this section is either built now or not at all. The
    // updates section differs: it is built whenever there is an updater, and its visibility
    // follows the configuration.
    if (m_parts.usageConfigured)
        addUsage();
    if (m_parts.updates)
        addUpdates();
    // Takes up the spare height, so that the sections stay together at the top.
    layout->addStretch();

    // The calendar service may have come or gone while the user was in another application, so
    // returning to this one asks again. With this view as context, the connection ends when the
    // view does.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_parts.calendarStatus->refresh();
    });
}

void GeneralSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Covers a tab opened while the application was active all along, when no state change would
    // trigger a read.
    m_parts.calendarStatus->refresh();
}

QGroupBox* GeneralSettingsView::addSection(const QString& title)
{
    QGroupBox* section = SettingsForm::section(title, this);
    layout()->addWidget(section);
    return section;
}

QCheckBox* GeneralSettingsView::bindSwitch(QBoxLayout* rows, const QString& title, bool GeneralSettingsValues::*part,
                                           std::function<void(bool on)> set, const QString& detail)
{
    // The cast is unchecked: rows must be a QVBoxLayout, as the ones from SettingsForm::rows()
    // are.
    QCheckBox* box = SettingsForm::addSwitch(static_cast<QVBoxLayout*>(rows), title, detail);
    m_values.bind(box, part, [box](bool on) { box->setChecked(on); });
    // Only the user's clicks write: setting the box from the settings must not write back.
    connect(box, &QCheckBox::clicked, this, std::move(set));
    return box;
}

void GeneralSettingsView::bindVisible(QWidget* widget, bool GeneralSettingsValues::*part)
{
    // Hides the whole widget with its children, so one binding suffices for a row or an entire
    // section.
    m_values.bind(widget, part, [widget](bool visible) { widget->setVisible(visible); });
}

QGroupBox* GeneralSettingsView::addRecordings()
{
    QGroupBox* section = addSection(tr("Recordings"));
    QVBoxLayout* rows = SettingsForm::rows(section);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(PanelLabels::wrapped(tr("Save to"), section));
    m_folder = new ElidedLabel(QString(), section);
    m_folder->setForegroundRole(QPalette::PlaceholderText);
    folderRow->addWidget(m_folder, 1);
    auto* choose = new QPushButton(tr("Choose…"), section);
    connect(choose, &QPushButton::clicked, this, &GeneralSettingsView::chooseFolder);
    folderRow->addWidget(choose);
    rows->addLayout(folderRow);
    // The label receives the full path; the shortening to the available width is left to it.
    m_values.bind(m_folder, &GeneralSettingsValues::folder, [this](const QString& path) { m_folder->setFullText(path); });
    bindSwitch(rows, tr("Also keep the microphone and system audio as separate files"),
               &GeneralSettingsValues::keepSeparateTracks, setter(m_settings, &AppSettings::setKeepSeparateTracks));
    return section;
}

QGroupBox* GeneralSettingsView::addCalls()
{
    QGroupBox* section = addSection(tr("Calls"));
    QVBoxLayout* rows = SettingsForm::rows(section);
    bindSwitch(rows, tr("Show the Mini Recorder when a call starts"), &GeneralSettingsValues::showPanelOnMeeting,
               setter(m_settings, &AppSettings::setShowPanelOnMeeting));
    bindSwitch(rows, tr("Record calls automatically"), &GeneralSettingsValues::autoRecord, setter(m_settings, &AppSettings::setAutoRecord));

    QCheckBox* events = SettingsForm::addSwitch(
        rows, tr("Name recordings after the event in your calendar"),
        tr("The event at the time of the call, the one with the call's link first: “2026-09-29 14.00 Weekly sync "
           "(Google Meet)”. Its title is part of the transcript, sent to the models that transcribe it and answer "
           "your prompts."));
    m_values.bind(events, &GeneralSettingsValues::nameRecordingsAfterEvents, [events](bool on) { events->setChecked(on); });
    // Goes through nameAfterEvents() rather than a plain setter, because switching on must also
    // read the calendars again.
    connect(events, &QCheckBox::clicked, this, &GeneralSettingsView::nameAfterEvents);
    // Linux has no privacy pane for the calendars to send the user to: the warning stands alone.
    StatusLabel* warning = StatusLabel::warning(GeneralSettingsValues::calendarWarning(), section);
    rows->addWidget(warning);
    bindVisible(warning, &GeneralSettingsValues::showsCalendarWarning);

    bindSwitch(rows, tr("Show a message that tells the others, with a Copy button for the call's chat"),
               &GeneralSettingsValues::showConsentMessage, setter(m_settings, &AppSettings::setShowConsentMessage),
               tr("In the Mini Recorder while recording. Parleyminder doesn't announce itself in the call: letting "
                  "the others know, and asking where the law requires it, is up to you."));
    QWidget* message = makeMessageRow();
    rows->addWidget(message);
    // Bound to the same value as the switch above it, so the row comes and goes with that switch.
    bindVisible(message, &GeneralSettingsValues::showConsentMessage);
    return section;
}

QWidget* GeneralSettingsView::makeMessageRow()
{
    // The view is only the first parent: adding the row to the section's layout hands it to the
    // section.
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = PanelLabels::wrapped(tr("Message"), row);
    layout->addWidget(label, 0, Qt::AlignTop);
    m_message = new QPlainTextEdit(row);
    m_message->setPlaceholderText(AppSettings::defaultConsentMessage());
    m_message->setToolTip(tr("Your own wording; empty, the default is used"));
    // A line of text, not a document: Tab goes on to the next control.
    m_message->setTabChangesFocus(true);
    label->setBuddy(m_message);
    layout->addWidget(m_message, 1);
    m_values.bind(m_message, &GeneralSettingsValues::consentMessage, [this](const QString& text) {
        // The user's own typing comes back as the same text: leave the cursor where it is.
        if (m_message->toPlainText() != text)
            m_message->setPlainText(text);
    });
    // Fires for typing and for setPlainText() alike, so the height is fitted in both cases. The
    // comparison then tells them apart: text that came from the settings equals what they hold and
    // isn't written again, while typed text differs and is stored at once, without waiting for the
    // field to lose focus.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        fitMessageField();
        if (m_message->toPlainText() != m_settings.consentMessage())
            m_settings.setConsentMessage(m_message->toPlainText());
    });
    // Sets the first height by hand: an empty message changes no text, so the handler above
    // wouldn't have run.
    fitMessageField();
    return row;
}

// Lets the field grow with its text within bounds: an empty message still gets 2 lines, 3 lines
// get 3, and 7 lines get 5, with the rest reached by scrolling. Wrapped lines count as well, not
// only typed line breaks.
void GeneralSettingsView::fitMessageField()
{
    // A plain text document measures its height in lines.
    const int lines = std::clamp(int(m_message->document()->size().height()), kMessageLeastLines, kMessageMostLines);
    // What surrounds the text, top and bottom together: the document's margin and the frame count
    // twice, the contents margins once for each side. Without it the last line would be cut off.
    const int margins = int(2 * m_message->document()->documentMargin()) + 2 * m_message->frameWidth()
        + m_message->contentsMargins().top() + m_message->contentsMargins().bottom();
    m_message->setFixedHeight(lines * m_message->fontMetrics().lineSpacing() + margins);
}

QGroupBox* GeneralSettingsView::addDetectCalls()
{
    QGroupBox* section = addSection(tr("Detect calls in"));
    QVBoxLayout* rows = SettingsForm::rows(section);
    const QList<MeetingApp>& apps = MeetingApp::all();
    // Counts by index because watchedApps holds one state per app at the same position as in this
    // list.
    for (qsizetype index = 0; index < apps.size(); ++index) {
        auto* box = new QCheckBox(apps[index].name, section);
        rows->addWidget(box);
        // value() gives false for a position the list doesn't have, where operator[] would be out
        // of range.
        m_values.bind(box, &GeneralSettingsValues::watchedApps,
                      [box, index](const QList<bool>& watched) { box->setChecked(watched.value(index)); });
        // Writing goes by the app's id, not its position, since the settings keep a set of ids.
        // The id is copied into the handler.
        connect(box, &QCheckBox::clicked, this, [this, id = apps[index].id](bool on) { setWatched(id, on); });
    }
    auto* identifyRow = new QHBoxLayout;
    identifyRow->addSpacing(kIdentifyIndent);
    auto* identify = new QCheckBox(tr("Tell Google Meet from Teams in Chrome and Safari"), section);
    identifyRow->addWidget(identify, 1);
    rows->addLayout(identifyRow);
    m_values.bind(identify, &GeneralSettingsValues::identifyBrowserMeetings,
                  [identify](bool on) { identify->setChecked(on); });
    // A second binding on the same box: one value ticks it, the other enables it. With the
    // readable browser no longer watched, the box turns grey but keeps its tick, and the user's
    // choice is still there when the browser is watched again.
    m_values.bind(identify, &GeneralSettingsValues::watchesBrowsers,
                  [identify](bool watches) { identify->setEnabled(watches); });
    connect(identify, &QCheckBox::clicked, &m_settings, &AppSettings::setIdentifyBrowserMeetings);
    SettingsForm::addFooter(rows, GeneralSettingsValues::detectCallsFooter());
    return section;
}

QGroupBox* GeneralSettingsView::addApp()
{
    QGroupBox* section = addSection(tr("App"));
    QVBoxLayout* rows = SettingsForm::rows(section);
    bindSwitch(rows, tr("Open the Parleyminder window when the app starts"), &GeneralSettingsValues::openWindowAtLaunch,
               setter(m_settings, &AppSettings::setOpenWindowAtLaunch));
    bindSwitch(rows, tr("Show Parleyminder in the tray"), &GeneralSettingsValues::showInMenuBar,
               setter(m_settings, &AppSettings::setShowInMenuBar));
    QCheckBox* launch = SettingsForm::addSwitch(rows, tr("Launch at login"));
    // No binding fills this box, so its first state is set here; later ones arrive by the signal.
    launch->setChecked(m_parts.launchAtLogin->isEnabled());
    // Straight from the state, not through the values: a refused change reads the same state
    // again, and the box the user ticked must still be unticked.
    connect(m_parts.launchAtLogin, &LaunchAtLogin::isEnabledChanged, launch, &QCheckBox::setChecked);
    // The click has already flipped the box when set() runs, so after a refusal only the signal
    // puts it back. setChecked() doesn't emit clicked, so that correction can't start another
    // attempt.
    connect(launch, &QCheckBox::clicked, m_parts.launchAtLogin, &LaunchAtLogin::set);
    return section;
}

QGroupBox* GeneralSettingsView::addUsage()
{
    // A section without a title: its single switch says what it is about.
    QGroupBox* section = addSection(QString());
    QVBoxLayout* rows = SettingsForm::rows(section);
    bindSwitch(rows, tr("Share anonymous usage statistics"), &GeneralSettingsValues::shareUsage,
               setter(m_settings, &AppSettings::setShareUsage));
    SettingsForm::addFooter(rows, tr("Which version of Parleyminder and Linux you run, and whether transcriptions, "
                                     "prompts and updates succeed. Never a recording, a transcript, a name or your "
                                     "email."));
    return section;
}

QGroupBox* GeneralSettingsView::addUpdates()
{
    QGroupBox* section = addSection(tr("Updates"));
    // The section exists even while the updater isn't configured, only hidden, so it can appear
    // later without rebuilding the tab.
    bindVisible(section, &GeneralSettingsValues::showsUpdates);
    QVBoxLayout* rows = SettingsForm::rows(section);
    bindSwitch(rows, tr("Check for updates automatically"), &GeneralSettingsValues::checkForUpdates,
               setter(m_settings, &AppSettings::setCheckForUpdates));
    auto* row = new QHBoxLayout;
    auto* lines = new QVBoxLayout;
    QLabel* version = PanelLabels::wrapped(QString(), section);
    QLabel* lastCheck = SettingsForm::caption(QString(), section);
    lines->addWidget(version);
    lines->addWidget(lastCheck);
    row->addLayout(lines, 1);
    auto* checkNow = new QPushButton(tr("Check Now"), section);
    row->addWidget(checkNow, 0, Qt::AlignVCenter);
    rows->addLayout(row);
    m_values.bind(version, &GeneralSettingsValues::versionLine, [version](const QString& text) { version->setText(text); });
    m_values.bind(lastCheck, &GeneralSettingsValues::lastCheckLine,
                  [lastCheck](const QString& text) { lastCheck->setText(text); });
    // Needs a non-null updater, which the constructor tests before it calls this method. The line
    // with the last check isn't touched here: it follows from the updater's changed signal.
    connect(checkNow, &QPushButton::clicked, m_parts.updates, &UpdatesSource::checkNow);
    return section;
}

void GeneralSettingsView::chooseFolder()
{
    // Starts in the folder now in use. Without an answer the setting stays as it is, and the label
    // needs no update here, since it follows the setting.
    if (const std::optional<QString> folder = m_parts.chooseFolder(this, m_settings.outputFolder()))
        m_settings.setOutputFolder(*folder);
}

void GeneralSettingsView::nameAfterEvents(bool on)
{
    // The setting is stored whatever the calendars answer; the answer only affects the warning.
    // Switching off needs no read, because the warning is hidden then anyway.
    m_settings.setNameRecordingsAfterEvents(on);
    // Linux asks the user nothing: asking is reading the calendars' answer again.
    if (on)
        m_parts.calendarStatus->refresh();
}

void GeneralSettingsView::setWatched(const QString& appID, bool watched)
{
    // Changes a copy and stores the whole set, so the other apps' choices survive: with A and B
    // disabled, ticking A stores only B. Adding an id twice or removing an absent one does no harm
    // in a set.
    QSet<QString> disabled = m_settings.disabledMeetingApps();
    if (watched)
        disabled.remove(appID);
    else
        disabled.insert(appID);
    m_settings.setDisabledMeetingApps(disabled);
}

} // namespace pm
