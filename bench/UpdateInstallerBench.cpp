// Prepares a release from a 200 MB archive served over loopback TLS with
// UpdateInstaller::prepare (download, SHA-256, Ed25519 signature, unpacking) and, in the same
// run, does the same with the tools a user would run: curl -o, sha256sum, openssl pkeyutl
// -verify and tar xzf. Reports the ratio of the medians and the growth of resident memory
// during prepare (the served archive is allocated before it is measured).

#include "BenchTiming.h"
#include "ResidentMemory.h"
#include "Core/AppInfo.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Platform/Files.h"
#include "Support/LoopbackServer.h"
#include "Support/TestCertificates.h"
#include "Update/UpdateInstaller.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

namespace {

constexpr qint64 kPayload = 200LL * 1000 * 1000;
const QString kArchivePath = QStringLiteral("/feed/Parleyminder-0.3.0.tar.gz");

using pm::bench::Runs;
using pm::bench::resetPeak;
using pm::bench::statusKB;
using Server = pm::LoopbackServer;

// Filled by the two benchmarks and read by main() after both have run, as the ratio needs the
// times of both.
Runs g_installer;
Runs g_tools;
qint64 g_peakGrowthKB = 0;

// Waits without a time limit and returns what the program wrote to standard output. A program that
// can't start or exits with an error ends the whole run, since the steps after it need its result.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        std::abort();
    return process.readAllStandardOutput();
}

// Creates the missing parent folders first. A short write counts as a failure, so no truncated
// file gets into the archive.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

// Everything made once: a signed release archive whose payload doesn't compress, served by TLS.
struct Release {
    QTemporaryDir folder;
    QString pem, publicPem, publicKey, archive, message, signatureFile, authorities;
    QByteArray bytes;
    pm::AppRelease release;
    pm::TestCertificates::Identity authority = pm::TestCertificates::authority(QStringLiteral("Bench CA"));
    // Declared last and so destroyed first: the handler reads bytes through this, which must
    // outlive the server. For the same reason a Release must stay at one address.
    std::unique_ptr<Server> server;

    Release()
    {
        const QString tree = folder.filePath(QStringLiteral("staging/Parleyminder"));
        writeFile(tree + QStringLiteral("/Info.json"),
                  QByteArray(R"({"identifier": ")") + pm::AppInfo::kIdentifier + R"(", "version": "0.3.0"})");
        writeFile(tree + QStringLiteral("/bin/parleyminder"), "#!/bin/sh\n");
        QFile::setPermissions(tree + QStringLiteral("/bin/parleyminder"), QFile::ReadOwner | QFile::ExeOwner);
        QByteArray payload(kPayload, Qt::Uninitialized);
        // The xorshift state must not be zero, or it would stay zero and the payload would
        // compress to almost nothing. The loop overwrites every byte of the uninitialized array,
        // in 25,000,000 steps of 8.
        quint64 state = 88172645463325252ULL;
        for (qint64 i = 0; i < kPayload; i += 8) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            std::memcpy(payload.data() + i, &state, size_t(std::min<qint64>(8, kPayload - i)));
        }
        writeFile(tree + QStringLiteral("/share/payload.bin"), payload);
        // Gives back the 200 MB before the archive, about as large, is read into memory.
        payload = {};
        archive = folder.filePath(QStringLiteral("Parleyminder-0.3.0.tar.gz"));
        // With -C, the names in the archive begin at Parleyminder/ and not at the temporary
        // folder's path.
        run(QStringLiteral("tar"), {"czf", archive, "-C", folder.filePath("staging"), "Parleyminder"});
        QFile file(archive);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();

        pem = folder.filePath(QStringLiteral("key.pem"));
        publicPem = folder.filePath(QStringLiteral("public.pem"));
        run(QStringLiteral("openssl"), {"genpkey", "-algorithm", "ed25519", "-out", pem});
        run(QStringLiteral("openssl"), {"pkey", "-in", pem, "-pubout", "-out", publicPem});
        // An Ed25519 public key in DER is 44 bytes, a 12-byte prefix and then the raw key, so the
        // last 32 bytes are the key itself.
        publicKey = QString::fromLatin1(
            run(QStringLiteral("openssl"), {"pkey", "-in", pem, "-pubout", "-outform", "DER"}).right(32).toBase64());
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        message = folder.filePath(QStringLiteral("message"));
        // The signature covers the archive only through its digest in this text. The version 0.3.0
        // and build 120 appear again in release.version below and have to be changed together with
        // these.
        writeFile(message, QStringLiteral("parleyminder-update-v1\n%1\n0.3.0\n120\n%2\n")
                               .arg(QLatin1String(pm::AppInfo::kIdentifier), digest)
                               .toUtf8());
        signatureFile = folder.filePath(QStringLiteral("signature"));
        // Ed25519 signs the message itself and not a hash of it, which is what -rawin asks for.
        run(QStringLiteral("openssl"), {"pkeyutl", "-sign", "-rawin", "-inkey", pem, "-in", message, "-out", signatureFile});

        server = std::make_unique<Server>(
            [this](const Server::Request&) {
                return Server::Reply{{Server::write(Server::head(200, {}, bytes.size())), Server::write(bytes)}};
            },
            Server::TLS{pm::TestCertificates::issued(QStringLiteral("127.0.0.1"), authority), {}});
        authorities = pm::TestCertificates::writePem(authority, QStringLiteral("bench-update-ca.pem"));

        release.version = {QStringLiteral("0.3.0"), QStringLiteral("120")};
        release.url = server->url(kArchivePath);
        release.sha256 = digest;
        QFile signature(signatureFile);
        signature.open(QIODevice::ReadOnly);
        release.signature = signature.readAll();
    }
};

