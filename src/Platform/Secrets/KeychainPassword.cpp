#include "Platform/Secrets/KeychainPassword.h"

#include "Foundation/Trimming.h"

#include <QCoreApplication>
#include <libsecret/secret.h>
#include <memory>

namespace pm {

namespace {

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct ObjectListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;
using ValueHandle = std::unique_ptr<SecretValue, ValueUnref>;
using ObjectListHandle = std::unique_ptr<GList, ObjectListFree>;

// Reads the error a libsecret call left into its owner.
class ErrorSlot {
public:
    GError** out() { return &m_error; }
    ErrorHandle take() { return ErrorHandle(std::exchange(m_error, nullptr)); }
    ~ErrorSlot() { take(); }

private:
    GError* m_error = nullptr;
};

// One schema for every item; items of other schemas with the same attributes match too.
const SecretSchema* schema()
{
    static const SecretSchema schema = {
        "com.northwick.parleyminder.Password",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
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

} // namespace

KeychainPassword::Failure::Failure(int status, Action action, QString reason)
    : m_status(status)
    , m_action(action)
    , m_reason(std::move(reason))
{
}

QString KeychainPassword::Failure::localizedDescription() const
{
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
    // The Secret Service replaces an item with the same attributes in the same call.
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, m_label.toUtf8().constData(), text.toUtf8().constData(), nullptr,
        error.out(), "service", m_service.toUtf8().constData(), "account", m_account.toUtf8().constData(), nullptr);
    if (!stored)
        fail(error.take(), Failure::Action::save);
}

} // namespace pm
