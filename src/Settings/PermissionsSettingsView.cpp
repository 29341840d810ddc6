/*
 * Builds one row per permission and ties each to a request and a status. A click on "Ask Now" runs
 * the row's request, the request ends in a refresh of the statuses, and the view model carries the
 * new statuses back to the rows. Rows and statuses are matched by position alone, so the order in
 * which the constructor adds rows and the order in values() must stay the same.
 */
#include "Settings/PermissionsSettingsView.h"

#include "Detection/CalendarEvents.h"
#include "Settings/PermissionRow.h"
#include "Settings/PermissionTexts.h"
#include "Settings/SettingsForm.h"

#include <QPointer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace pm {

PermissionsSettingsView::Requests PermissionsSettingsView::Requests::system()
{
    return {[] { Permissions::requestMicrophone(); }, [] { Permissions::requestSystemAudioIfNeeded(); },
            [] { CalendarEvents::requestAccess(); },
            [](const QString& bundleID, std::function<void()> completion) {
                Permissions::requestAutomation(bundleID, std::move(completion));
            }};
}

PermissionsSettingsView::PermissionsSettingsView(PermissionStatuses::Readers readers, Requests requests,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_statuses(std::move(readers))
    , m_requests(std::move(requests))
    , m_values([this] { return values(m_statuses); })
{
    auto* layout = new QVBoxLayout(this);
    m_section = SettingsForm::section(QString(), this);
    layout->addWidget(m_section);
    layout->addStretch();

    // The request is copied out of m_requests into askOnWorker, so the worker runs its own copy
    // and doesn't reach into the view.
    addRow(tr("Microphone"), tr("Records your voice."), [this] { askOnWorker(m_requests.microphone); });
    // This request runs on the main thread, and the statuses are read again as soon as it returns.
    addRow(tr("System audio recording"), tr("Records the other participants."), [this] {
        m_requests.systemAudio();
        m_statuses.refresh();
    });
    addRow(tr("Calendars"), tr("Names recordings after your events, when that's on in General."),
           [this] { askOnWorker(m_requests.calendars); });
    for (const MeetingApp& app : PermissionStatuses::browsers()) {
        const QString bundleID = app.bundleIDs.value(0);
        addRow(PermissionTexts::browserTitle(app.name), tr("Tells Google Meet from Teams."), [this, bundleID] {
            // An app without a bundle id gets an empty string from value(0); there is nothing to
            // ask for then, and the click does nothing.
            if (bundleID.isEmpty())
                return;
            // The completion may come after the tab is gone, so it holds a QPointer, which is null
            // by then, instead of a bare this.
            m_requests.automation(bundleID, [self = QPointer(this)] {
                if (self)
                    self->m_statuses.refresh();
            });
        });
    }
    m_footer = SettingsForm::addFooter(SettingsForm::rows(m_section), PermissionTexts::footer());

    m_values.follow(&m_statuses, &PermissionStatuses::changed);
    m_values.bind(m_section, &Values::statuses, [this](const QList<Permissions::Status>& statuses) {
        // Row 0 takes the microphone's status, row 1 system audio, row 2 the calendars, and rows
        // from 3 on the browsers. A list shorter than the rows shows the remaining ones as unknown
        // instead of reading past its end.
        for (qsizetype row = 0; row < m_rows.size(); ++row)
            m_rows[row]->setStatus(statuses.value(row, Permissions::Status::unknown));
    });
    // With this as the context object, Qt drops the connection when the view is destroyed,
    // although the application object lives on.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_statuses.refresh();
    });
}

PermissionsSettingsView::Values PermissionsSettingsView::values(const PermissionStatuses& statuses)
{
    // The order is that of the addRow calls in the constructor; a permission added in one place
    // has to be added at the same position in the other.
    QList<Permissions::Status> shown = {statuses.microphone(), statuses.systemAudio(), statuses.calendars()};
    for (const MeetingApp& app : PermissionStatuses::browsers())
        shown.append(statuses.browser(app.id));
    return {shown};
}

void PermissionsSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_statuses.refresh();
}

PermissionRow* PermissionsSettingsView::addRow(const QString& title, const QString& detail,
                                               std::function<void()> request)
{
    auto* row = new PermissionRow(title, detail, m_section);
    SettingsForm::rows(m_section)->addWidget(row);
    connect(row, &PermissionRow::askRequested, this, std::move(request));
    m_rows.append(row);
    return row;
}

void PermissionsSettingsView::askOnWorker(std::function<void()> request)
{
    // The request itself returns nothing, so the worker reports a bool that carries no meaning;
    // its arrival is what triggers the refresh, which thus can't come before the request has
    // returned.
    m_requestsRunning.start<bool>(
        [request = std::move(request)](const std::stop_token&) {
            request();
            return true;
        },
        [this](bool) { m_statuses.refresh(); });
}

} // namespace pm
