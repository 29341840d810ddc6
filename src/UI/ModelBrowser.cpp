/*
 * Runs the dialog for choosing a model around a single flow of data. The controls and the table
 * write to ModelBrowserState; m_values then computes one snapshot from the state and the model,
 * and the bindings bring each field of it to its widget. Choosing closes the dialog and emits
 * modelChosen. The connected routes are looked up on the first showing, and until they are known
 * the initial selection is kept although no row can show it. m_showingSelection tells the code's
 * own changes of the table's selection from the user's.
 */
#include "UI/ModelBrowser.h"

#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "UI/ModelBrowserNameDelegate.h"
#include "UI/UpToIdealWidth.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm {

namespace {

// The route control's button ids: every connected route, else one route's (the group takes -1
// for "give it an id").
constexpr int kAllRoutes = 0;

// Shifted by one to keep 0 free for kAllRoutes: a route of value 0 has id 1, one of value 2 has id
// 3. The click handler takes the one off again.
int buttonID(Route route)
{
    return int(route) + 1;
}

// Starting widths only; the user can drag all but the star column, and the last one stretches to
// fill the table.
int idealWidth(ModelBrowserTableModel::Column column)
{
    switch (column) {
    case ModelBrowserTableModel::star: return 24;
    case ModelBrowserTableModel::model: return 240;
    case ModelBrowserTableModel::price: return 150;
    case ModelBrowserTableModel::context: return 90;
    case ModelBrowserTableModel::abilities: return 220;
    case ModelBrowserTableModel::zeroRetention: return 90;
    }
    return 0;
}

} // namespace

ModelBrowser::Services ModelBrowser::Services::standard()
{
    return {&SpeechOptionRefusals::standard(), ModelBrowserState::routeCheckFactory};
}

// The widgets are made before bindValues, which uses them. Only makeFactory is moved out of the
// services; refusals is still read further down and must not be null. The catalog and the settings
// are kept by reference and must outlive the dialog.
ModelBrowser::ModelBrowser(Capability capability, std::optional<ModelChoice> current, AppSettings& settings,
                           const QString& title, const QString& chooseTitle, ModelCatalog& catalog, Services services,
                           QWidget* parent)
    : QDialog(parent)
    , m_capability(capability)
    , m_current(std::move(current))
    , m_settings(settings)
    , m_state(std::move(services.makeFactory))
    , m_model(capability, catalog, settings, *services.refusals, m_state)
    , m_rows(capability)
    , m_values([this] { return values(m_model, m_state); })
{
    setWindowTitle(title);
    setMinimumSize(720, 420);
    resize(860, 500);

    auto* heading = new QLabel(title);
    QFont headline = heading->font();
    headline.setBold(true);
    heading->setFont(headline);

    m_routes = new QWidget;
    // Becomes the layout of m_routes, to which makeRouteButtons later adds its buttons. The widget
    // stays hidden until then, so it leaves no gap under the heading.
    new UpToIdealWidth(m_routes);
    m_routes->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(heading);
    column->addWidget(m_routes);
    column->addLayout(makeControls());
    column->addWidget(makeContent(), 1);
    column->addLayout(makeBottomRow(chooseTitle));

    m_values.follow(&m_state, &ModelBrowserState::changed);
    m_values.follow(&catalog, &ModelCatalog::listsChanged);
    m_values.follow(services.refusals, &SpeechOptionRefusals::changed);
    m_values.follow(&settings, &AppSettings::changed);
    // Until the routes are known no row is listed, and the opening's selection has to wait.
    connect(&m_values, &ViewModelBase::updated, this, [this] {
        // Once the routes are known, a selection that a filter or the search has removed from the
        // rows is dropped from the state too. Loosening the filter later does not bring it back.
        if (m_state.connectedRoutes() && !shown().chosen)
            m_state.setSelection(std::nullopt);
    });
    bindValues();
}

