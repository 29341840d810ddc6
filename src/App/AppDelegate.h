#pragma once
// The application around the app model: the launch steps in their fixed order, the routes
// the user has set up, SIGTERM and the end of the session turned into an orderly quit, the
// question before quitting while recording, the quit held until the recording is saved, and
// what a later launch hands over. Owns the SIGTERM source; main thread.

#include "App/InstanceMessage.h"
#include "Foundation/BackgroundWork.h"
#include "Models/Capability.h"
#include "Models/CatalogRefreshOptions.h"
#include "Models/CredentialStore.h"
#include "Models/Route.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QMessageBox;

namespace pm {

class AppModel;
class AppSettings;
class TerminationSignal;

class AppDelegate : public QObject {
    Q_OBJECT

public:
    // Parts of the application that the launch starts or shows but that live elsewhere;
    // what is not given does nothing.
    struct Surfaces {
        std::function<void()> startUpdater;
        std::function<void()> startAccountModel;
        std::function<void()> showMainWindow;
        // A launch without addresses while this copy runs; not given: shows the Mini Recorder.
        std::function<void()> reopen;
        std::function<void(const QStringList& urls)> openURLs;
        std::function<void(Capability capability, CatalogRefreshOptions options)> refreshCatalog;
    };

    struct Services {
        CredentialStore credentials;
        std::function<void(const QList<Route>& routes)> startTelemetry;
        // Asks before a quit while recording; true: stop and quit.
        std::function<bool()> confirmQuitWhileRecording;
        std::function<void()> quit;
        Surfaces surfaces;

        // The keyring and the environment, the usage reporter, the alert, the event loop's quit.
        static Services standard();
    };

    enum class QuitSource { command, signal, sessionEnd };

    AppDelegate(AppModel& model, Services services, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();

    // Every way of quitting comes here: the Quit item and its shortcut, SIGTERM, the session's end.
    void requestQuit(QuitSource source);
    // Whether the quit ends the session or the process from outside: no question is asked then,
    // even while recording.
    static bool endsSession(QuitSource source);
    bool quitsFromSignal() const { return m_quitsFromSignal; }

    // A later launch's message: its addresses, or a reopen.
    void open(const InstanceMessage& message);
    void reopen();

    // The routes that have a key, a token or (Claude Code, the prompt model's route) the prompt
    // model, in route order; saved keys are only looked for, never read. Asks the keyring: any
    // thread but the main one.
    static QList<Route> configuredRoutes(const CredentialStore& credentials, Route promptRoute);

    // Return and Escape both cancel: stopping a recording takes a deliberate click.
    static std::unique_ptr<QMessageBox> quitWhileRecordingAlert();

Q_SIGNALS:
    void launched();

private:
    void listenForTermination();
    void quitNow();

    AppModel& m_model;
    Services m_services;
    std::unique_ptr<TerminationSignal> m_terminationSignal;
    // The keyring's answers for the usage reporter: a keyring slow to start holds no launch.
    BackgroundWork m_routes{QStringLiteral("configured routes")};
    bool m_quitsFromSignal = false;
    bool m_waitsForSave = false;
};

} // namespace pm
