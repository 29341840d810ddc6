#pragma once
// One password item in the desktop keyring (the Secret Service, through libsecret), found by
// its "service" and "account" attributes; its label is written with it and plays no part in
// finding it. Items that other programs made with the same attributes are found too. The
// account names the environment variable the program reads in the item's place.
// A plain value holding no handle; any thread (each call is a synchronous D-Bus exchange).

#include "Foundation/AppError.h"

#include <QString>
#include <optional>

namespace pm {

class KeychainPassword {
public:
    // A save or removal the keyring refused.
    class Failure : public AppError {
    public:
        enum class Action { save, remove };

        // reason: the keyring's own message; empty when it gave none.
        Failure(int status, Action action, QString reason);
        // A save that found no default keyring to go to; `variable` can stand in for it.
        static Failure noDefaultKeyring(int status, QString variable);

        int status() const { return m_status; }
        Action action() const { return m_action; }
        bool lacksDefaultKeyring() const { return m_variable.has_value(); }
        // "The API key couldn't be saved in the keyring: <reason>"; without a reason of the
        // keyring's own, "error <status>". Without a default keyring, what the user can do.
        QString localizedDescription() const override;

    private:
        int m_status;
        Action m_action;
        QString m_reason;
        std::optional<QString> m_variable;
    };

    KeychainPassword(QString service, QString account, QString label);

    const QString& service() const { return m_service; }
    const QString& account() const { return m_account; }
    const QString& label() const { return m_label; }

    // The secret trimmed of white space at both ends; none when there is no item, it is blank,
    // or the keyring can't be reached or refuses. Never fails.
    std::optional<QString> read() const;

    // Whether an item exists, told without unlocking anything or loading the secret.
    bool exists() const;

    // Saves the trimmed secret, replacing an older one in one step: a failed save leaves the
    // older secret in place. The new item is then left the only one with this service and
    // account, whoever made the others; when one of them can't be removed the save fails
    // with the new secret stored. None or blank removes the item; removing nothing succeeds.
    // Throws Failure.
    void write(const std::optional<QString>& secret) const;

private:
    QString m_service;
    QString m_account;
    QString m_label;
};

} // namespace pm