// The rows are computed once and handed on to content and listedSelection, so the page shown, the
// rows and the selection of one snapshot agree. The message stays empty while the table is the
// content.
ModelBrowser::Values ModelBrowser::values(const ModelBrowserModel& model, const ModelBrowserState& state)
{
    Values values;
    values.speakersOnly = state.speakersOnly();
    values.offersZeroRetention = model.offersZeroRetention();
    values.zeroRetentionOnly = state.zeroRetentionOnly();
    values.scope = state.scope();
    values.routes = state.connectedRoutes();
    values.rows = model.rows();
    values.content = model.content(values.rows);
    if (values.content == ModelBrowserModel::Content::notSetUp)
        values.message = model.notSetUp();
    else if (values.content == ModelBrowserModel::Content::noMatch)
        values.message = model.noMatch();
    values.chosen = model.listedSelection(values.rows);
    values.footnote = model.footnote();
    return values;
}

// Joins each field of the snapshot to the widget that shows it. The search text has no binding, so
// an update never overwrites what is being typed.
void ModelBrowser::bindValues()
{
    // Made for transcription only, and null for any other capability.
    if (m_speakersOnly)
        m_values.bind(m_speakersOnly, &Values::speakersOnly, [this](bool on) { m_speakersOnly->setChecked(on); });
    m_values.bind(m_zeroRetentionOnly, &Values::offersZeroRetention,
                  [this](bool offered) { m_zeroRetentionOnly->setVisible(offered); });
    m_values.bind(m_zeroRetentionOnly, &Values::zeroRetentionOnly,
                  [this](bool on) { m_zeroRetentionOnly->setChecked(on); });
    m_values.bind(m_routes, &Values::routes, [this](const std::optional<QList<Route>>& routes) {
        // No value means the routes are still being looked up; the control is then not built yet.
        if (routes)
            makeRouteButtons(*routes);
    });
    m_values.bind(m_routes, &Values::scope, [this](std::optional<Route> scope) { showScope(scope); });
    m_values.bind(m_table, &Values::rows, [this](const QList<ModelBrowserModel::Row>& rows) { showRows(rows); });
    m_values.bind(m_content, &Values::content,
                  [this](ModelBrowserModel::Content content) { showContent(content); });
    m_values.bind(m_message, &Values::message, [this](const QString& message) { m_message->setText(message); });
    m_values.bind(m_choose, &Values::chosen,
                  [this](const std::optional<ModelChoice>& chosen) { showSelection(chosen); });
    m_values.bind(m_footnote, &Values::footnote, [this](const QString& footnote) { m_footnote->setText(footnote); });
}

