/*
 * Keeps the draft of one credential's key and writes or removes the saved one through the
 * credential store. Saving and removing both go through store(), which hands the write to m_work,
 * and then finish(), which logs the result and reads the stored state again. The changed signal
 * tells views when to look again.
 */
#include "Settings/APIKeySettings.h"

#include "Activity/ActivityLog.h"
#include "Foundation/AppError.h"
#include "Models/SecretStorage.h"

namespace pm {

APIKeySettings::APIKeySettings(Credential credential, CredentialStore credentials, ActivityLogFunction log,
                               QObject* parent)
    : QObject(parent)
    , m_credential(credential)
    , m_credentials(std::move(credentials))
    , m_log(std::move(log))
{
}

ActivityLogFunction APIKeySettings::defaultLog()
{
    return ActivityLog::function(ActivityEntry::Category::app);
}

void APIKeySettings::setDraft(const QString& draft)
{
    // An unchanged draft emits nothing, so views that echo the text back cause no endless round.
    if (draft == m_draft)
        return;
    m_draft = draft;
    Q_EMIT changed();
}

bool APIKeySettings::canSave() const
{
    return !m_draft.trimmed().isEmpty();
}

QString APIKeySettings::sourceDescription() const
{
    if (!m_source)
        return tr("None");
    if (*m_source == CredentialStore::Source::settings)
        return tr("The key saved here");
    //: %1 = an environment variable's name
    return tr("%1 from the environment").arg(environmentVariable(m_credential));
}

// Two separate questions: no key may be saved here while the source is still the environment.
void APIKeySettings::refresh()
{
    m_hasSavedKey = m_credentials.storage->exists(m_credential);
    m_source = m_credentials.source(m_credential);
    Q_EMIT changed();
}

void APIKeySettings::save()
{
    if (canSave())
        store(m_draft, title(m_credential) + QStringLiteral(" saved"));
}

void APIKeySettings::remove()
{
    // An empty optional asks the storage for removal, where save() passes the draft.
    store(std::nullopt, title(m_credential) + QStringLiteral(" removed"));
}

void APIKeySettings::store(std::optional<QString> key, QString done)
{
    // One write at a time: a request made during another is dropped, not queued.
    if (m_writing)
        return;
    // Set before the signal, so that whoever reads isWriting() in response finds it true.
    m_writing = true;
    Q_EMIT changed();
    // The work has its own copies and doesn't use this object. It returns none on success, or the
    // failure's text.
    m_work.start<std::optional<QString>>(
        [storage = m_credentials.storage, credential = m_credential, key = std::move(key)](const std::stop_token&) {
            try {
                storage->write(key, credential);
                return std::optional<QString>();
            } catch (const std::exception& error) {
                return std::optional<QString>(AppError::description(error));
            }
        },
        [this, done = std::move(done)](std::optional<QString> failure) { finish(failure, done); });
}

void APIKeySettings::finish(const std::optional<QString>& failure, const QString& done)
{
    // Cleared before refresh() emits changed, so views see the end of the write and its result
    // together. After a failure the draft stays for another try; a success, removal included,
    // clears it.
    m_writing = false;
    if (failure) {
        m_errorMessage = failure;
        m_log(ActivityEntry::Level::error, *failure, std::nullopt);
    } else {
        m_draft.clear();
        m_errorMessage.reset();
        m_log(ActivityEntry::Level::info, done, std::nullopt);
    }
    refresh();
    if (onChange)
        onChange();
}

} // namespace pm
