#pragma once
// The client of the maker's gateway, the server of the prepaid account: sign-in by a code
// sent by e-mail, the account and its balance, credit packs bought on a payment page, the
// free credit on offer, invitations. One request per operation, never retried; the answer's
// status checked and its JSON read into a record. Keeps no token and no state of its own.
// A plain value; any thread, several calls at once (they share only the transport).

#include "Foundation/AppErrorWithCases.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace pm {

class HTTPTransport;
struct HTTPResponse;

class ParleyminderGateway {
public:
    // A started e-mail sign-in.
    struct PendingSignIn {
        QString pending;
        QString secret;
        bool operator==(const PendingSignIn&) const = default;
    };

    // What a code achieved.
    struct SignInConfirmation {
        enum class Kind { signedIn, wrongCode, expired };
        Kind kind = Kind::expired;
        QString token;    // signedIn: the token for this computer
        QString account;  // signedIn: the account's id
        QString email;    // signedIn: the account's address; empty when the gateway gave none
        int attemptsLeft = 0;  // wrongCode

        static SignInConfirmation signedIn(QString token, QString account, QString email);
        static SignInConfirmation wrongCode(int attemptsLeft);
        static SignInConfirmation expired();
        bool operator==(const SignInConfirmation&) const = default;
    };

    // The account as the gateway shows it; amounts in `currency`.
    struct AccountView {
        struct Entry {
            QString kind;  // "purchase", "grant", "usage"; only "purchase" is interpreted
            double amount = 0;
            std::optional<QString> key;  // a payment-page purchase: "stripe:" + the session id
            bool operator==(const Entry&) const = default;
        };

        QString id;
        std::optional<QString> email;
        QString currency;
        double balance = 0;
        double held = 0;
        double available = 0;
        double grants = 0;
        std::optional<QDateTime> nextExpiry;
        std::optional<QString> referralLink;
        std::optional<qint64> lastPack;  // euros
        std::optional<QList<Entry>> entries;

        // Whether the ledger holds the purchase made in this payment session.
        bool holdsPurchase(const QString& session) const;
        bool operator==(const AccountView&) const = default;
    };

    struct Checkout {
        QUrl url;  // the payment page, always https
        std::optional<QString> session;
        bool operator==(const Checkout&) const = default;
    };

    struct Offer {
        bool grant = false;     // the new-account grant is still given
        bool referral = false;  // credit for an accepted invitation is given
        double grantEuros = 0;
        double referralEuros = 0;
        bool operator==(const Offer&) const = default;
    };

    class Failure : public AppErrorWithCases {
    public:
        enum class Kind { status, invalidResponse, signedOut };

        // An unsuccessful status with the server's message (or the words for the status).
        static Failure status(int status, QString message);
        // A successful answer that couldn't be used; the clause says what was wrong.
        static Failure invalidResponse(QString clause);
        // The gateway no longer knows the token.
        static Failure signedOut();

        Kind kind() const { return m_kind; }
        int statusCode() const { return m_status; }
        const QString& text() const { return m_text; }

        QString localizedDescription() const override;
        bool operator==(const Failure& other) const
        {
            return m_kind == other.m_kind && m_status == other.m_status && m_text == other.m_text;
        }

    private:
        Failure(Kind kind, int status, QString text);

        const char* caseName() const override;

        Kind m_kind;
        int m_status;
        QString m_text;
    };

    // The built-in gateway over the application's transport.
    ParleyminderGateway();
    ParleyminderGateway(QUrl baseURL, std::shared_ptr<HTTPTransport> transport);

    const QUrl& baseURL() const { return m_baseURL; }

    // Every operation blocks on the caller's thread and throws Failure, the transport's
    // errors unchanged, or CancellationError when the exchange was cancelled.

    // The referral is sent only when it has at least one character.
    PendingSignIn startSignIn(const QString& email, const QString& label,
                              const std::optional<QString>& referral = std::nullopt) const;
    // Sends only the code's ASCII digits.
    SignInConfirmation confirmSignIn(const PendingSignIn& pending, const QString& code) const;
    AccountView account(const QString& token) const;
    Checkout checkout(const QString& token, int pack) const;
    void signOut(const QString& token) const;
    Offer offer() const;
    // The address the invitation was e-mailed to.
    QString sendInvitation(const QString& token) const;

    // The ASCII digits "0" to "9" of the text, in order; everything else dropped.
    static QString digits(const QString& text);
    // The name by which a sign-in labels this computer: its host name.
    static QString computerLabel();
    // The credit packs, in euros, in the order they are offered.
    static const QList<int>& packs();
    // A date of the gateway's answers: ISO 8601 with or without fractional seconds; none
    // when the text is no such date.
    static std::optional<QDateTime> date(const QString& text);

private:
    HTTPResponse exchange(const QString& method, const QString& path, const std::optional<QString>& token,
                          const std::optional<QJsonObject>& json = std::nullopt) const;

    QUrl m_baseURL;
    std::shared_ptr<HTTPTransport> m_transport;
};

} // namespace pm
