#pragma once
// The "--updates" self-check suite: the whole update road on fakes and synthetic trees in a
// folder of its own (versions, the feed, what a check offers, fetching, digests, release
// signatures, unpacking, the swap and the relaunch), offline and away from the installed copy.
// Owns the run's folder (removed at the end whatever happened) and its run of checks; the worker
// thread the self-check runner starts for it, which its tools and child processes block.

#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"
#include "Update/UpdateError.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <exception>
#include <functional>

namespace pm {

class UpdateChecks : public SelfTest::Checks {
public:
    static constexpr char kTestIdentifier[] = "com.northwick.murmurcastle.selftest";

    // The suite's entry: 0 when every check held, else 1. The arguments aren't read.
    static int runUpdateChecks(const QStringList& arguments);

    // Nothing is made on disk before run().
    UpdateChecks();

    // Makes the folder, runs the sections in order and removes the folder; never throws. The
    // first error a section throws ends the run as the failed check "no unexpected error".
    void run();

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    const QString& folder() const { return m_root.path(); }

    // The error's case and values, as the failure line of "no unexpected error" shows it:
    // UpdateError.feed("the server answered 404 for …").
    static QString describe(const std::exception& error);

protected:
    // A section's checks share the suite's run, folder and fixture values.
    UpdateChecks(const UpdateChecks& suite) = default;

    // The operation must fail with this case; another failure is shown on a line of its own
    // above the check's.
    void checkRefused(UpdateError::Kind kind, const QString& tested, const std::function<void()>& operation);
    void checkAccepted(const QString& tested, const std::function<void()>& operation);
    void explain(const std::exception& error);

    // A tree "<in>/<name>" with an executable bin/parleyminder ("#!/bin/sh") and an Info.json
    // stating the identifier (kTestIdentifier when empty), the version and build "1". Throws.
    QString makeApp(const QString& in, const QString& version, const QString& name,
                    const QString& identifier = {}) const;
    QString path(const QString& name) const;
    // Mode 0755. Throws FileError.
    static void makeExecutable(const QString& file);
    // Whether the tree's bin/parleyminder is an executable file.
    static bool hasProgram(const QString& tree);
    // What a feed's "signature" looks like (Base64 of 64 bytes); reading a feed checks its form only.
    static QString feedSignature();
    // The tool's exit status; -1 when it can't be started.
    static int run(const QString& tool, const QStringList& arguments);
    // Every name in the folder, hidden ones too, sorted; {"?"} when it can't be listed.
    static QStringList namesIn(const QString& folder);

    const QUrl& feedURL() const { return m_feedURL; }
    const QString& sha256() const { return m_sha256; }

private:
    SelfTest::TemporaryRoot m_root;
    QUrl m_feedURL;
    QString m_sha256;
};

} // namespace pm
