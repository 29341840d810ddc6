/*
 * Each operation builds a path and an optional JSON body, passes them through one common exchange,
 * checks the status and then reads the body into a record. The exchange returns unsuccessful
 * statuses like any other answer, so the check has to come before the reading. Readers signal a
 * fault by throwing DecodingError, which is turned into an invalid-response Failure in a single
 * place. Confirming a sign-in code has its own status rules, because there some error statuses are
 * ordinary outcomes.
 */
#include "Models/ParleyminderGateway.h"

#include "Core/ParleyminderAddresses.h"
#include "Foundation/DecodingError.h"
#include "Foundation/HTTPStatusText.h"
#include "Foundation/ISODate.h"
#include "Foundation/JSONRecord.h"
#include "Foundation/JSONWriter.h"
#include "Foundation/Trimming.h"
#include "Foundation/URLPath.h"
#include "Network/CurlTransport.h"
#include "Network/HTTPFailure.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSysInfo>

namespace pm {

namespace {

using Failure = ParleyminderGateway::Failure;
using AccountView = ParleyminderGateway::AccountView;

constexpr double kGatewayTimeout = 30;
// Faults name the key alone, in straight quotes.
constexpr JSONRecord::Wording kGatewayWording = JSONRecord::Wording::keys;
const QString kPost = QStringLiteral("POST");
const QString kGet = QStringLiteral("GET");

// Reads a successful answer; any fault of its JSON makes the answer unusable.
template <typename Read>
auto decode(const QByteArray& body, const Read& read)
{
    // The whole reader runs inside the try, so a DecodingError from a nested helper, such as a bad
    // expiry date or ledger line, is converted as well. A reader called outside this function
    // would let DecodingError escape to the caller.
    try {
        return read(JSONRecord::parse(body, kGatewayWording));
    } catch (const DecodingError& error) {
        //: In "Unexpected answer from Parleyminder's server: %1". %1 = the decoding error
        throw Failure::invalidResponse(QCoreApplication::translate("ParleyminderGateway", "it couldn't be read (%1)")
                                           .arg(error.localizedDescription()));
    }
}

// The server's own message in an error body, else the words for the status.
QString message(const HTTPResponse& response)
{
    // Nothing here throws on a strange body. Text that isn't JSON gives an empty object, and a
    // missing or wrongly typed member gives an empty string, so an HTML error page ends in the
    // words for the status.
    const QJsonObject error = QJsonDocument::fromJson(response.body).object().value(QStringLiteral("error")).toObject();
    const QString text = Trimming::trimmed(error.value(QStringLiteral("message")).toString(), Trimming::isWhiteSpace);
    return text.isEmpty() ? HTTPStatusText::localizedString(response.status) : HTTPFailure::serviceWords(text);
}

// The status rule of every operation but the confirmation of a code.
void requireSuccess(const HTTPResponse& response)
{
    if (response.isSuccess())
        return;
    // 401 has to be tested before the general case, or a token that is no longer accepted would be
    // reported as an ordinary server error.
    if (response.status == 401)
        throw Failure::signedOut();
    throw Failure::status(response.status, message(response));
}

QDateTime expiryDate(const QString& text)
{
    // A date that is present but malformed makes the whole account answer unusable instead of
    // being dropped.
    if (std::optional<QDateTime> date = ParleyminderGateway::date(text))
        return *date;
    throw DecodingError(QStringLiteral("not an ISO 8601 date: ") + text);
}

QList<AccountView::Entry> entries(const QJsonArray& array)
{
    QList<AccountView::Entry> entries;
    for (const QJsonValue& value : array) {
        // One element that isn't an object rejects the entire ledger; lines are never skipped. A
        // line must have a kind and an amount, while its key may be missing.
        if (!value.isObject())
            throw DecodingError(QCoreApplication::translate("ParleyminderGateway", "a ledger line isn't an object"));
        const JSONRecord line(value.toObject(), kGatewayWording);
        entries.append({line.requiredString(QStringLiteral("kind")), line.requiredNumber(QStringLiteral("amount")),
                        line.string(QStringLiteral("key"))});
    }
    return entries;
}

AccountView accountView(const JSONRecord& fields)
{
    AccountView view;
    view.id = fields.requiredString(QStringLiteral("id"));
    view.email = fields.string(QStringLiteral("email"));
    view.currency = fields.requiredString(QStringLiteral("currency"));
    view.balance = fields.requiredNumber(QStringLiteral("balance"));
    view.held = fields.requiredNumber(QStringLiteral("held"));
    view.available = fields.requiredNumber(QStringLiteral("available"));
    view.grants = fields.requiredNumber(QStringLiteral("grants"));
    // Without an expiry the field stays empty; expiryDate is called only when there is a text to
    // parse.
    if (std::optional<QString> expiry = fields.string(QStringLiteral("nextExpiry")))
        view.nextExpiry = expiryDate(*expiry);
    view.referralLink = fields.string(QStringLiteral("referralLink"));
    view.lastPack = fields.integer(QStringLiteral("lastPack"));
    // A missing ledger stays distinct from an empty one: no value against a list with no lines.
    // holdsPurchase answers false for both.
    if (std::optional<QJsonArray> lines = fields.array(QStringLiteral("entries")))
        view.entries = entries(*lines);
    return view;
}

// Offer parts that name no amount get the amounts the gateway has always given.
std::pair<bool, double> offerPart(const JSONRecord& part, double defaultEuros)
{
    // The availability flag is required, the amount is not. For the grant, {"available": true}
    // gives true and 0.2, while {"available": true, "euros": 0.5} gives true and 0.5.
    return {part.requiredBoolean(QStringLiteral("available")),
            part.number(QStringLiteral("euros")).value_or(defaultEuros)};
}

} // namespace

ParleyminderGateway::ParleyminderGateway()
    : ParleyminderGateway(ParleyminderAddresses::address(), CurlTransport::sharedTransport())
{
}

ParleyminderGateway::ParleyminderGateway(QUrl baseURL, std::shared_ptr<HTTPTransport> transport)
    : m_baseURL(std::move(baseURL))
    , m_transport(std::move(transport))
{
}

// Sends one request and returns the answer whatever its status, so every caller must check the
// status itself. Without a token there is no Authorization header, and without JSON neither a body
// nor a Content-Type is set, as in signOut and sendInvitation.
HTTPResponse ParleyminderGateway::exchange(const QString& method, const QString& path,
                                           const std::optional<QString>& token,
                                           const std::optional<QJsonObject>& json) const
{
    HTTPRequest request;
    request.method = method;
    request.url = URLPath::appending(m_baseURL, path);
    request.headers.insert(QStringLiteral("Accept"), QStringLiteral("application/json"));
    if (token)
        request.headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token);
    if (json) {
        request.headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        request.body = HTTPRequest::Body::fromData(JSONWriter::write(*json));
    }
    request.timeout = kGatewayTimeout;
    return m_transport->sendCancellable(request);
}

