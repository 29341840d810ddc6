#include "Models/CredentialStore.h"

#include "Foundation/Trimming.h"
#include "Models/KeychainStorage.h"

#include <QProcessEnvironment>

namespace pm {

CredentialStore CredentialStore::system()
{
    return {std::make_shared<KeychainStorage>(), processEnvironment()};
}

QHash<QString, QString> CredentialStore::processEnvironment()
{
    const QProcessEnvironment process = QProcessEnvironment::systemEnvironment();
    QHash<QString, QString> variables;
    for (const QString& name : process.keys())
        variables.insert(name, process.value(name));
    return variables;
}

std::optional<QString> CredentialStore::environmentKey(Credential credential) const
{
    const auto found = environment.constFind(environmentVariable(credential));
    if (found == environment.constEnd())
        return std::nullopt;
    const QString value = Trimming::trimmed(*found, Trimming::isWhiteSpace);
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

std::optional<CredentialStore::Secret> CredentialStore::secret(Credential credential) const
{
    if (std::optional<QString> saved = storage->read(credential))
        return Secret{*saved, Source::settings};
    if (std::optional<QString> variable = environmentKey(credential))
        return Secret{*variable, Source::environment};
    return std::nullopt;
}

std::optional<CredentialStore::Source> CredentialStore::source(Credential credential) const
{
    if (storage->exists(credential))
        return Source::settings;
    if (environmentKey(credential))
        return Source::environment;
    return std::nullopt;
}

} // namespace pm
