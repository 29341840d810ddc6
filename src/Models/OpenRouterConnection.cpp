/*
 * Runs the browser flow that ends in a new API key and words the ways it can fail. connect() makes
 * a proof key, starts a listener on the loopback, sends the browser to the authorization page with
 * the listener's address as callback, waits for the code and trades it through
 * OpenRouterAPI::exchange(). The order matters: the callback needs the listener's port, and the
 * exchange needs the verifier of the same proof key.
 */
#include "Models/OpenRouterConnection.h"

#include "Core/AppInfo.h"
#include "Foundation/WebAddress.h"
#include "Models/OAuthCallbackListener.h"

#include <QCoreApplication>

namespace pm {

// minutes has a meaning only for timedOut, and text only for the other two kinds. The factories
// leave the unused one at zero or empty, so operator== can compare all the fields whatever the
// kind.
OpenRouterConnection::Failure::Failure(Kind kind, int minutes, QString text)
    : m_kind(kind)
    , m_minutes(minutes)
    , m_text(std::move(text))
{
}

OpenRouterConnection::Failure OpenRouterConnection::Failure::timedOut(int minutes)
{
    return Failure(Kind::timedOut, minutes, {});
}

OpenRouterConnection::Failure OpenRouterConnection::Failure::denied(QString reason)
{
    return Failure(Kind::denied, 0, std::move(reason));
}

OpenRouterConnection::Failure OpenRouterConnection::Failure::listener(QString reason)
{
    return Failure(Kind::listener, 0, std::move(reason));
}

QString OpenRouterConnection::Failure::localizedDescription() const
{
    switch (m_kind) {
    case Kind::timedOut:
        //: %1 = how many minutes were waited
        return QCoreApplication::translate("OpenRouterConnection",
                                           "OpenRouter didn't send your browser back to Parleyminder within %1 "
                                           "minutes. Try Connect OpenRouter… again.")
            .arg(m_minutes);
    case Kind::denied:
        //: %1 = OpenRouter's reason, or "no code came back"
        return QCoreApplication::translate("OpenRouterConnection",
                                           "OpenRouter didn't connect Parleyminder (%1). Try Connect OpenRouter… again.")
            .arg(m_text);
    case Kind::listener:
        //: %1 = the system's error
        return QCoreApplication::translate("OpenRouterConnection",
                                           "Parleyminder couldn't wait for OpenRouter's answer: %1")
            .arg(m_text);
    }
    return {};
}

const char* OpenRouterConnection::Failure::caseName() const
{
    switch (m_kind) {
    case Kind::timedOut: return "timedOut";
    case Kind::denied: return "denied";
    case Kind::listener: return "listener";
    }
    // Each kind returns above. A kind added without a case would run into undefined behaviour
    // here, whereas localizedDescription() would return an empty text.
    Q_UNREACHABLE();
}

OpenRouterConnection::OpenRouterConnection(OpenRouterAPI api, double timeout, OpenBrowser openBrowser)
    : api(std::move(api))
    , timeout(timeout)
    , openBrowser(std::move(openBrowser))
{
}

const QUrl& OpenRouterConnection::authorizationPage()
{
    static const QUrl url
        = WebAddress::fixed(QStringLiteral("https://") + QLatin1String(AppInfo::kOpenRouterHost) + QStringLiteral("/auth"));
    return url;
}

QString OpenRouterConnection::connect() const
{
    // Made first, so that a failing random source ends the call before the listener is started or
    // the browser opened.
    const PKCE pkce = PKCE::make(randomBytes);
    // Its destructor finishes it on every road out, which closes the port.
    OAuthCallbackListener listener(timeout, startTimer);
    QUrl callback;
    callback.setScheme(QStringLiteral("http"));
    callback.setHost(QStringLiteral("localhost"));
    // The port is known only once the listener has started, so the callback can't be completed
    // earlier. It also means the listener is already running when the browser opens and can come
    // back.
    callback.setPort(listener.start());
    callback.setPath(QStringLiteral("/callback"));
    openBrowser(pkce.authorizationURL(callback));
    const QString code = listener.code();
    // A code works only once: the exchange is never sent again.
    return api.exchange(code, pkce.verifier());
}

} // namespace pm
