/*
 * Builds the menu in two steps: the choices are grouped into sections, then flattened into rows,
 * while the selection is located in those same sections. An item carries its section's index, so
 * rows() and currentItem() must be given the same list. Choosing writes through the host's
 * selection functions first and then announces the change. The catalog is refreshed when the
 * picker appears or when its browser does, depending on the options, never for both.
 */
#include "UI/ModelPickerModel.h"

#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"

namespace pm {

namespace {

// Applied after the recents listed elsewhere are dropped, so those don't use up places.
constexpr qsizetype kShownRecents = 5;

// Keeps the order of `choices`; `offered` serves as a filter only.
QList<ModelChoice> offeredAmong(const QList<ModelChoice>& choices, const QList<ModelChoice>& offered)
{
    QList<ModelChoice> kept;
    for (const ModelChoice& choice : choices) {
        if (offered.contains(choice))
            kept.append(choice);
    }
    return kept;
}

} // namespace

// As reading always gives a choice, currentItem() never returns the default row for such a
// selection, and choosing a default row leaves the choice as it was.
ModelPickerModel::Selection ModelPickerModel::Selection::required(std::function<ModelChoice()> get,
                                                                  std::function<void(const ModelChoice&)> set)
{
    return {[get] { return std::optional(get()); },
            [set](const std::optional<ModelChoice>& choice) {
                if (choice)
                    set(*choice);
            }};
}

// `signedIn` and both selection functions must be set, as they are called without a check;
// `defaultTitle` and `browse` may be empty.
ModelPickerModel::ModelPickerModel(Options options, ModelCatalog& catalog, AppSettings& settings,
                                   std::function<bool()> signedIn, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_catalog(catalog)
    , m_settings(settings)
    , m_signedIn(std::move(signedIn))
{
}

QList<ModelPickerModel::MenuSection> ModelPickerModel::sections() const
{
    const Capability capability = m_options.capability;
    const QList<ModelChoice> offered = m_catalog.offeredChoices(capability);
    QList<ModelChoice> recommended;
    // Recommendations are tested by route, not against the offered list, so one can be shown
    // without being among the offered choices.
    for (const ModelChoice& choice : ModelCatalog::recommended(capability, m_signedIn())) {
        if (serves(choice.route, capability))
            recommended.append(choice);
    }
    // Favourites may repeat a recommended model; recents leave out both.
    const QList<ModelChoice> favorites = offeredAmong(m_settings.favoriteModels(), offered);
    QList<ModelChoice> recents;
    for (const ModelChoice& choice : offeredAmong(m_settings.recentModels(), offered)) {
        if (!recommended.contains(choice) && !favorites.contains(choice))
            recents.append(choice);
    }
    // first() must not be asked for more than the list holds: 3 recents stay 3, 8 become 5.
    recents = recents.first(std::min(recents.size(), kShownRecents));

    QList<MenuSection> sections;
    const std::optional<ModelChoice> selected = selection();
    // A selection found in no other section, such as the sixth recent, gets an untitled section at
    // the top so that it still has a row. Recommended then has index 1 instead of 0.
    if (selected && !recommended.contains(*selected) && !favorites.contains(*selected) && !recents.contains(*selected))
        sections.append({std::nullopt, {*selected}});
    // Added even when empty, unlike the two sections after it.
    sections.append({tr("Recommended"), recommended});
    if (!favorites.isEmpty())
        sections.append({tr("Favorites"), favorites});
    if (!recents.isEmpty())
        sections.append({tr("Recently Used"), recents});
    return sections;
}

QList<ModelPickerModel::Row> ModelPickerModel::rows(const QList<MenuSection>& sections) const
{
    QList<Row> rows;
    if (m_options.defaultTitle)
        rows.append({Row::Kind::item, m_options.defaultTitle(), {Item::Kind::defaultModel, {}, 0}});
    for (int index = 0; index < sections.size(); ++index) {
        const MenuSection& section = sections[index];
        if (section.title)
            rows.append({Row::Kind::header, *section.title, {}});
        for (const ModelChoice& choice : section.choices) {
            rows.append({Row::Kind::item, m_catalog.pickerLabel(choice, m_options.capability),
                         {Item::Kind::model, choice, index}});
        }
    }
    rows.append({Row::Kind::separator, {}, {}});
    rows.append({Row::Kind::item, tr("Browse All Models…"), {Item::Kind::browse, {}, 0}});
    return rows;
}

ModelPickerModel::Item ModelPickerModel::currentItem(const QList<MenuSection>& sections) const
{
    const std::optional<ModelChoice> selected = selection();
    if (!selected)
        return {Item::Kind::defaultModel, {}, 0};
    // The first section holding the model wins. For one that is both recommended (0) and a
    // favourite (1) the result is section 0, so picking its row under Favorites moves the mark to
    // Recommended.
    for (int index = 0; index < sections.size(); ++index) {
        if (sections[index].choices.contains(*selected))
            return {Item::Kind::model, *selected, index};
    }
    // Reached when the given sections lack the selection; the item then equals none of their rows.
    return {Item::Kind::model, *selected, 0};
}

void ModelPickerModel::choose(const Item& item)
{
    switch (item.kind) {
    case Item::Kind::defaultModel:
        m_options.selection.set(std::nullopt);
        Q_EMIT selectionChanged();
        return;
    case Item::Kind::model: chooseFromBrowser(item.choice); return;
    case Item::Kind::browse:
        // A host's own browse function replaces the built-in browser, so no request is emitted.
        if (m_options.browse)
            m_options.browse();
        else
            Q_EMIT browserRequested(browserRequest());
        return;
    }
}

void ModelPickerModel::chooseFromBrowser(const ModelChoice& choice)
{
    // Written before the signal, so listeners that read selection() get the new choice.
    m_options.selection.set(choice);
    m_settings.noteRecentModel(choice);
    Q_EMIT selectionChanged();
}

ModelPickerModel::BrowserRequest ModelPickerModel::browserRequest() const
{
    const Capability capability = m_options.capability;
    return {capability, selection(),
            capability == Capability::transcription ? tr("Transcription Models") : tr("Models for Prompts"),
            tr("Choose")};
}

void ModelPickerModel::appeared()
{
    if (m_options.refreshesOnAppear)
        refreshCatalog();
}

void ModelPickerModel::browserAppeared()
{
    if (!m_options.refreshesOnAppear)
        refreshCatalog();
}

void ModelPickerModel::refreshCatalog()
{
    // The update server is asked only if the settings allow checking for updates.
    m_catalog.refresh(m_options.capability, {.fromUpdateServer = m_settings.checkForUpdates(), .forPicker = true});
}

} // namespace pm
