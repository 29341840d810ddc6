#pragma once
// An installed 0.2.0 tree alone in a prefix, the developer's and a stranger's signing keys, and
// a loopback server that hands out the archive the check says: what the installer's checks
// share. Header-only; the test's thread (the server answers on its own).

#include "UpdateFixtures.h"
#include "Update/UpdateInstaller.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace pm::test {

inline const QString kIdentifier = QString::fromLatin1(AppInfo::kIdentifier);
inline const QString kArchivePath = "/feed/Parleyminder-0.3.0.tar.gz";

inline const SigningKey& developerKey()
{
    static const QTemporaryDir folder;
    static const SigningKey key = SigningKey::make(folder.path(), "developer");
    return key;
}

inline const SigningKey& strangerKey()
{
    static const QTemporaryDir folder;
    static const SigningKey key = SigningKey::make(folder.path(), "stranger");
    return key;
}

struct Report {
    qint64 received;
    qint64 expected;
    std::chrono::steady_clock::time_point at;
};

// An installed 0.2.0 tree alone in a prefix, and a server that hands out what the check says.
class InstallerRig {
public:
    using Server = LoopbackServer;

    // What readies the prefix folder, made empty, before the tree goes in (a file system mounted
    // on it); what it returns is held until the rig goes, before the folder is removed.
    using PreparePrefix = std::function<std::shared_ptr<void>(const QString& prefix)>;

    explicit InstallerRig(const PreparePrefix& preparePrefix = {})
        : m_server([this](const Server::Request& request) { return answer(request); })
    {
        QDir().mkpath(prefix());
        if (preparePrefix)
            m_prefixHold = preparePrefix(prefix());
        makeTree(tree(), "0.2.0", "100");
    }

    QString root() const { return m_root.path(); }
    QString prefix() const { return m_root.path() + "/prefix"; }
    QString tree() const { return prefix() + "/parleyminder"; }
    UpdateServer& server() { return m_server; }

    void serve(Server::Reply reply)
    {
        const std::lock_guard lock(m_mutex);
        m_reply = std::move(reply);
    }
    void serveArchive(const QByteArray& archive) { serve(Server::reply(200, archive)); }

    // A release tree packed by tar: Parleyminder/{Info.json, bin/parleyminder, share/README}.
    QByteArray packedTree(const QString& version, const QString& identifier = kIdentifier)
    {
        const QString staging = m_root.path() + "/staging-" + version + "-" + QString::number(m_packed++);
        makeTree(staging + "/Parleyminder", version, "120", identifier);
        return tarGz(staging, {"Parleyminder"});
    }

    // The feed's description of the archive, signed by the key.
    AppRelease releaseOf(const QByteArray& archive, const SigningKey& signer = developerKey())
    {
        AppRelease release;
        release.version = {"0.3.0", "120"};
        release.url = m_server.url(kArchivePath);
        release.sha256 = sha256Of(archive);
        release.signature = signer.sign(signedFacts("0.3.0", "120", release.sha256));
        release.size = archive.size();
        return release;
    }

    UpdateInstaller::Staged prepare(const AppRelease& release, QString publicKey = developerKey().publicKey)
    {
        return UpdateInstaller::prepare(
            release, tree(), m_server.transport(),
            [this](qint64 received, qint64 expected) {
                const std::lock_guard lock(m_mutex);
                m_reports.append({received, expected, std::chrono::steady_clock::now()});
            },
            [this] { ++m_verifying; }, {std::move(publicKey), kIdentifier});
    }

    QList<Report> reports() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reports;
    }
    int verifyingCalls() const { return m_verifying; }

    QStringList prefixEntries() const
    {
        return QDir(prefix()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    Server::Reply answer(const Server::Request&)
    {
        const std::lock_guard lock(m_mutex);
        return m_reply;
    }

    QTemporaryDir m_root;
    std::shared_ptr<void> m_prefixHold;
    mutable std::mutex m_mutex;
    Server::Reply m_reply = Server::reply(404, "nothing here");
    QList<Report> m_reports;
    std::atomic<int> m_verifying{0};
    int m_packed = 0;
    UpdateServer m_server;
};

} // namespace pm::test
