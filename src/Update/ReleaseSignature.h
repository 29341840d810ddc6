#pragma once
// Proof that a release comes from Parleyminder's developer: an Ed25519 signature over the
// release's identifier, version, build and archive digest, checked against a public key.
// Stateless; any thread.

#include <QByteArray>
#include <QString>

namespace pm {

struct AppRelease;

namespace ReleaseSignature {

// What the developer signs: "parleyminder-update-v1\n" and the identifier, version, build and
// digest, each ended by a line feed.
QByteArray message(const QString& identifier, const AppRelease& release, const QString& sha256);

// Throws UpdateError::untrusted unless release.signature is the signature of message() by the
// key (Base64 of its 32 raw bytes, as builds compile it in); UpdateError::localBuild for no key.
void verify(const AppRelease& release, const QString& sha256, const QString& identifier, const QString& publicKey);

} // namespace ReleaseSignature

} // namespace pm