// Built on the first call and shared by both benchmarks, so they fetch the same archive. The
// costly setup happens outside the times they report.
Release& release()
{
    static Release made;
    return made;
}

void updateInstallerPrepare(benchmark::State& state)
{
    Release& r = release();
    pm::NetworkPathWatch watch;
    pm::CurlTransport::Options options;
    options.certificateAuthorities = r.authorities;
    pm::CurlTransport transport(options, nullptr, &watch);
    const QTemporaryDir prefix;
    const QString tree = prefix.filePath(QStringLiteral("parleyminder"));
    QDir().mkpath(tree);
    for (auto _ : state) {
        // Building the release has already pushed the process's peak far up. Without the reset,
        // VmHWM would still show that peak and not the one reached during prepare.
        resetPeak();
        const qint64 before = statusKB("VmRSS");
        pm::UpdateInstaller::Staged staged;
        const double seconds = pm::bench::seconds([&] {
            // The two empty arguments are the progress and verifying callbacks. The trust pairs
            // the raw public key with the identifier named in the signed message.
            staged = pm::UpdateInstaller::prepare(r.release, tree, transport, {}, {},
                                                  {r.publicKey, QString::fromLatin1(pm::AppInfo::kIdentifier)});
        });
        // Keeps the worst growth of all iterations, not the last one.
        g_peakGrowthKB = std::max(g_peakGrowthKB, statusKB("VmHWM") - before);
        // Clearing up comes after the timed call and isn't counted.
        pm::Files::removeTree(staged.folder);
        state.SetIterationTime(seconds);
        g_installer.add(seconds);
    }
    state.SetBytesProcessed(state.iterations() * r.bytes.size());
}

void commandLineTools(benchmark::State& state)
{
    Release& r = release();
    const QTemporaryDir work;
    // With set -e, the first failing tool ends the script with an error status. The final rm also
    // makes the next iteration possible, as mkdir would fail on a folder left behind. All six
    // values go in with one arg() call, so a percent sign in a path isn't taken for a placeholder.
    const QByteArray script
        = QStringLiteral("set -e; cd '%1'; curl -s --cacert '%2' -o archive.tar.gz '%3'; sha256sum archive.tar.gz "
                         ">/dev/null; openssl pkeyutl -verify -pubin -inkey '%4' -rawin -in '%5' -sigfile '%6' "
                         ">/dev/null; mkdir unpack; tar xzf archive.tar.gz -C unpack; rm -rf archive.tar.gz unpack")
              .arg(work.path(), r.authorities, r.release.url.toString(), r.publicPem, r.message, r.signatureFile)
              .toUtf8();
    // std::system starts a shell of its own, which takes off the double quotes and passes the
    // script on as one argument. The single quotes around the paths are left for the inner shell.
    const QByteArray command = "sh -c \"" + script + "\"";
    for (auto _ : state) {
        const double seconds = pm::bench::seconds([&] {
            if (std::system(command.constData()) != 0)
                state.SkipWithError("a tool failed");
        });
        state.SetIterationTime(seconds);
        g_tools.add(seconds);
    }
    state.SetBytesProcessed(state.iterations() * r.bytes.size());
}

} // namespace

BENCHMARK(updateInstallerPrepare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(commandLineTools)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Guards the division: no ratio is printed unless the tools' median is above zero.
    if (g_tools.median() > 0)
        std::printf("prepare / tools (medians): %.2f (target <= 1.2)\n", g_installer.median() / g_tools.median());
    std::printf("resident memory growth during prepare: %.1f MB (target <= 16)\n", double(g_peakGrowthKB) / 1024);
    return 0;
}
