#pragma once
// What one opening of the model browser holds: the search, the route shown, the two filters,
// the selected row, and the routes set up on this computer once the check of them ends.
// Owns that check: at its end a result still on its way is dropped. Main thread; the check
// runs on a thread of its own, as it may ask the keyring or look for the Claude Code tool.

#include "Analysis/EngineFactory.h"
#include "Foundation/BackgroundWork.h"
#include "Models/Capability.h"
#include "Models/ModelChoice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class ModelBrowserState : public QObject {
    Q_OBJECT

public:
    // The engine factory the route check asks, made on the main thread.
    using MakeFactory = std::function<EngineFactory(const QString& claudePath)>;

    explicit ModelBrowserState(MakeFactory makeFactory = routeCheckFactory, QObject* parent = nullptr);

    // Over the keyring and the process environment, with no model lists, in the Global region.
    static EngineFactory routeCheckFactory(const QString& claudePath);
    // The routes, in route order, whose readiness for the capability is ready.
    static QList<Route> readyRoutes(const EngineFactory& factory, Capability capability);

    const QString& search() const { return m_search; }
    void setSearch(const QString& search);
    // None shows every connected route.
    std::optional<Route> scope() const { return m_scope; }
    void setScope(std::optional<Route> scope);
    bool zeroRetentionOnly() const { return m_zeroRetentionOnly; }
    void setZeroRetentionOnly(bool on);
    bool speakersOnly() const { return m_speakersOnly; }
    void setSpeakersOnly(bool on);
    const std::optional<ModelChoice>& selection() const { return m_selection; }
    void setSelection(const std::optional<ModelChoice>& selection);
    // None until the check of the routes has ended.
    const std::optional<QList<Route>>& connectedRoutes() const { return m_connectedRoutes; }

    // Checks the routes in the background; connectedRoutes is set when the check ends.
    void findConnectedRoutes(Capability capability, const QString& claudePath);

Q_SIGNALS:
    // Any of the above changed.
    void changed();

private:
    template <typename T>
    void publish(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }

    MakeFactory m_makeFactory;
    QString m_search;
    std::optional<Route> m_scope;
    bool m_zeroRetentionOnly = false;
    bool m_speakersOnly = false;
    std::optional<ModelChoice> m_selection;
    std::optional<QList<Route>> m_connectedRoutes;
    // Last: going first, it drops the check's result while the rest still lives.
    BackgroundWork m_routeCheck{QStringLiteral("model browser route check")};
};

} // namespace pm
