/*
 * Carries the application from launch to quit around an AppModel. The launch starts the model
 * first, then the surfaces, and listens for a termination signal near the end. Quit requests pass
 * through requestQuit(), which quits, gives up when the question isn't answered with yes, or sets
 * m_waitsForSave and leaves the rest to the model's terminationAnswered signal. Functions in
 * Services may be empty and are then skipped, except that reopen falls back on the panel and a
 * missing confirmation counts as a no.
 */
#include "App/AppDelegate.h"

#include "App/AppModel.h"
#include "App/TerminationSignal.h"
#include "Models/ModelCatalog.h"
#include "Models/Telemetry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcLaunch, "parleyminder.app.launch")

namespace pm {

namespace {

bool askBeforeQuitting()
{
    const std::unique_ptr<QMessageBox> alert = AppDelegate::quitWhileRecordingAlert();
    alert->exec();
    // The role of the clicked button decides, since exec() returns no standard button for custom
    // ones. No clicked button counts as a no.
    return alert->clickedButton() && alert->buttonRole(alert->clickedButton()) == QMessageBox::DestructiveRole;
}

} // namespace

AppDelegate::Services AppDelegate::Services::standard()
{
    Services services;
    services.credentials = CredentialStore::system();
    services.startTelemetry = [](const QList<Route>& routes) { Telemetry::shared().start(routes); };
    services.confirmQuitWhileRecording = askBeforeQuitting;
    services.quit = [] { QCoreApplication::quit(); };
    services.surfaces.refreshCatalog = [](Capability capability, CatalogRefreshOptions options) {
        ModelCatalog::shared().refresh(capability, options);
    };
    return services;
}

AppDelegate::AppDelegate(AppModel& model, Services services, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_services(std::move(services))
{
    // The model's answer matters only while a quit is held; at other times the signal has no
    // effect.
    connect(&m_model, &AppModel::terminationAnswered, this, [this] {
        if (m_waitsForSave)
            quitNow();
    });
    // The cast gives null for an application without a GUI, which has no session signal to
    // connect.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this] { requestQuit(QuitSource::sessionEnd); });
}

// Defined here because the header only declares TerminationSignal, and unique_ptr needs the
// complete type to delete it.
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    m_model.start();
    // The usage reporter starts after the launch, which waits neither for it nor for the keyring.
    m_routes.start<QList<Route>>(
        [credentials = m_services.credentials, prompts = m_model.settings().promptModel().route](const std::stop_token&) {
            // Works on copies of the credentials and the prompt route, so the worker touches
            // neither the services nor the settings.
            return configuredRoutes(credentials, prompts);
        },
        [this](const QList<Route>& routes) {
            if (m_services.startTelemetry)
                m_services.startTelemetry(routes);
        });
    const Surfaces& surfaces = m_services.surfaces;
    if (surfaces.startUpdater)
        surfaces.startUpdater();
    if (surfaces.startAccountModel)
        surfaces.startAccountModel();
    if (surfaces.refreshCatalog) {
        const CatalogRefreshOptions atLaunch{.fromUpdateServer = m_model.settings().checkForUpdates()};
        surfaces.refreshCatalog(Capability::transcription, atLaunch);
        surfaces.refreshCatalog(Capability::prompts, atLaunch);
    }
    if (m_model.settings().openWindowAtLaunch() && surfaces.showMainWindow)
        surfaces.showMainWindow();
    listenForTermination();
    qCDebug(lcLaunch) << "launched";
    Q_EMIT launched();
}

void AppDelegate::listenForTermination()
{
    m_terminationSignal = std::make_unique<TerminationSignal>();
    connect(m_terminationSignal.get(), &TerminationSignal::received, this, [this] {
        qCDebug(lcLaunch) << "quits on a termination signal";
        // Set before the request and not cleared again: from now on even a plain Quit command asks
        // no question.
        m_quitsFromSignal = true;
        requestQuit(QuitSource::signal);
    });
}

void AppDelegate::requestQuit(QuitSource source)
{
    // A quit that waits for the save is answered when the save ends.
    if (m_waitsForSave)
        return;
    // While recording, a Quit command asks; the session's end or a signal does not. When nothing
    // is being recorded, no source asks.
    const bool asks = m_model.state().kind == AppModel::RecorderState::Kind::recording && !m_quitsFromSignal &&
                      !endsSession(source);
    // Without a confirmation function, a quit that would have to ask is dropped and the recording
    // goes on.
    if (asks && !(m_services.confirmQuitWhileRecording && m_services.confirmQuitWhileRecording()))
        return;
    // This must follow the question, because terminationReply() itself stops a running recording.
    if (m_model.terminationReply() == AppModel::TerminationReply::later) {
        m_waitsForSave = true;
        return;
    }
    quitNow();
}

void AppDelegate::quitNow()
{
    // Cleared first, so that a repeated answer from the model doesn't quit a second time.
    m_waitsForSave = false;
    if (m_services.quit)
        m_services.quit();
}

void AppDelegate::open(const InstanceMessage& message)
{
    if (message.urls.isEmpty())
        return reopen();
    if (m_services.surfaces.openURLs)
        m_services.surfaces.openURLs(message.urls);
}

void AppDelegate::reopen()
{
    if (m_services.surfaces.reopen)
        return m_services.surfaces.reopen();
    // Shows the panel but never hides it: toggling a visible one would close it.
    if (!m_model.isPanelVisible())
        m_model.togglePanel();
}

QList<Route> AppDelegate::configuredRoutes(const CredentialStore& credentials, Route promptRoute)
{
    QList<Route> routes;
    for (const Route route : allCases<Route>()) {
        const std::optional<Credential> needed = credential(route);
        // A route that needs no credential has nothing to look up, so the prompt model's route
        // decides: with claudeCode there it is listed, with another route it is left out.
        const bool configured = needed ? credentials.source(*needed).has_value() : promptRoute == Route::claudeCode;
        if (configured)
            routes.append(route);
    }
    return routes;
}

bool AppDelegate::endsSession(QuitSource source)
{
    return source != QuitSource::command;
}

std::unique_ptr<QMessageBox> AppDelegate::quitWhileRecordingAlert()
{
    auto alert = std::make_unique<QMessageBox>();
    alert->setIcon(QMessageBox::Warning);
    alert->setText(tr("Quit Parleyminder while recording?"));
    alert->setInformativeText(tr("The recording stops and is saved first. The rest of the call won't be recorded."));
    // askBeforeQuitting() recognizes this button by its role; with another role its click would
    // count as a no.
    alert->addButton(tr("Stop and Quit"), QMessageBox::DestructiveRole);
    QPushButton* cancel = alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    return alert;
}

} // namespace pm
