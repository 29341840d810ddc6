#pragma once
// What the model browser shows, computed afresh from the catalog, the settings, the speech
// option refusals and the browser's state on every call: the routes in scope, which filters
// apply, the rows, and the texts when no row is left and under the table. Keeps no copy of
// its inputs. Main thread.

#include "Models/Capability.h"
#include "Models/ModelChoice.h"
#include "Models/ModelInfo.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <optional>

namespace pm {

class AppSettings;
class ModelBrowserState;
class ModelCatalog;
class SpeechOptionRefusals;
struct SpeechModelTable;

class ModelBrowserModel {
    Q_DECLARE_TR_FUNCTIONS(ModelBrowserModel)

public:
    struct Row {
        ModelInfo info;
        bool favorite = false;

        // The row's identity, which is also the value the table selects.
        ModelChoice choice() const { return {info.route, info.id}; }
        bool operator==(const Row&) const = default;
    };

    // What a row must pass besides its route and capability: every search word, and the two
    // switches where they apply.
    struct Filter {
        QStringList words;
        bool zeroRetentionOnly = false;
        bool speakersOnly = false;
    };

    // What takes the place of the table.
    enum class Content { table, notSetUp, noMatch };

    ModelBrowserModel(Capability capability, const ModelCatalog& catalog, const AppSettings& settings,
                      const SpeechOptionRefusals& refusals, const ModelBrowserState& state);

    Capability capability() const { return m_capability; }
    // With two connected routes or more, the control that picks one.
    bool showsRouteControl() const;
    QList<Route> routesInScope() const;
    bool offersZeroRetention() const;
    bool keepsToSpeakers() const;

    QList<Row> rows() const;
    // Whether the model is listed under the filter: each word in its name, provider or id; Speakers
    // only keeps the models the table, less what their providers refused, says tell speakers apart.
    static bool lists(const ModelInfo& info, const Filter& filter, const SpeechModelTable& speechTable,
                      const SpeechOptionRefusals& refusals);
    Content content(const QList<Row>& rows) const;
    // The selection while its row is listed; a row hidden by the search or a filter can't be chosen.
    std::optional<ModelChoice> listedSelection(const QList<Row>& rows) const;

    QString notSetUp() const;
    QString noMatch() const;
    QString footnote() const;

private:
    static bool tellsSpeakersApart(const ModelInfo& info, const SpeechModelTable& speechTable,
                                   const SpeechOptionRefusals& refusals);
    static bool matches(const ModelInfo& info, const QStringList& words);

    Capability m_capability;
    const ModelCatalog& m_catalog;
    const AppSettings& m_settings;
    const SpeechOptionRefusals& m_refusals;
    const ModelBrowserState& m_state;
};

} // namespace pm
