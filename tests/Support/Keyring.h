#pragma once
// The private keyring that scripts/keyring-harness.sh starts, as the keyring tests meet it:
// whether it runs, the secret-tool command line on it, and locking, unlocking, deleting and
// making again its "login" collection. Stateless; the test's thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

namespace pm::test::Keyring {

// Why the keyring tests can't run here; none under the harness.
std::optional<QString> missing();

// One item as `secret-tool search --all` shows it.
struct Item {
    QString path;   // the item's place in its collection ("/1")
    QString label;
    QByteArray secret;
    bool operator==(const Item&) const = default;
};

inline void PrintTo(const Item& item, std::ostream* out)
{
    *out << "{" << item.path.toStdString() << ", \"" << item.label.toStdString() << "\", \"" << item.secret.toStdString()
         << "\"}";
}

// Runs secret-tool with the input on its standard input; its output, or none when it failed
// or took more than ten seconds.
std::optional<QByteArray> secretTool(const QStringList& arguments, const QByteArray& input = {});
// The items whose service and account attributes are these, in the order secret-tool gives.
QList<Item> items(const QString& service, const QString& account);
// Removes every item with these attributes.
void clear(const QString& service, const QString& account);

// Locks the "login" collection, or unlocks it with the harness's password (no prompt).
bool lockLogin();
bool unlockLogin();
// Deletes the "login" collection with its items, which leaves the keyring without a default
// collection; then makes it again, empty, unlocked and the default.
bool deleteLogin();
bool restoreLogin();

} // namespace pm::test::Keyring
