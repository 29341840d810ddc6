#pragma once
// Connecting OpenRouter in the browser: a proof key, a one-shot listener on the loopback for
// the browser's return, the authorization page opened, and the returned code exchanged once
// for a new API key; with the flow's own failures.
// A plain value; connect() blocks the calling worker thread and ends on its task's cancel.

#include "Foundation/AppErrorWithCases.h"
#include "Foundation/Countdowns.h"
#include "Models/OpenRouterAPI.h"
#include "Models/PKCE.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace pm {

class OpenRouterConnection {
public:
    class Failure : public AppErrorWithCases {
    public:
        enum class Kind { timedOut, denied, listener };

        static Failure timedOut(int minutes);
        static Failure denied(QString reason);
        // reason: the system's description of the error
        static Failure listener(QString reason);

        Kind kind() const { return m_kind; }
        int minutes() const { return m_minutes; }
        const QString& text() const { return m_text; }
        QString localizedDescription() const override;
        bool operator==(const Failure& other) const
        {
            return m_kind == other.m_kind && m_minutes == other.m_minutes && m_text == other.m_text;
        }

    private:
        Failure(Kind kind, int minutes, QString text);

        const char* caseName() const override;

        Kind m_kind;
        int m_minutes;
        QString m_text;
    };

    // Opens the address in the browser; called on connect()'s thread, so it hands any work
    // for the user interface to the main thread itself.
    using OpenBrowser = std::function<void(const QUrl& address)>;

    OpenRouterConnection(OpenRouterAPI api, double timeout, OpenBrowser openBrowser);

    // OpenRouter's authorization page, before its query.
    static const QUrl& authorizationPage();

    // The new API key. Throws Failure, the exchange's OpenRouterError, PKCE::RandomFailure
    // (before the browser opens) or CancellationError. The port is closed on return.
    QString connect() const;

    OpenRouterAPI api;
    double timeout;
    OpenBrowser openBrowser;
    // How the listener counts its time limit; empty: a timer on the listener's thread.
    Countdowns::Start startTimer;
    PKCE::RandomBytes randomBytes = &PKCE::systemRandomBytes;
};

} // namespace pm
