#pragma once
// The OpenRouter key as the Models tab shows it: its APIKeySettings, the check of the key
// against OpenRouter in the chosen region, and connecting OpenRouter in the browser for a new
// key. Checks and connections run on workers that outlive the tab: their results update this
// account while it lives, and the last check result of the process in every case, which the
// next account starts from. Owns its key settings, not its workers. Main thread.

#include "Core/ActivityEntry.h"
#include "Foundation/Countdowns.h"
#include "Models/AccountLink.h"
#include "Models/CredentialStore.h"
#include "Models/OpenRouterAPI.h"
#include "Models/OpenRouterKeyStatus.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace pm {

class APIKeySettings;
class HTTPTransport;

class OpenRouterAccount : public QObject {
    Q_OBJECT

public:
    using Region = OpenRouterAPI::Region;

    struct KeyState {
        enum class Kind { unknown, checking, checked, failed };
        Kind kind = Kind::unknown;
        std::optional<OpenRouterKeyStatus> status;  // checked
        QString message;                            // failed
        std::optional<AccountLink> accountLink;     // failed: the page that fixes it
        QList<Region> permitted;                    // failed for the region: where the key may be used

        static KeyState unknown() { return {}; }
        static KeyState checking() { return {Kind::checking, {}, {}, {}, {}}; }
        static KeyState checked(OpenRouterKeyStatus status) { return {Kind::checked, std::move(status), {}, {}, {}}; }
        static KeyState failed(QString message, std::optional<AccountLink> link, QList<Region> permitted)
        {
            return {Kind::failed, {}, std::move(message), std::move(link), std::move(permitted)};
        }

        bool operator==(const KeyState&) const = default;
    };

    struct Services {
        std::shared_ptr<HTTPTransport> transport;
        // Opens the authorization page; called on the main thread.
        std::function<void(const QUrl& address)> openBrowser;
        ActivityLogFunction log;
        // The API base of each region's checks, and of the connection.
        std::function<QUrl(Region region)> address;
        QUrl connectAddress;
        double connectionTimeout = 600;
        // The connection's time limit; empty: the listener's own timer.
        Countdowns::Start startTimer;

        // The shared transport, the default browser, the activity log and OpenRouter's hosts.
        static Services standard();
    };

    explicit OpenRouterAccount(CredentialStore credentials, Services services = Services::standard(),
                               QObject* parent = nullptr);
    ~OpenRouterAccount() override;

    APIKeySettings& key() const { return *m_key; }
    const KeyState& keyState() const { return m_keyState; }
    bool isConnecting() const { return m_isConnecting; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    Region region() const { return m_region; }

    // The key's presence read again; without a key the state becomes unknown. Asks OpenRouter nothing.
    void refresh();
    // The region of the next check, as the tab finds it when it comes into view; checks nothing.
    void setRegion(Region region) { m_region = region; }
    // Checks again in the new region, unless nothing was checked.
    void regionChanged(Region region);
    void checkKey();
    void connect();
    void cancelConnection();

    // The last state of the process that wasn't checking.
    static const KeyState& lastKeyState();

Q_SIGNALS:
    // Any published value, the key's included, changed.
    void changed();

private:
    struct Task;

    void setKeyState(KeyState state);
    void cancelCheck();
    void connectionEnded(const std::optional<QString>& failure, bool cancelled, const std::optional<QString>& unsavedKey);

    CredentialStore m_credentials;
    Services m_services;
    APIKeySettings* m_key = nullptr;
    KeyState m_keyState;
    bool m_isConnecting = false;
    std::optional<QString> m_errorMessage;
    Region m_region = Region::global;
    std::shared_ptr<std::stop_source> m_check;
    std::shared_ptr<std::stop_source> m_connection;
};

} // namespace pm