QLayout* ModelBrowser::makeControls()
{
    auto* controls = new QHBoxLayout;
    controls->setSpacing(16);
    if (m_capability == Capability::transcription) {
        m_speakersOnly = new QCheckBox(tr("Speakers only"));
        m_speakersOnly->setObjectName(QStringLiteral("speakersOnly"));
        m_speakersOnly->setToolTip(tr("Show only the models known to tell speakers apart; a model whose abilities "
                                      "are unknown is left out"));
        // The value comes back through the binding as setChecked with the state the box already
        // has, which emits no further toggled, so the round ends there.
        connect(m_speakersOnly, &QCheckBox::toggled, &m_state, &ModelBrowserState::setSpeakersOnly);
        controls->addWidget(m_speakersOnly);
    }
    m_zeroRetentionOnly = new QCheckBox(tr("Zero retention only"));
    m_zeroRetentionOnly->setObjectName(QStringLiteral("zeroRetentionOnly"));
    m_zeroRetentionOnly->setToolTip(tr("Show only the models with a provider on OpenRouter that keeps no data"));
    connect(m_zeroRetentionOnly, &QCheckBox::toggled, &m_state, &ModelBrowserState::setZeroRetentionOnly);
    controls->addWidget(m_zeroRetentionOnly);
    controls->addStretch(1);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(tr("Search models or providers"));
    m_search->setAccessibleName(tr("Search models or providers"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(140);
    m_search->setMaximumWidth(240);
    connect(m_search, &QLineEdit::textChanged, &m_state, &ModelBrowserState::setSearch);
    // Sharing the room with the stretch grows the field to its widest whenever the row allows.
    controls->addWidget(m_search, 1);
    return controls;
}

QWidget* ModelBrowser::makeContent()
{
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("table"));
    m_table->setAccessibleName(tr("Models"));
    // The arrow keys move between the rows; Tab goes on to the buttons.
    m_table->setTabKeyNavigation(false);
    // Set before the header is sized and the selection signal connected: the columns come from the
    // model, and setting a model gives the table a new selection model.
    m_table->setModel(&m_rows);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The table does not take ownership of a column's delegate, so the delegate is made its child.
    m_table->setItemDelegateForColumn(ModelBrowserTableModel::model, new ModelBrowserNameDelegate(m_table));
    m_table->verticalHeader()->setDefaultSectionSize(ModelBrowserNameDelegate::rowHeight(m_table->font()));
    QHeaderView* header = m_table->horizontalHeader();
    // The sections are sized in the order of the Column values, which are cast from the plain
    // index.
    for (int column = 0; column < ModelBrowserTableModel::kColumns; ++column)
        header->resizeSection(column, idealWidth(ModelBrowserTableModel::Column(column)));
    header->setSectionResizeMode(ModelBrowserTableModel::star, QHeaderView::Fixed);
    header->setStretchLastSection(true);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ModelBrowser::tableSelectionChanged);
    connect(m_table, &QTableView::clicked, this, &ModelBrowser::tableClicked);
    connect(m_table, &QTableView::doubleClicked, this, &ModelBrowser::tableDoubleClicked);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    m_setUp = new QPushButton(tr("Set Up a Model…"));
    m_setUp->setObjectName(QStringLiteral("setUp"));
    // An auto-default button becomes the dialog's default while it has the focus. With this off,
    // Return stays with the Choose button; the same goes for Cancel.
    m_setUp->setAutoDefault(false);
    connect(m_setUp, &QPushButton::clicked, this, [this] {
        // Closed first, so the receiver of the signal finds this dialog already out of the way.
        reject();
        Q_EMIT setUpModelRequested();
    });
    m_empty = new QWidget;
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(12);
    empty->addStretch(1);
    empty->addWidget(m_message);
    empty->addWidget(m_setUp, 0, Qt::AlignHCenter);
    empty->addStretch(1);

    m_content = new QStackedWidget;
    // Both pages live in the stack for good, and showContent only switches between them.
    m_content->addWidget(m_table);
    m_content->addWidget(m_empty);
    return m_content;
}

QLayout* ModelBrowser::makeBottomRow(const QString& chooseTitle)
{
    m_footnote = new QLabel;
    m_footnote->setObjectName(QStringLiteral("footnote"));
    m_footnote->setWordWrap(true);
    m_footnote->setForegroundRole(QPalette::PlaceholderText);
    m_footnote->setFont(ModelBrowserNameDelegate::captionFont(m_footnote->font()));
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_choose = new QPushButton(chooseTitle);
    m_choose->setObjectName(QStringLiteral("choose"));
    m_choose->setDefault(true);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        // The selection as it is now, though the values would follow it only a turn later.
        m_values.update();
        // The update may just have dropped the selection, for instance after a search typed right
        // before the click. Then nothing is chosen and the dialog stays open.
        if (const std::optional<ModelChoice> chosen = shown().chosen)
            choose(*chosen);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(m_footnote, 1);
    row->addWidget(cancel);
    row->addWidget(m_choose);
    return row;
}

// Builds the row of exclusive buttons, "All" first and then one for each connected route in the
// given order. When the model wants no route control, m_routeButtons stays null and the widget
// stays hidden.
void ModelBrowser::makeRouteButtons(const QList<Route>& routes)
{
    if (!m_model.showsRouteControl())
        return;
    auto* segments = new QWidget;
    segments->setAccessibleName(tr("Route"));
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_routeButtons = new QButtonGroup(segments);
    m_routeButtons->setExclusive(true);
    const auto add = [&](const QString& text, int id) {
        auto* button = new QToolButton;
        button->setText(text);
        button->setCheckable(true);
        row->addWidget(button);
        m_routeButtons->addButton(button, id);
    };
    add(tr("All"), kAllRoutes);
    for (const Route route : routes)
        add(title(route), buttonID(route));
    // idClicked reports clicks, not setChecked, so showScope can check a button without setting
    // the scope again.
    connect(m_routeButtons, &QButtonGroup::idClicked, this, [this](int id) {
        m_state.setScope(id == kAllRoutes ? std::nullopt : std::optional(Route(id - 1)));
    });
    m_routes->layout()->addWidget(segments);
    m_routes->show();
    // The scope may have been shown before there were buttons, when showScope had nothing to
    // check.
    showScope(m_state.scope());
}