ParleyminderGateway::PendingSignIn ParleyminderGateway::startSignIn(const QString& email, const QString& label,
                                                                    const std::optional<QString>& referral) const
{
    QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("label"), label}};
    // An empty referral is treated like none: the member is left out of the body rather than sent
    // as an empty string.
    if (referral && !referral->isEmpty())
        body.insert(QStringLiteral("referral"), *referral);
    const HTTPResponse response = exchange(kPost, QStringLiteral("auth/start"), std::nullopt, body);
    requireSuccess(response);
    return decode(response.body, [](const JSONRecord& fields) {
        return PendingSignIn{fields.requiredString(QStringLiteral("pending")), fields.requiredString(QStringLiteral("secret"))};
    });
}

ParleyminderGateway::SignInConfirmation ParleyminderGateway::confirmSignIn(const PendingSignIn& pending,
                                                                          const QString& code) const
{
    // The code may be typed with spaces or dashes: "123 456" goes out as "123456". A text without
    // digits goes out as an empty code.
    const QJsonObject body{{QStringLiteral("pending"), pending.pending},
                           {QStringLiteral("secret"), pending.secret},
                           {QStringLiteral("code"), digits(code)}};
    const HTTPResponse response = exchange(kPost, QStringLiteral("auth/confirm"), std::nullopt, body);
    // 410 and 403 are answers about the code, so they are returned as values and must be tested
    // before the general success check, which would throw for them. requireSuccess isn't used
    // here, so a 401 becomes a status failure, not signedOut: no token was sent that could have
    // been refused.
    if (response.status == 410)
        return SignInConfirmation::expired();
    if (response.status == 403) {
        // A 403 counts as a wrong code only when the body says how many attempts are left. Any
        // other 403 body falls through to the catch and is reported as a plain status failure.
        try {
            return SignInConfirmation::wrongCode(
                int(JSONRecord::parse(response.body, kGatewayWording).requiredInteger(QStringLiteral("attemptsLeft"))));
        } catch (const DecodingError&) {
            throw Failure::status(response.status, message(response));
        }
    }
    if (!response.isSuccess())
        throw Failure::status(response.status, message(response));
    // Readable JSON that doesn't describe a finished sign-in gives no value, which keeps "the
    // answer has no token" apart from "it couldn't be read". The status must be exactly
    // "signed-in", the token non-empty and the account present; a missing e-mail address becomes
    // an empty string.
    const std::optional<SignInConfirmation> confirmation = decode(response.body, [](const JSONRecord& fields) {
        const QString status = fields.requiredString(QStringLiteral("status"));
        const std::optional<QString> token = fields.string(QStringLiteral("token"));
        const std::optional<QString> account = fields.string(QStringLiteral("account"));
        const std::optional<QString> email = fields.string(QStringLiteral("email"));
        if (status != QLatin1String("signed-in") || !token || token->isEmpty() || !account)
            return std::optional<SignInConfirmation>();
        return std::optional(SignInConfirmation::signedIn(*token, *account, email.value_or(QString())));
    });
    if (!confirmation)
        //: In "Unexpected answer from Parleyminder's server: %1"
        throw Failure::invalidResponse(QCoreApplication::translate("ParleyminderGateway", "the answer has no token"));
    return *confirmation;
}

