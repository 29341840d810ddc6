#pragma once
// A pop-up menu bound to a model choice: the rows its model gives, section titles as disabled
// rows and a separator before the browse row, bound to values computed from the model over the
// catalog, the settings, the selection and whatever else its host follows; the rows are made
// again when those values change. Narrower than its longest row, it cuts the chosen row's text
// at its end and shows it whole on hover. Opens the model browser, as a dialog of its window,
// when the browse row asks for it. Owns its model and values. Main thread.

#include "UI/ModelBrowser.h"
#include "UI/ModelPickerModel.h"
#include "UI/ViewModel.h"

#include <QComboBox>
#include <QList>

namespace pm {

class ModelPicker : public QComboBox {
    Q_OBJECT

public:
    // The rows shown and the one chosen.
    struct Values {
        QList<ModelPickerModel::Row> rows;
        ModelPickerModel::Item current;
        bool operator==(const Values&) const = default;
    };

    static Values values(const ModelPickerModel& model);

    ModelPicker(const QString& title, ModelPickerModel::Options options, ModelCatalog& catalog,
                AppSettings& settings, std::function<bool()> signedIn, QWidget* parent = nullptr);
    // `browserServices` is what the browser it opens reads; the standard services when none.
    ModelPicker(const QString& title, ModelPickerModel::Options options, ModelCatalog& catalog,
                AppSettings& settings, std::function<bool()> signedIn,
                std::optional<ModelBrowser::Services> browserServices, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    ModelPickerModel& model() { return m_model; }
    // Another input of the rows, such as where the host keeps the selection: each emission of
    // `changed` computes them again once the event loop turns.
    template <typename Input, typename Signal>
    void follow(const Input* input, Signal changed)
    {
        m_values.follow(input, changed);
    }
    const Values& shown() const { return m_values.values(); }
    // The chosen row's text as the field shows it: cut at its end with "…" when it doesn't fit.
    QString shownText() const;
    // What hovering shows: the help, after the chosen row's whole text when the field cuts it.
    QString hoverText() const;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The browser's "Set Up a Model…" was clicked.
    void setUpModelRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showRows(const QList<ModelPickerModel::Row>& rows);
    void showCurrent(const ModelPickerModel::Item& current);
    void activate(int index);
    void openBrowser(const ModelPickerModel::BrowserRequest& request);

    QString m_title;
    ModelCatalog& m_catalog;
    AppSettings& m_settings;
    ModelPickerModel m_model;
    std::optional<ModelBrowser::Services> m_browserServices;
    // The item of each combo box index; none for headers and separators.
    QList<std::optional<ModelPickerModel::Item>> m_items;
    ViewModel<Values> m_values;
};

} // namespace pm
