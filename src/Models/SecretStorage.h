#pragma once
// Where saved secrets are kept: the desktop keyring in the program, memory in the checks.
// An interface; implementations may be called from any thread.

#include "Models/Credential.h"

#include <QString>
#include <optional>

namespace pm {

class SecretStorage {
public:
    virtual ~SecretStorage() = default;

    // The saved secret, or none. Never fails.
    virtual std::optional<QString> read(Credential credential) const = 0;
    // Saves the secret; none, or a text blank after trimming, removes the saved one.
    // Throws an AppError whose description tells the user what failed.
    virtual void write(const std::optional<QString>& secret, Credential credential) = 0;
    // Whether a secret is saved, told without reading it.
    virtual bool exists(Credential credential) const = 0;
};

} // namespace pm
