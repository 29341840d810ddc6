#pragma once
// The model browser: a window-modal dialog with a searchable table of every model the routes
// set up on this computer offer for one capability, a route control, two filters, a
// favourites star and a button that chooses the selected model, bound to values computed from
// its state, the catalog, the settings and the speech option refusals. Owns its state, table
// and values; tells its opener what was chosen through signals and knows nothing of it. Main
// thread.

#include "UI/ModelBrowserModel.h"
#include "UI/ModelBrowserState.h"
#include "UI/ModelBrowserTableModel.h"
#include "UI/ViewModel.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace pm {

class ModelBrowser : public QDialog {
    Q_OBJECT

public:
    // What the browser reads beside the catalog and the settings.
    struct Services {
        SpeechOptionRefusals* refusals = nullptr;
        ModelBrowserState::MakeFactory makeFactory;

        // The standard refusals and the check of the routes over the keyring.
        static Services standard();
    };

    // What the browser shows beside its fixed controls.
    struct Values {
        bool speakersOnly = false;
        bool offersZeroRetention = false;
        bool zeroRetentionOnly = false;
        std::optional<Route> scope;
        // None until the check of the routes has ended.
        std::optional<QList<Route>> routes;
        QList<ModelBrowserModel::Row> rows;
        ModelBrowserModel::Content content = ModelBrowserModel::Content::table;
        // What takes the table's place; empty while the table shows.
        QString message;
        // The selection while its row is listed: what Choose takes.
        std::optional<ModelChoice> chosen;
        QString footnote;
        bool operator==(const Values&) const = default;
    };

    static Values values(const ModelBrowserModel& model, const ModelBrowserState& state);

    // Opened with open(); current is selected once its row is listed.
    ModelBrowser(Capability capability, std::optional<ModelChoice> current, AppSettings& settings,
                 const QString& title, const QString& chooseTitle, ModelCatalog& catalog, Services services,
                 QWidget* parent = nullptr);

    ModelBrowserState& state() { return m_state; }
    const ModelBrowserModel& model() const { return m_model; }
    const Values& shown() const { return m_values.values(); }

Q_SIGNALS:
    // Sent once, as the dialog closes.
    void modelChosen(const pm::ModelChoice& choice);
    // "Set Up a Model…": the dialog has closed; the Settings window's Models tab should open.
    void setUpModelRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* makeControls();
    QWidget* makeContent();
    QLayout* makeBottomRow(const QString& chooseTitle);
    void makeRouteButtons(const QList<Route>& routes);
    void bindValues();
    void showScope(std::optional<Route> scope);
    void showRows(const QList<ModelBrowserModel::Row>& rows);
    void showContent(ModelBrowserModel::Content content);
    void showSelection(const std::optional<ModelChoice>& chosen);
    void tableSelectionChanged();
    void tableClicked(const QModelIndex& index);
    void tableDoubleClicked(const QModelIndex& index);
    void choose(const ModelChoice& choice);

    Capability m_capability;
    std::optional<ModelChoice> m_current;
    AppSettings& m_settings;
    ModelBrowserState m_state;
    ModelBrowserModel m_model;
    ModelBrowserTableModel m_rows;
    ViewModel<Values> m_values;
    bool m_opened = false;
    bool m_showingSelection = false;

    QWidget* m_routes = nullptr;
    QButtonGroup* m_routeButtons = nullptr;
    QCheckBox* m_speakersOnly = nullptr;
    QCheckBox* m_zeroRetentionOnly = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_content = nullptr;
    QTableView* m_table = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_setUp = nullptr;
    QLabel* m_footnote = nullptr;
    QPushButton* m_choose = nullptr;
};

} // namespace pm
