#pragma once
// What the user is told when OpenRouter, the account's model API or Gemini's chat endpoint
// fails: key rejected, out of credits, refused, wrong region, zero retention, interrupted,
// another status, an unreadable answer, or a code exchange that didn't hand over a key;
// each names its provider, and some the page that fixes them.
// A plain value; thrown and caught on any thread.

#include "Foundation/AppErrorWithCases.h"
#include "Models/AccountLink.h"
#include "Models/CreditLimit.h"
#include "Models/OpenRouterAPI.h"

#include <QList>
#include <QString>
#include <optional>

namespace pm {

class OpenRouterError : public AppErrorWithCases {
public:
    enum class Kind {
        keyRejected,
        outOfCredits,
        codeRejected,
        exchangeFailed,
        refused,
        wrongRegion,
        zeroRetention,
        interrupted,
        api,
        invalidResponse,
    };

    static OpenRouterError keyRejected(const QString& provider);
    static OpenRouterError outOfCredits(const QString& provider, const QString& message, CreditLimit limit);
    static OpenRouterError codeRejected(const QString& provider, const QString& message);
    static OpenRouterError exchangeFailed(const QString& provider, const QString& why);
    static OpenRouterError refused(const QString& provider, const QString& message);
    static OpenRouterError wrongRegion(const QString& provider, const QList<OpenRouterAPI::Region>& permitted,
                                       const QString& message);
    static OpenRouterError zeroRetention(const QString& provider, const QString& message);
    static OpenRouterError interrupted(const QString& provider, const QString& why);
    static OpenRouterError api(const QString& provider, int status, const QString& message);
    static OpenRouterError invalidResponse(const QString& provider, const QString& what);

    Kind kind() const { return m_kind; }
    const QString& provider() const { return m_provider; }
    // The server's message, or the clause saying why or what, by case.
    const QString& text() const { return m_text; }
    int status() const { return m_status; }
    const CreditLimit& limit() const { return m_limit; }
    const QList<OpenRouterAPI::Region>& permitted() const { return m_permitted; }

    QString localizedDescription() const override;
    // The page that fixes it: privacy settings, credits or keys; none for most cases.
    std::optional<AccountLink> accountLink() const;

    bool operator==(const OpenRouterError& other) const
    {
        return m_kind == other.m_kind && m_provider == other.m_provider && m_text == other.m_text
            && m_status == other.m_status && m_limit == other.m_limit && m_permitted == other.m_permitted;
    }

private:
    OpenRouterError(Kind kind, QString provider, QString text);

    const char* caseName() const override;

    QString keyRejectedDescription() const;
    QString outOfCreditsDescription() const;
    QString wrongRegionDescription() const;

    Kind m_kind;
    QString m_provider;
    QString m_text;
    int m_status = 0;
    CreditLimit m_limit;
    QList<OpenRouterAPI::Region> m_permitted;
};

} // namespace pm
