/*
 * Works out what the browser shows from the state, the catalog, the settings and the speech option
 * refusals. rows() walks the routes in scope, keeps the models that lists() passes and sorts them;
 * content() and listedSelection() then judge that same list, so it has to be computed first and
 * handed to them. offersZeroRetention() and keepsToSpeakers() decide whether a switch counts at
 * all, and both rows() and noMatch() ask them, which keeps the message in step with the filter
 * that emptied the table.
 */
#include "UI/ModelBrowserModel.h"

#include "App/AppSettings.h"
#include "Foundation/NameOrder.h"
#include "Foundation/Trimming.h"
#include "Models/ModelCatalog.h"
#include "Transcription/SpeechAbilities.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "UI/ModelBrowserState.h"

#include <algorithm>

namespace pm {

namespace {

// Splits at white space and never yields an empty word, however long the gaps: "  large  v3 "
// gives "large" and "v3". A blank search gives an empty list, which matches() lets through for any
// model.
QStringList searchWords(const QString& search)
{
    QStringList words;
    QString word;
    for (const QChar c : search) {
        if (!Trimming::isWhiteSpace(c)) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    // A word that runs to the end of the search has no white space after it to close it.
    if (!word.isEmpty())
        words.append(word);
    return words;
}

} // namespace

// The catalog, settings, refusals and state are held by reference, so they must outlive this
// object.
ModelBrowserModel::ModelBrowserModel(Capability capability, const ModelCatalog& catalog, const AppSettings& settings,
                                     const SpeechOptionRefusals& refusals, const ModelBrowserState& state)
    : m_capability(capability)
    , m_catalog(catalog)
    , m_settings(settings)
    , m_refusals(refusals)
    , m_state(state)
{
}

bool ModelBrowserModel::showsRouteControl() const
{
    // False while the route check still runs, as there is no list to count yet.
    return m_state.connectedRoutes() && m_state.connectedRoutes()->size() >= 2;
}

QList<Route> ModelBrowserModel::routesInScope() const
{
    // A picked route is used as it stands, without a look at the connected ones.
    if (const std::optional<Route> scope = m_state.scope())
        return {*scope};
    // Empty both before the check ends and when it found nothing; content() tells these two apart.
    return m_state.connectedRoutes().value_or(QList<Route>());
}

bool ModelBrowserModel::offersZeroRetention() const
{
    // Depends on the scope as well as the catalog: picking a route other than OpenRouter withdraws
    // the filter.
    return m_catalog.zeroRetentionKnown() && routesInScope().contains(Route::openRouter);
}

bool ModelBrowserModel::keepsToSpeakers() const
{
    // The switch may stay on in the state for another capability; it just has no effect there.
    return m_state.speakersOnly() && m_capability == Capability::transcription;
}

QList<ModelBrowserModel::Row> ModelBrowserModel::rows() const
{
    // The zero retention switch can still be on after the scope has left OpenRouter. Without the
    // second test it would go on hiding rows though the filter is no longer offered.
    const Filter filter{searchWords(m_state.search()), m_state.zeroRetentionOnly() && offersZeroRetention(),
                        keepsToSpeakers()};
    const SpeechModelTable& speechTable = m_catalog.speechTable();
    const QList<ModelChoice>& favorites = m_settings.favoriteModels();
    QList<Row> rows;
    for (const Route route : routesInScope()) {
        for (const ModelInfo& info : m_catalog.models(route, m_capability)) {
            if (!lists(info, filter, speechTable, m_refusals))
                continue;
            // A favorite is a route and an id together, so the same id on another route is not
            // starred by it.
            rows.append({info, favorites.contains(ModelChoice{info.route, info.id})});
        }
    }
    // Favorites first, then by name: a starred "Zeta" comes before "Alpha" and "Beta". The stable
    // sort keeps models with equal names in route and catalog order, so they don't swap places
    // between calls.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& first, const Row& second) {
        if (first.favorite != second.favorite)
            return first.favorite;
        return NameOrder::compare(first.info.name, second.info.name) < 0;
    });
    return rows;
}

ModelBrowserModel::Content ModelBrowserModel::content(const QList<Row>& rows) const
{
    const std::optional<QList<Route>>& connected = m_state.connectedRoutes();
    if (connected && connected->isEmpty())
        return Content::notSetUp;
    // While the check runs the rows may be empty only because no route is known yet, so the table
    // stays instead of a claim that nothing matches.
    if (!connected || !rows.isEmpty())
        return Content::table;
    return Content::noMatch;
}

