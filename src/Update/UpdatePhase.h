#pragma once
// What the updater is doing or has found, as the Software Update window and the General
// settings show it: a kind with the release it concerns, the download's counts, or a
// failure's title and message. A plain value; any thread.

#include "Update/AppRelease.h"

#include <optional>

namespace pm {

struct UpdatePhase {
    enum class Kind { idle, checking, upToDate, available, needsNewerSystem, downloading, preparing, ready, failed };

    Kind kind = Kind::idle;
    std::optional<AppRelease> release;  // available, needsNewerSystem, downloading, preparing, ready
    qint64 received = 0;                // downloading
    qint64 total = 0;                   // downloading; 0 when no size is known
    QString title;                      // failed
    QString message;                    // failed

    static UpdatePhase idle() { return {}; }
    static UpdatePhase checking() { return of(Kind::checking); }
    static UpdatePhase upToDate() { return of(Kind::upToDate); }
    static UpdatePhase available(const AppRelease& release) { return of(Kind::available, release); }
    static UpdatePhase needsNewerSystem(const AppRelease& release) { return of(Kind::needsNewerSystem, release); }
    static UpdatePhase downloading(const AppRelease& release, qint64 received, qint64 total)
    {
        UpdatePhase phase = of(Kind::downloading, release);
        phase.received = received;
        phase.total = total;
        return phase;
    }
    static UpdatePhase preparing(const AppRelease& release) { return of(Kind::preparing, release); }
    static UpdatePhase ready(const AppRelease& release) { return of(Kind::ready, release); }
    static UpdatePhase failed(const QString& title, const QString& message)
    {
        UpdatePhase phase = of(Kind::failed);
        phase.title = title;
        phase.message = message;
        return phase;
    }

    // Downloading that release, whatever the counts.
    bool isDownloading(const AppRelease& of) const { return kind == Kind::downloading && release == of; }

    bool operator==(const UpdatePhase&) const = default;

private:
    static UpdatePhase of(Kind kind, std::optional<AppRelease> release = std::nullopt)
    {
        UpdatePhase phase;
        phase.kind = kind;
        phase.release = std::move(release);
        return phase;
    }
};

} // namespace pm