void ModelBrowser::showScope(std::optional<Route> scope)
{
    if (!m_routeButtons)
        return;
    // A scope whose route has no button leaves the checked button as it is.
    if (QAbstractButton* button = m_routeButtons->button(scope ? buttonID(*scope) : kAllRoutes))
        button->setChecked(true);
}

void ModelBrowser::showRows(const QList<ModelBrowserModel::Row>& rows)
{
    // Replacing the rows can disturb the table's selection. The flag keeps tableSelectionChanged
    // from storing that as if the user had deselected the model.
    m_showingSelection = true;
    m_rows.setRows(rows);
    m_showingSelection = false;
    // Listing the rows again cleared the table's selection.
    showSelection(shown().chosen);
}

void ModelBrowser::showContent(ModelBrowserModel::Content content)
{
    m_setUp->setVisible(content == ModelBrowserModel::Content::notSetUp);
    // Every content other than the table shares the one empty page, which differs in its message
    // and in whether the set-up button shows.
    m_content->setCurrentWidget(content == ModelBrowserModel::Content::table ? m_table : m_empty);
}

// Brings the button and the table to the chosen model without writing to the state. Without a
// choice, or with one that rowOf does not find, the table's selection is cleared.
void ModelBrowser::showSelection(const std::optional<ModelChoice>& chosen)
{
    m_choose->setEnabled(chosen.has_value());
    m_showingSelection = true;
    const std::optional<int> row = chosen ? m_rows.rowOf(*chosen) : std::nullopt;
    if (row) {
        const QModelIndex index = m_rows.index(*row, ModelBrowserTableModel::model);
        // One cell is named, but the Rows flag selects its whole row. Making it the current index
        // also lets the arrow keys go on from there.
        m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_table->scrollTo(index);
    } else {
        m_table->clearSelection();
    }
    m_showingSelection = false;
}

void ModelBrowser::tableSelectionChanged()
{
    // showRows and showSelection raise the flag while they work; what remains is the user's own
    // selection.
    if (m_showingSelection)
        return;
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    // The table shows m_rows directly, with no sorting model between them, so a table row is also
    // the index into rows(). Single selection leaves at most one row to read.
    m_state.setSelection(selected.isEmpty() ? std::nullopt
                                            : std::optional(m_rows.rows()[selected.first().row()].choice()));
}

// A click in the star column toggles the favorite, besides selecting the row as any click does.
// The table is not touched here, since m_values follows the settings.
void ModelBrowser::tableClicked(const QModelIndex& index)
{
    if (index.column() == ModelBrowserTableModel::star)
        m_settings.toggleFavorite(m_rows.rows()[index.row()].choice());
}

void ModelBrowser::tableDoubleClicked(const QModelIndex& index)
{
    // Takes the row that was clicked rather than the snapshot's selection, which may be a turn
    // behind.
    choose(m_rows.rows()[index.row()].choice());
}

void ModelBrowser::choose(const ModelChoice& choice)
{
    // As with the set-up button, the dialog closes before the signal goes out.
    accept();
    Q_EMIT modelChosen(choice);
}

void ModelBrowser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing a hidden dialog again must not put the user's selection back to the initial one or
    // repeat the lookup.
    if (m_opened)
        return;
    m_opened = true;
    // Stored before the lookup starts, so the selection is already there when the routes arrive
    // and the rows are first listed. If the rows then lack this model, the handler in the
    // constructor drops it.
    m_state.setSelection(m_current);
    m_state.findConnectedRoutes(m_capability, m_settings.claudePath());
}

} // namespace pm
