#pragma once
// The maker's gateway as the account sections fake it: a canned transport that answers by
// method and path (sign-in start and confirmation, the account, a checkout, sign-out, the offer,
// an invitation, else 404), with the fixed values both sections compare only with themselves.
// Stateless; the transport answers on any thread.

#include "Network/MockTransport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class FakeGateway {
public:
    static const QUrl& base();
    static const QString kToken;        // ten characters in three parts
    static const QString kEmail;        // in lower case
    static const QString kSecret;       // the sign-in secret
    static const QString kRightCode;
    static const QString kWrongCode;    // six digits, a blank after the third
    static const QString kSession;
    static const QString kPaymentPage;  // on the payment service's checkout host

    // What differs between the sections' gateways.
    struct Answers {
        std::function<HTTPResponse()> account;  // "/v1/account"
        std::function<QString()> session;       // the checkout's session; kSession when empty
        bool referralOffered = false;           // the offer's "referral" is "available"
    };

    static std::shared_ptr<MockTransport> transport(Answers answers);
    // The gateway's speech table: MAI-Transcribe 2 at 0.28 € an hour, with speakers and word times.
    static const QByteArray& speechTable();
    // A request's body read as a JSON object; none when it isn't bytes or isn't an object.
    // Bytes that aren't JSON throw DecodingError.
    static std::optional<QJsonObject> bodyObject(const HTTPRequest& request);
    // 200 and the JSON object.
    static HTTPResponse json(const QByteArray& object);
};

} // namespace pm
