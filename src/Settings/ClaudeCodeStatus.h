#pragma once
// Whether the Claude Code tool is found for the Models tab, where, and which version it reports.
// Each refresh runs its lookup on a worker (it may start a login shell and the tool itself);
// lookups may overlap, and only the latest refresh sets the state. Owns its workers.
// Main thread.

#include "Foundation/BackgroundWork.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class ClaudeCodeStatus : public QObject {
    Q_OBJECT

public:
    struct State {
        enum class Kind { checking, found, missing };
        Kind kind = Kind::checking;
        QString path;                    // found: home folder written "~"
        std::optional<QString> version;  // found: what the tool reports, none when nothing
        bool customPath = false;         // missing: the Location named a path

        static State checking() { return {}; }
        static State found(QString path, std::optional<QString> version)
        {
            return {Kind::found, std::move(path), std::move(version), false};
        }
        static State missing(bool customPath) { return {Kind::missing, {}, {}, customPath}; }

        bool operator==(const State&) const = default;
    };

    // Blocks; called on a worker with the Location setting.
    using Lookup = std::function<State(const QString& path)>;

    explicit ClaudeCodeStatus(Lookup lookup = &ClaudeCodeStatus::lookup, QObject* parent = nullptr);

    const State& state() const { return m_state; }
    // Lookups whose result hasn't come back yet, superseded ones included.
    int lookupsRunning() const { return m_running; }
    // checking at once; the lookup's result once it ends, unless a later refresh began meanwhile.
    void refresh(const QString& path);

    // The standard lookup: empties the cached automatic search first, so that a tool installed
    // since is found.
    static State lookup(const QString& path);

Q_SIGNALS:
    void stateChanged();

private:
    void setState(State state);

    Lookup m_lookup;
    State m_state;
    quint64 m_generation = 0;
    int m_running = 0;
    BackgroundWork m_work{QStringLiteral("Claude Code lookup")};
};

} // namespace pm
