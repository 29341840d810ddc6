#pragma once
// The model browser's table: one line per row the browser model gives, with the favourite
// star, name and route, price, context, abilities and the zero-retention lock, each with its
// tooltip and accessible text. Holds the rows it was last given. Main thread.

#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/ModelBrowserModel.h"

#include <QAbstractTableModel>
#include <QIcon>

namespace pm {

class ModelBrowserTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { star, model, price, context, abilities, zeroRetention };
    static constexpr int kColumns = zeroRetention + 1;
    // The model column's second line: the provider and the route.
    static constexpr int kCaptionRole = Qt::UserRole + 1;

    explicit ModelBrowserTableModel(Capability capability, QObject* parent = nullptr);

    // Resets the table to these rows.
    void setRows(QList<ModelBrowserModel::Row> rows);
    const QList<ModelBrowserModel::Row>& rows() const { return m_rows; }
    // The table row of the choice; none when it isn't listed.
    std::optional<int> rowOf(const ModelChoice& choice) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant starData(const ModelBrowserModel::Row& row, int role) const;
    QVariant modelData(const ModelInfo& info, int role) const;
    QVariant contextData(const ModelInfo& info, int role) const;
    QVariant abilitiesData(const ModelInfo& info, int role) const;
    QVariant zeroRetentionData(const ModelInfo& info, int role) const;

    Capability m_capability;
    QList<ModelBrowserModel::Row> m_rows;
    QIcon m_star{SymbolIcons::icon("star"_symbol)};
    QIcon m_starFill{SymbolIcons::icon("star.fill"_symbol)};
    QIcon m_warning{SymbolIcons::icon("exclamationmark.triangle.fill"_symbol)};
    QIcon m_lock{SymbolIcons::icon("lock.shield"_symbol)};
};

} // namespace pm
