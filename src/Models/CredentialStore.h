#pragma once
// Where each credential comes from for the rest of the program: a secret the user saved wins,
// else the credential's environment variable. Holds the storage in use and a snapshot of the
// environment taken when the store was made: later changes to the process aren't seen. Every
// secret it reads is held by SecretMask from then on, so that no service's message shows it.
// A plain value, copied freely; any thread.

#include "Models/Credential.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace pm {

class SecretStorage;

struct CredentialStore {
    enum class Source { settings, environment };

    struct Secret {
        QString value;
        Source source = Source::settings;
        bool operator==(const Secret&) const = default;
    };

    std::shared_ptr<SecretStorage> storage;
    QHash<QString, QString> environment;  // variable name → value

    // The keyring and the process environment as they are now.
    static CredentialStore system();
    static QHash<QString, QString> processEnvironment();

    // The variable's value trimmed of white space; none when absent or blank. Names match exactly.
    std::optional<QString> environmentKey(Credential credential) const;
    // The saved secret (settings), else the environment's; none when neither has one.
    std::optional<Secret> secret(Credential credential) const;
    // Where the credential would come from, without reading a saved secret.
    std::optional<Source> source(Credential credential) const;
};

} // namespace pm
