#pragma once
// The desktop's clipboard as another program sees it on an X display: xclip, run as a separate
// process, reads the targets the clipboard owner advertises and the bytes of each. This process
// may own the clipboard, so it keeps turning its event loop while xclip waits for an answer.
// Header-only; the test's main thread.

#include "Support/SpinUntil.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

namespace pm::test {

struct ClipboardRead {
    int exitCode = -1;
    QByteArray output;
};

inline std::optional<ClipboardRead> readWithXclip(const QString& target)
{
    // Our requests for the clipboard reach the server before xclip asks for it.
    QGuiApplication::sync();
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", target});
    if (!spinUntil([&xclip] { return xclip.state() == QProcess::NotRunning; }))
        return std::nullopt;
    if (xclip.error() == QProcess::FailedToStart || xclip.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return ClipboardRead{xclip.exitCode(), xclip.readAllStandardOutput()};
}

// The targets among `ours` that the owner advertises, in its order; xcb adds its own around them.
inline QStringList advertised(const QStringList& ours)
{
    const std::optional<ClipboardRead> read = readWithXclip(QStringLiteral("TARGETS"));
    if (!read || read->exitCode != 0)
        return {};
    QStringList found;
    for (const QByteArray& line : read->output.split('\n')) {
        const QString target = QString::fromLatin1(line.trimmed());
        if (ours.contains(target))
            found.append(target);
    }
    return found;
}

// Why the clipboard checks can't run here; none when they can.
inline const char* clipboardSkipReason()
{
    if (!qEnvironmentVariableIsSet("PM_TRAY_HARNESS"))
        return "needs scripts/tray-harness.sh";
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        return "needs xclip (scripts/setup.sh installs it)";
    return nullptr;
}

} // namespace pm::test