std::optional<ModelChoice> ModelBrowserModel::listedSelection(const QList<Row>& rows) const
{
    const std::optional<ModelChoice>& selection = m_state.selection();
    if (!selection)
        return std::nullopt;
    // Compares route and id, so the selection survives new prices or a changed star on its row.
    const bool listed
        = std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return row.choice() == *selection; });
    return listed ? selection : std::nullopt;
}

bool ModelBrowserModel::lists(const ModelInfo& info, const Filter& filter, const SpeechModelTable& speechTable,
                              const SpeechOptionRefusals& refusals)
{
    // The abilities are looked up only when the speakers filter is on.
    return (!filter.zeroRetentionOnly || info.zeroRetention)
           && (!filter.speakersOnly || tellsSpeakersApart(info, speechTable, refusals)) && matches(info, filter.words);
}

bool ModelBrowserModel::tellsSpeakersApart(const ModelInfo& info, const SpeechModelTable& speechTable,
                                           const SpeechOptionRefusals& refusals)
{
    const std::optional<SpeechAbilities> abilities = SpeechAbilities::of({info.route, info.id}, speechTable, refusals);
    // A model whose abilities aren't known is left out, as is one whose speakers value is anything
    // but true.
    return abilities && abilities->speakers == true;
}

bool ModelBrowserModel::matches(const ModelInfo& info, const QStringList& words)
{
    // Each word may be found in a different field: for "acme large", "acme" can be in the provider
    // and "large" in the name. With no words the result is true.
    return std::all_of(words.begin(), words.end(), [&](const QString& word) {
        return info.name.contains(word, Qt::CaseInsensitive) || info.provider.contains(word, Qt::CaseInsensitive)
               || info.id.contains(word, Qt::CaseInsensitive);
    });
}

QString ModelBrowserModel::notSetUp() const
{
    return m_capability == Capability::prompts ? tr("No model is set up for prompts yet.")
                                               : tr("No model is set up for transcription yet.");
}

QString ModelBrowserModel::noMatch() const
{
    const QString& search = m_state.search();
    // Only picks the wording; the texts below quote the search untrimmed.
    const bool blank = Trimming::trimmedOfSpacesAndTabs(search).isEmpty();
    const bool speakers = keepsToSpeakers();
    const bool zeroRetention = m_state.zeroRetentionOnly() && offersZeroRetention();
    // Both filters together are tested before either alone, or the text for one would hide that
    // the other also took part. The same order holds for the searches below.
    if (blank && speakers && zeroRetention)
        return tr("No model here is known to tell speakers apart and keep no data.");
    if (blank && zeroRetention)
        return tr("No model here has a provider that keeps no data.");
    if (blank && speakers)
        return tr("No model here is known to tell speakers apart.");
    // From here on, a filter that applies comes with a search worth quoting, as the blank cases
    // have returned.
    if (speakers && zeroRetention) {
        //: %1 = what was searched
        return tr("No model known to tell speakers apart and keep no data matches “%1”.").arg(search);
    }
    if (zeroRetention) {
        //: %1 = what was searched
        return tr("No model with zero data retention matches “%1”.").arg(search);
    }
    if (speakers) {
        //: %1 = what was searched
        return tr("No model known to tell speakers apart matches “%1”.").arg(search);
    }
    //: %1 = what was searched
    return tr("No model matches “%1”.").arg(search);
}

QString ModelBrowserModel::footnote() const
{
    QString note;
    if (m_capability == Capability::prompts) {
        // Prices for prompts are per token, so the region is only looked at for transcription.
        note = tr("Prices are in US dollars per million tokens, sent and written.");
    } else if (m_catalog.region() != OpenRouterAPI::Region::global) {
        //: %1 = the OpenRouter region, as a sentence names it: “Europe”, “the United States”
        note = tr("Prices are in US dollars per hour of audio, at OpenRouter's global rates: in %1 they may be higher.")
                   .arg(inSentence(m_catalog.region()));
    } else {
        note = tr("Prices are in US dollars per hour of audio.");
    }
    // Follows the same condition as the filter, so the term is explained just when the filter is
    // offered.
    if (offersZeroRetention())
        note += QLatin1Char(' ') + tr("Zero retention: a provider serving the model on OpenRouter keeps no data.");
    return note;
}

} // namespace pm
