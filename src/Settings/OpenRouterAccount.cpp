/*
 * Checks the OpenRouter key and connects OpenRouter in the browser, both on background workers.
 * Each job takes copies of what it needs and a shared stop source, and its completion function
 * reaches the account through a QPointer that may have become null. A check's result goes through
 * setKeyState(), which also keeps it for the next account. A successful connection ends by
 * rereading the key and starting a check.
 */
#include "Settings/OpenRouterAccount.h"

#include "Activity/ActivityLog.h"
#include "Foundation/AppError.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/Cancellation.h"
#include "Foundation/MainQueue.h"
#include "Models/OpenRouterConnection.h"
#include "Models/OpenRouterError.h"
#include "Models/OpenRouterHTTPError.h"
#include "Models/SecretStorage.h"
#include "Network/CurlTransport.h"
#include "Settings/APIKeySettings.h"

#include <QDesktopServices>
#include <QPointer>

namespace pm {

namespace {

const QString kProvider = QStringLiteral("OpenRouter");

// A check is never repeated by itself; a connection's exchange may be.
constexpr HTTPPacing kCheckPacing{1, 2, 65, 2, 2700};
constexpr HTTPPacing kConnectPacing{3, 2, 65, 2, 2700};

// One state for the whole process, unknown until a check result is stored. It has no lock, so
// workers return their result instead of writing here.
OpenRouterAccount::KeyState& remembered()
{
    static OpenRouterAccount::KeyState state;
    return state;
}

// Checks and connections run to their end when the tab goes away, so no tab owns them; they
// are stopped and joined when the program ends.
BackgroundWork& outliving()
{
    static BackgroundWork work(QStringLiteral("OpenRouter account"));
    return work;
}

// Runs the work with a token that stops when either the owner's or the task's own does.
template <typename Work>
auto underBoth(const std::stop_token& owner, const std::stop_source& task, Work work)
{
    // The child follows the owner's token and the callback adds the task's. If the task was
    // stopped already, the callback runs at once and the work begins with a stopped token. The
    // callback must be declared after the child: it is then destroyed first, and its destructor
    // waits for a call still running on another thread, so the reference to the child can't
    // dangle.
    Cancellation::ChildSource child(owner);
    std::stop_callback link(task.get_token(), [&child] { child.requestStop(); });
    const Cancellation::Scope scope(child.token());
    return work();
}

// Looks for the key in the keyring, then in the environment, and turns the answer or the error
// into a state. It runs on a worker, so it gets everything as arguments and touches no account.
OpenRouterAccount::KeyState checkOnWorker(const CredentialStore& credentials, const OpenRouterAPI& base)
{
    using KeyState = OpenRouterAccount::KeyState;
    std::optional<QString> key = credentials.storage->read(Credential::openRouter);
    if (!key)
        key = credentials.environmentKey(Credential::openRouter);
    if (!key)
        return KeyState::unknown();
    // The base comes without a token. The key is read here, on the worker, and joined to the
    // base's address, transport and headers.
    const OpenRouterAPI api(
        {.baseURL = base.baseURL(), .token = *key, .transport = base.http().transport(), .pacing = kCheckPacing},
        kProvider, base.headers());
    try {
        return KeyState::checked(api.keyStatus());
    } catch (const OpenRouterError& error) {
        // Regions are passed on only when the region was the reason. Any other failure gives an
        // empty list, so no other region is offered for it.
        const QList<OpenRouterAPI::Region> permitted =
            error.kind() == OpenRouterError::Kind::wrongRegion ? error.permitted() : QList<OpenRouterAPI::Region>();
        return KeyState::failed(error.localizedDescription(), AccountLink::fixing(error), permitted);
    } catch (const CancellationError&) {
        // Here this state is a signal rather than a result: the completion function in checkKey()
        // drops it.
        return KeyState::checking();  // nothing changes
    } catch (const std::exception& error) {
        return KeyState::failed(AppError::description(error), AccountLink::fixing(error), {});
    }
}

} // namespace

OpenRouterAccount::Services OpenRouterAccount::Services::standard()
{
    Services services;
    services.transport = CurlTransport::sharedTransport();
    services.openBrowser = [](const QUrl& address) { QDesktopServices::openUrl(address); };
    services.log = ActivityLog::function(ActivityEntry::Category::app);
    // The pm:: is needed: inside Services the plain name would find the member being assigned.
    services.address = [](Region region) { return pm::address(region); };
    // The connection has an address of its own and doesn't follow the chosen region.
    services.connectAddress = OpenRouterAPI::address();
    return services;
}

// The key settings are built from the members, since the parameters have been moved from by then.
// The state starts as the last one remembered, so a reopened tab can show a checked key without a
// new check.
OpenRouterAccount::OpenRouterAccount(CredentialStore credentials, Services services, QObject* parent)
    : QObject(parent)
    , m_credentials(std::move(credentials))
    , m_services(std::move(services))
    , m_key(new APIKeySettings(Credential::openRouter, m_credentials, m_services.log, this))
    , m_keyState(remembered())
{
    QObject::connect(m_key, &APIKeySettings::changed, this, &OpenRouterAccount::changed);
    m_key->onChange = [self = QPointer(this)] {
        if (!self)
            return;
        self->m_errorMessage.reset();
        self->checkKey();
    };
}

// Stops nothing: a running check or connection goes on, and its completion finds the QPointer
// null.
OpenRouterAccount::~OpenRouterAccount() = default;

const OpenRouterAccount::KeyState& OpenRouterAccount::lastKeyState()
{
    return remembered();
}

void OpenRouterAccount::setKeyState(KeyState state)
{
    // Remembered before the comparison, because another account may have stored something else
    // meanwhile. Checking is left out: if the tab closes during a check that followed a checked
    // state, the next account starts from checked, not from a check it doesn't have.
    if (state.kind != KeyState::Kind::checking)
        remembered() = state;
    if (state == m_keyState)
        return;
    m_keyState = std::move(state);
    Q_EMIT changed();
}

void OpenRouterAccount::refresh()
{
    m_key->refresh();
    if (!m_key->source()) {
        // Cancelled first, so that a late result can't replace the unknown state.
        cancelCheck();
        setKeyState(KeyState::unknown());
    }
}

void OpenRouterAccount::regionChanged(Region region)
{
    if (region == m_region)
        return;
    m_region = region;
    if (m_keyState.kind != KeyState::Kind::unknown)
        checkKey();
}

// Dropping the pointer is fine while the worker runs: the job holds the same stop source, and its
// completion sees the stop request there.
void OpenRouterAccount::cancelCheck()
{
    if (m_check)
        m_check->request_stop();
    m_check.reset();
}

// The newest check wins: an earlier one is cancelled before anything else, even when there turns
// out to be no key.
void OpenRouterAccount::checkKey()
{
    cancelCheck();
    if (!m_key->source()) {
        setKeyState(KeyState::unknown());
        return;
    }
    setKeyState(KeyState::checking());
    auto task = std::make_shared<std::stop_source>();
    m_check = task;
    // Built now, with the region of this moment. A later change of region doesn't alter a running
    // check; regionChanged() starts another.
    const OpenRouterAPI base(
        {.baseURL = m_services.address(m_region), .transport = m_services.transport, .pacing = kCheckPacing},
        kProvider, OpenRouterAPI::attribution());
    outliving().start<KeyState>(
        [credentials = m_credentials, base, task](const std::stop_token& owner) {
            return underBoth(owner, *task, [&] { return checkOnWorker(credentials, base); });
        },
        [self = QPointer(this), task](KeyState result) {
            // A cancelled check hands nothing back: the call that cancelled it set the state.
            if (task->stop_requested() || result.kind == KeyState::Kind::checking)
                return;
            // The account is gone, but its result is still what the next one should start from.
            if (!self) {
                remembered() = result;
                return;
            }
            // Cleared before the state is published: a slot of changed() may start a new check,
            // whose stop source would otherwise be dropped here.
            self->m_check.reset();
            self->setKeyState(std::move(result));
        });
}

void OpenRouterAccount::connect()
{
    // One connection at a time. The pointer stays set until connectionEnded(), even after a cancel
    // request.
    if (m_connection)
        return;
    m_isConnecting = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    OpenRouterConnection connection(OpenRouterAPI({.baseURL = m_services.connectAddress,
                                                   .transport = m_services.transport,
                                                   .pacing = kConnectPacing},
                                                  kProvider, OpenRouterAPI::attribution()),
                                    m_services.connectionTimeout,
                                    [open = m_services.openBrowser](const QUrl& address) {
                                        // The connection runs on a worker, while openBrowser must
                                        // be called on the main thread.
                                        MainQueue::post([open, address] { open(address); });
                                    });
    connection.startTimer = m_services.startTimer;
    m_services.log(ActivityEntry::Level::info, QStringLiteral("Connecting OpenRouter"),
                   QStringLiteral("Waiting for the approval in the browser"));
    auto task = std::make_shared<std::stop_source>();
    m_connection = task;
    struct Outcome {
        std::optional<QString> failure;
        bool cancelled = false;
        std::optional<QString> unsavedKey;  // made by OpenRouter, refused by the keyring
    };
    outliving().start<Outcome>(
        [connection, storage = m_credentials.storage, task](const std::stop_token& owner) {
            return underBoth(owner, *task, [&] {
                // Declared outside the try so that the handler can tell the two failures apart: if
                // connect() throws, the key is empty; if write() throws, it holds the new key,
                // which is returned as unsavedKey.
                std::optional<QString> key;
                try {
                    key = connection.connect();
                    storage->write(key, Credential::openRouter);
                    return Outcome{};
                } catch (const CancellationError&) {
                    return Outcome{std::nullopt, true, std::nullopt};
                } catch (const std::exception& error) {
                    return Outcome{AppError::description(error), false, key};
                }
            });
        },
        [self = QPointer(this), log = m_services.log](Outcome outcome) {
            // The log function was copied, so the outcome is logged even when the account no
            // longer exists.
            if (outcome.cancelled)
                log(ActivityEntry::Level::info, QStringLiteral("Connecting OpenRouter was cancelled"), std::nullopt);
            else if (outcome.failure)
                log(ActivityEntry::Level::error, QStringLiteral("OpenRouter couldn't be connected"), outcome.failure);
            else
                log(ActivityEntry::Level::info, QStringLiteral("OpenRouter connected"),
                    QStringLiteral("Its key is saved in the keyring"));
            if (self)
                self->connectionEnded(outcome.failure, outcome.cancelled, outcome.unsavedKey);
        });
}

void OpenRouterAccount::connectionEnded(const std::optional<QString>& failure, bool cancelled,
                                        const std::optional<QString>& unsavedKey)
{
    if (!cancelled && !failure) {
        // The order matters: checkKey() relies on the key's source, and before refresh() that may
        // still say there is no key.
        refresh();
        checkKey();
    }
    if (failure)
        m_errorMessage = failure;
    // A key the keyring refused waits in the key's field, to be saved once the keyring can
    // take it: OpenRouter shows a new key only once.
    if (unsavedKey)
        m_key->setDraft(*unsavedKey);
    // Both are cleared before the signal, so a slot sees the connection as ended and may call
    // connect() again.
    m_isConnecting = false;
    m_connection.reset();
    Q_EMIT changed();
}

// Only asks for the stop. isConnecting() stays true until the worker's outcome arrives.
void OpenRouterAccount::cancelConnection()
{
    if (m_connection)
        m_connection->request_stop();
}

} // namespace pm
