#include "Platform/Secrets/KeychainPassword.h"

#include "Foundation/Trimming.h"
#include "Platform/GLibHandles.h"
#include "Platform/Secrets/SecretService.h"

#include <QCoreApplication>
#include <QSet>
#include <libsecret/secret.h>
#include <memory>

namespace pm {

namespace {

using namespace GLibHandles;

struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct TableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using ValueHandle = std::unique_ptr<SecretValue, ValueUnref>;
using TableHandle = std::unique_ptr<GHashTable, TableUnref>;

constexpr SecretSchema schemaMatching(SecretSchemaFlags flags)
{
    return {
        "com.northwick.parleyminder.Password",
        flags,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
}

// One schema for every item the program writes; searched this way, items of other schemas
// (another program's, secret-tool's) with the same attributes match too.
const SecretSchema* schema()
{
    static const SecretSchema schema = schemaMatching(SECRET_SCHEMA_DONT_MATCH_NAME);
    return &schema;
}

// The same schema matching only the items written with it.
const SecretSchema* ownSchema()
{
    static const SecretSchema schema = schemaMatching(SECRET_SCHEMA_NONE);
    return &schema;
}

QString pathOf(gpointer item)
{
    return QString::fromUtf8(g_dbus_proxy_get_object_path(G_DBUS_PROXY(item)));
}

QString trimmed(const QString& text)
{
    return Trimming::trimmed(text, Trimming::isWhiteSpace);
}

[[noreturn]] void fail(const ErrorHandle& error, KeychainPassword::Failure::Action action)
{
    throw KeychainPassword::Failure(error ? error->code : 0, action,
                                    error && error->message ? QString::fromUtf8(error->message) : QString());
}

// The paths of the items a store just wrote: the program's own items in the default collection
// (a store replaces the one there with the same attributes).
QSet<QString> storedPaths(::SecretService* service, GHashTable* attributes)
{
    ErrorSlot error;
    const ObjectHandle<SecretCollection> collection(secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
    if (!collection)
        fail(error.take(), KeychainPassword::Failure::Action::save);
    const ObjectListHandle items(secret_collection_search_sync(collection.get(), ownSchema(), attributes,
                                                               SECRET_SEARCH_ALL, nullptr, error.out()));
    if (ErrorHandle failure = error.take())
        fail(failure, KeychainPassword::Failure::Action::save);
    QSet<QString> paths;
    for (GList* item = items.get(); item; item = item->next)
        paths.insert(pathOf(item->data));
    return paths;
}

// Removes every item with the attributes, of any schema and in any collection, except the
// one just stored. Reads take any of them, so one left behind could be read in its place.
void removeOthers(GHashTable* attributes)
{
    ErrorSlot error;
    const ObjectHandle<::SecretService> service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, error.out()));
    if (!service)
        fail(error.take(), KeychainPassword::Failure::Action::save);
    const QSet<QString> stored = storedPaths(service.get(), attributes);
    // Without the new item in sight, "the others" could be all of them.
    if (stored.isEmpty())
        return;
    const ObjectListHandle items(secret_service_search_sync(service.get(), schema(), attributes, SECRET_SEARCH_ALL,
                                                            nullptr, error.out()));
    if (ErrorHandle failure = error.take())
        fail(failure, KeychainPassword::Failure::Action::save);
    for (GList* item = items.get(); item; item = item->next)
        if (!stored.contains(pathOf(item->data))
            && !secret_item_delete_sync(SECRET_ITEM(item->data), nullptr, error.out()))
            fail(error.take(), KeychainPassword::Failure::Action::save);
}

} // namespace

KeychainPassword::Failure::Failure(int status, Action action, QString reason)
    : m_status(status)
    , m_action(action)
    , m_reason(std::move(reason))
{
}

KeychainPassword::Failure KeychainPassword::Failure::noDefaultKeyring(int status, QString variable)
{
    Failure failure(status, Action::save, {});
    failure.m_variable = std::move(variable);
    return failure;
}

QString KeychainPassword::Failure::localizedDescription() const
{
    if (m_variable) {
        //: %1 = the environment variable read in place of a saved key, such as GEMINI_API_KEY
        return QCoreApplication::translate("KeychainPassword", "No default keyring is set up: create or unlock one in "
                                                               "the desktop's passwords app, or set %1")
            .arg(*m_variable);
    }
    const QString reason = !m_reason.isEmpty()
        ? m_reason
        //: In place of the system's reason when it gives none: %1 = the error code
        : QCoreApplication::translate("KeychainPassword", "error %1").arg(qint64(m_status));
    //: %1 = the system's reason
    return m_action == Action::save
        ? QCoreApplication::translate("KeychainPassword", "The API key couldn't be saved in the keyring: %1").arg(reason)
        //: %1 = the system's reason
        : QCoreApplication::translate("KeychainPassword", "The API key couldn't be removed from the keyring: %1").arg(reason);
}

KeychainPassword::KeychainPassword(QString service, QString account, QString label)
    : m_service(std::move(service))
    , m_account(std::move(account))
    , m_label(std::move(label))
{
}

std::optional<QString> KeychainPassword::read() const
{
    ErrorSlot error;
    const ValueHandle value(secret_password_lookup_binary_sync(schema(), nullptr, error.out(), "service",
                                                               m_service.toUtf8().constData(), "account",
                                                               m_account.toUtf8().constData(), nullptr));
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    const QString secret = trimmed(QString::fromUtf8(bytes, qsizetype(length)));
    return secret.isEmpty() ? std::nullopt : std::optional(secret);
}

bool KeychainPassword::exists() const
{
    ErrorSlot error;
    const ObjectListHandle items(secret_password_search_sync(schema(), SECRET_SEARCH_NONE, nullptr, error.out(),
                                                             "service", m_service.toUtf8().constData(), "account",
                                                             m_account.toUtf8().constData(), nullptr));
    return items != nullptr;
}

void KeychainPassword::write(const std::optional<QString>& secret) const
{
    const QString text = trimmed(secret.value_or(QString()));
    ErrorSlot error;
    if (text.isEmpty()) {
        // FALSE without an error means there was nothing to remove.
        secret_password_clear_sync(schema(), nullptr, error.out(), "service", m_service.toUtf8().constData(),
                                   "account", m_account.toUtf8().constData(), nullptr);
        if (ErrorHandle failure = error.take())
            fail(failure, Failure::Action::remove);
        return;
    }
    // The new secret is stored first, replacing the program's own item in the same call, and
    // only then are other items with the same service and account removed: a save that fails
    // loses no key, and one that succeeds leaves the new secret the only one to read.
    const QByteArray service = m_service.toUtf8();
    const QByteArray account = m_account.toUtf8();
    const gboolean stored = secret_password_store_sync(ownSchema(), SECRET_COLLECTION_DEFAULT,
                                                       m_label.toUtf8().constData(), text.toUtf8().constData(),
                                                       nullptr, error.out(), "service", service.constData(),
                                                       "account", account.constData(), nullptr);
    if (!stored) {
        ErrorHandle failure = error.take();
        // The keyring's reason then names a D-Bus path; what helps is where to make one.
        if (SecretService::hasDefaultCollection() == false)
            throw Failure::noDefaultKeyring(failure ? failure->code : 0, m_account);
        fail(failure, Failure::Action::save);
    }
    const TableHandle attributes(
        secret_attributes_build(schema(), "service", service.constData(), "account", account.constData(), nullptr));
    removeOthers(attributes.get());
}

} // namespace pm
