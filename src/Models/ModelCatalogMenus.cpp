/*
 * Builds what a plain model menu shows: its choices, in order, and each one's title. menuChoices
 * filters the user's favourites and recents against offeredChoices, which gathers the models of
 * every route; menuTitle looks at the finished list to see which choice stands first.
 */
#include "Models/ModelCatalog.h"

#include <QCoreApplication>
#include <QStringList>

namespace pm {

namespace {

constexpr qsizetype kMenuRecents = 5;

} // namespace

QList<ModelChoice> ModelCatalog::offeredChoices(Capability capability) const
{
    QList<ModelChoice> offered;
    for (const Route route : allCases<Route>()) {
        for (const ModelInfo& model : models(route, capability))
            offered.append({route, model.id});
    }
    return offered;
}

QList<ModelChoice> ModelCatalog::menuChoices(Capability capability, const ModelChoice& first,
                                             const QList<ModelChoice>& favorites,
                                             const QList<ModelChoice>& recents) const
{
    const QList<ModelChoice> offered = offeredChoices(capability);
    QList<ModelChoice> keptFavorites;
    for (const ModelChoice& favorite : favorites) {
        if (favorite != first && offered.contains(favorite))
            keptFavorites.append(favorite);
    }
    QList<ModelChoice> choices{first};
    choices += keptFavorites;
    qsizetype keptRecents = 0;
    for (const ModelChoice& recent : recents) {
        if (keptRecents == kMenuRecents)
            break;
        // A skipped recent doesn't use up one of the five places. With first A, favourites [A, B]
        // and recents [B, C, D, E, F, G, H], all offered, the menu is A, B, C, D, E, F, G.
        if (recent == first || keptFavorites.contains(recent) || !offered.contains(recent))
            continue;
        choices.append(recent);
        ++keptRecents;
    }
    return choices;
}

QString ModelCatalog::menuTitle(const ModelChoice& choice, Capability capability,
                                const QList<ModelChoice>& among) const
{
    QStringList parts{title(choice.route)};
    // With an empty list no title gets the mark.
    if (!among.isEmpty() && among.first() == choice)
        parts.append(QCoreApplication::translate("ModelCatalog", "Default"));
    return QStringLiteral("%1 (%2)").arg(displayName(choice, capability), parts.join(QStringLiteral(", ")));
}

} // namespace pm
