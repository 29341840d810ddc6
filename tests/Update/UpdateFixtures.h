#pragma once
// What the update checks make at test time: Ed25519 keys and signatures from the openssl
// tool, installed trees, archives packed by tar (or by libarchive for entries tar won't
// write), and a TLS loopback server with a transport that trusts it.
// Header-only; the test's thread.

#include "Core/AppInfo.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Platform/FileFixtures.h"
#include "Support/QtPrinters.h"
#include "Support/LoopbackServer.h"
#include "Support/TestCertificates.h"
#include "Update/AppRelease.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace pm::test {

inline QByteArray runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// A file with its folders made, and the permissions when given.
inline void writeFileIn(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// An Ed25519 key made by the openssl tool.
struct SigningKey {
    QString pem;
    QString publicKey;  // Base64 of the raw 32 bytes, as builds compile it in

    static SigningKey make(const QString& folder, const QString& name)
    {
        SigningKey key{folder + "/" + name + ".pem", {}};
        runTool("openssl", {"genpkey", "-algorithm", "ed25519", "-out", key.pem});
        const QByteArray der = runTool("openssl", {"pkey", "-in", key.pem, "-pubout", "-outform", "DER"});
        key.publicKey = QString::fromLatin1(der.right(32).toBase64());
        return key;
    }

    // Ed25519 signs in one go: the tool wants the message as a file of known size.
    QByteArray sign(const QByteArray& message) const
    {
        const QString input = pem + ".message";
        writeFileIn(input, message);
        return runTool("openssl", {"pkeyutl", "-sign", "-rawin", "-inkey", pem, "-in", input});
    }
};

// What a release's signature covers, written out here as the developer's signing tool writes it.
inline QByteArray signedFacts(const QString& version, const QString& build, const QString& sha256,
                              const QString& identifier = QString::fromLatin1(AppInfo::kIdentifier))
{
    return ("parleyminder-update-v1\n" + identifier + "\n" + version + "\n" + build + "\n" + sha256 + "\n").toUtf8();
}

inline QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// An installed tree: Info.json and an executable bin/parleyminder that says which version it is.
inline void makeTree(const QString& tree, const QString& version, const QString& build = "120",
                     const QString& identifier = QString::fromLatin1(AppInfo::kIdentifier))
{
    writeFileIn(tree + "/Info.json",
              QString(R"({"identifier": "%1", "version": "%2", "build": "%3"})").arg(identifier, version, build).toUtf8());
    writeFileIn(tree + "/bin/parleyminder", ("#!/bin/sh\necho " + version + "\n").toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                  | QFile::ReadOther | QFile::ExeOther);
    writeFileIn(tree + "/share/README", "Parleyminder " + version.toUtf8() + "\n");
}

// tar czf of the named entries of a folder.
inline QByteArray tarGz(const QString& folder, const QStringList& entries)
{
    return runTool("tar", QStringList{"czf", "-", "-C", folder} + entries);
}

// An archive with entries tar refuses to write as given: names climbing out or absolute, links.
struct RawEntry {
    QByteArray name;
    QByteArray link = {};      // a symbolic link to this target when not empty
    QByteArray hardLink = {};  // else a hard link to this path when not empty
};

// A small gzip-compressed archive of the format, its entries written by `write`.
inline QByteArray gzippedArchive(int (*setFormat)(archive*), const std::function<void(archive*)>& write)
{
    QByteArray bytes(1 << 16, '\0');
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_add_filter_gzip(writer);
    setFormat(writer);
    archive_write_open_memory(writer, bytes.data(), size_t(bytes.size()), &used);
    write(writer);
    archive_write_close(writer);
    archive_write_free(writer);
    bytes.truncate(qsizetype(used));
    return bytes;
}

inline QByteArray rawTarGz(const QList<RawEntry>& entries)
{
    return gzippedArchive(archive_write_set_format_pax_restricted, [&entries](archive* writer) {
        for (const RawEntry& raw : entries) {
            archive_entry* entry = archive_entry_new();
            archive_entry_set_pathname(entry, raw.name.constData());
            if (!raw.hardLink.isEmpty()) {
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_perm(entry, 0644);
                archive_entry_set_hardlink(entry, raw.hardLink.constData());
            } else if (raw.link.isEmpty()) {
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_perm(entry, 0644);
                archive_entry_set_size(entry, 5);
            } else {
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_perm(entry, 0777);
                archive_entry_set_symlink(entry, raw.link.constData());
            }
            archive_write_header(writer, entry);
            if (raw.link.isEmpty() && raw.hardLink.isEmpty())
                archive_write_data(writer, "evil\n", 5);
            archive_entry_free(entry);
        }
    });
}

// One ustar header block: mode 0644, owner 0, the given type, link target and size.
inline QByteArray ustarHeader(const QByteArray& name, char type, const QByteArray& link, qint64 size)
{
    QByteArray header(512, '\0');
    const auto put = [&header](int at, const QByteArray& field) { header.replace(at, field.size(), field); };
    put(0, name);
    put(100, "0000644");
    put(108, "0000000");
    put(116, "0000000");
    put(124, QByteArray::number(size, 8).rightJustified(11, '0'));
    put(136, "00000000000");
    put(148, "        ");
    header[156] = type;
    put(157, link);
    put(257, QByteArray("ustar\0" "00", 8));
    int sum = 0;
    for (const char c : std::as_const(header))
        sum += uchar(c);
    put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    return header;
}

// A file, then a hard link to it whose entry carries data: tar writers that keep a hard link's
// data make such entries, and readers type them as regular files, so only the link itself
// tells them apart.
inline QByteArray hardLinkTypedAsFileTarGz(const QByteArray& target, const QByteArray& name)
{
    const QByteArray data = QByteArray("evil\n").leftJustified(512, '\0');
    const QByteArray tar = ustarHeader(target, '0', {}, 5) + data + ustarHeader(name, '1', target, 5) + data
        + QByteArray(1024, '\0');
    return gzippedArchive(archive_write_set_format_raw, [&tar](archive* writer) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_write_header(writer, entry);
        archive_write_data(writer, tar.constData(), size_t(tar.size()));
        archive_entry_free(entry);
    });
}

// A TLS server on 127.0.0.1 whose answers the check scripts, and a transport that trusts it.
class UpdateServer {
public:
    using Handler = LoopbackServer::Handler;

    explicit UpdateServer(Handler handler)
        : m_direct(reachedDirectly())
        , m_authority(TestCertificates::authority("Parleyminder Update Test CA"))
        , m_server(std::move(handler), LoopbackServer::TLS{TestCertificates::issued("127.0.0.1", m_authority), {}})
        , m_transport(trusting(TestCertificates::writePem(m_authority, "update-ca.pem")), nullptr, &m_watch)
    {
    }

    QUrl url(const QString& path) const { return m_server.url(path); }
    LoopbackServer& server() { return m_server; }
    CurlTransport& transport() { return m_transport; }

private:
    // The loopback server is reached directly even where a proxy is configured.
    static bool reachedDirectly()
    {
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        return true;
    }

    static CurlTransport::Options trusting(const QString& authorities)
    {
        CurlTransport::Options options;
        options.certificateAuthorities = authorities;
        return options;
    }

    bool m_direct;
    TestCertificates::Identity m_authority;
    LoopbackServer m_server;
    NetworkPathWatch m_watch;
    CurlTransport m_transport;
};

} // namespace pm::test
