#pragma once
// A pop-up menu bound to a model choice: the rows its model gives, section titles as disabled
// rows and a separator before the browse row. The rows are made again whenever it is shown
// and whenever the catalog, the settings' model lists or the selection change. Main thread.

#include "UI/ModelPickerModel.h"

#include <QComboBox>
#include <QList>

namespace pm {

class ModelPicker : public QComboBox {
    Q_OBJECT

public:
    ModelPicker(const QString& title, ModelPickerModel::Options options, ModelCatalog& catalog,
                AppSettings& settings, std::function<bool()> signedIn, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    ModelPickerModel& model() { return m_model; }
    // Makes the rows again from the model.
    void reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void activate(int index);

    QString m_title;
    ModelPickerModel m_model;
    // The item of each combo box index; none for headers and separators.
    QList<std::optional<ModelPickerModel::Item>> m_items;
};

} // namespace pm
