#pragma once
// One API key as the Models tab edits it: the typed draft, where the key in use comes from,
// whether one is saved, the last failed write, and saving and removing it. Writes run on a
// worker (a locked keyring asks for its password in the desktop's own prompt, and the window
// must not freeze meanwhile); the main thread only asks whether a secret exists, never reads
// one. Owns its worker. Main thread.

#include "Core/ActivityEntry.h"
#include "Foundation/BackgroundWork.h"
#include "Models/Credential.h"
#include "Models/CredentialStore.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class APIKeySettings : public QObject {
    Q_OBJECT

public:
    APIKeySettings(Credential credential, CredentialStore credentials,
                   ActivityLogFunction log = defaultLog(), QObject* parent = nullptr);

    static ActivityLogFunction defaultLog();

    Credential credential() const { return m_credential; }
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    const std::optional<CredentialStore::Source>& source() const { return m_source; }
    bool hasSavedKey() const { return m_hasSavedKey; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // A write is under way: Save and Remove wait for it.
    bool isWriting() const { return m_writing; }

    bool canSave() const;
    // "The key saved here", "GEMINI_API_KEY from the environment", "None"; localized.
    QString sourceDescription() const;

    // Asks the storage whether a secret is saved (without reading it), then sets the source.
    void refresh();
    // Nothing unless canSave and no write is under way.
    void save();
    void remove();

    // Called after every attempt to save or remove, successful or not, after its refresh.
    std::function<void()> onChange;

Q_SIGNALS:
    // Any published value changed.
    void changed();

private:
    void store(std::optional<QString> key, QString done);
    void finish(const std::optional<QString>& failure, const QString& done);

    Credential m_credential;
    CredentialStore m_credentials;
    ActivityLogFunction m_log;
    QString m_draft;
    std::optional<CredentialStore::Source> m_source;
    bool m_hasSavedKey = false;
    std::optional<QString> m_errorMessage;
    bool m_writing = false;
    BackgroundWork m_work{QStringLiteral("API key write")};
};

} // namespace pm