ParleyminderGateway::AccountView ParleyminderGateway::account(const QString& token) const
{
    const HTTPResponse response = exchange(kGet, QStringLiteral("v1/account"), token);
    requireSuccess(response);
    return decode(response.body, accountView);
}

ParleyminderGateway::Checkout ParleyminderGateway::checkout(const QString& token, int pack) const
{
    const HTTPResponse response =
        exchange(kPost, QStringLiteral("v1/checkout"), token, QJsonObject{{QStringLiteral("pack"), pack}});
    requireSuccess(response);
    const auto [text, session] = decode(response.body, [](const JSONRecord& fields) {
        return std::pair(fields.requiredString(QStringLiteral("url")), fields.string(QStringLiteral("session")));
    });
    // The scheme as written: the payment page is only ever https.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !text.startsWith(QLatin1String("https:")))
        //: In "Unexpected answer from Parleyminder's server: %1"
        throw Failure::invalidResponse(
            QCoreApplication::translate("ParleyminderGateway", "the payment page's address can't be read"));
    return {url, session};
}

void ParleyminderGateway::signOut(const QString& token) const
{
    // The body of a successful answer is ignored. If the gateway no longer knows the token, this
    // throws signedOut, so a caller has to expect that failure even while signing out.
    requireSuccess(exchange(kPost, QStringLiteral("v1/signout"), token));
}

ParleyminderGateway::Offer ParleyminderGateway::offer() const
{
    const HTTPResponse response = exchange(kGet, QStringLiteral("v1/offer"), std::nullopt);
    requireSuccess(response);
    return decode(response.body, [](const JSONRecord& fields) {
        // Both parts must be present, even when neither is available. The Offer below is filled by
        // position, both flags first and then both amounts; swapping two neighbours of the same
        // type would still compile.
        const auto [grant, grantEuros] = offerPart(fields.requiredRecord(QStringLiteral("grant")), 0.2);
        const auto [referral, referralEuros] = offerPart(fields.requiredRecord(QStringLiteral("referral")), 1.0);
        return Offer{grant, referral, grantEuros, referralEuros};
    });
}

QString ParleyminderGateway::sendInvitation(const QString& token) const
{
    const HTTPResponse response = exchange(kPost, QStringLiteral("v1/invitation"), token);
    requireSuccess(response);
    return decode(response.body, [](const JSONRecord& fields) { return fields.requiredString(QStringLiteral("email")); });
}

QString ParleyminderGateway::digits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // The explicit range matters: QChar::isDigit would also accept decimal digits of other
        // scripts, such as Arabic-Indic ones.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

QString ParleyminderGateway::computerLabel()
{
    return QSysInfo::machineHostName();
}

const QList<int>& ParleyminderGateway::packs()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const QList<int> euros{10, 25, 50};
    return euros;
}

std::optional<QDateTime> ParleyminderGateway::date(const QString& text)
{
    return ISODate::parse(text);
}

bool ParleyminderGateway::AccountView::holdsPurchase(const QString& session) const
{
    if (!entries)
        return false;
    // Session "abc" looks for the key "stripe:abc". The kind has to match too, so a line of
    // another kind with that key isn't taken for the purchase, and a line without a key never
    // matches.
    const QString key = QStringLiteral("stripe:") + session;
    return std::any_of(entries->begin(), entries->end(), [&](const Entry& entry) {
        return entry.kind == QLatin1String("purchase") && entry.key == key;
    });
}

} // namespace pm
