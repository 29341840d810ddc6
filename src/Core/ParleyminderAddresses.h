#pragma once
// The maker's addresses: the gateway's one fixed base address and the base of its
// OpenRouter-shaped model API (the gateway's client is Models/ParleyminderGateway); also the
// product's web address that transcripts carry. Constants made once on first use; any thread.

#include <QString>
#include <QUrl>

namespace pm {

class ParleyminderAddresses {
public:
    // The built-in server: an https base address with no path.
    static const QUrl& server();
    // The gateway's base address; always equal to server().
    static const QUrl& address();
    // address() with the path component "v1" appended.
    static const QUrl& apiAddress();
    // The product's web address as text: an https address on the product's domain.
    static QString siteURL();
};

} // namespace pm
