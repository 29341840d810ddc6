/*
 * Serves the browser's rows to a table view. data() picks the row, then the column, and leaves the
 * role to that column's helper; a role a column has no answer for gets an empty value. The rows
 * are replaced as a whole by setRows() and never edited in place, so a changed star or price shows
 * once new rows are set.
 */
#include "UI/ModelBrowserTableModel.h"

namespace pm {

ModelBrowserTableModel::ModelBrowserTableModel(Capability capability, QObject* parent)
    : QAbstractTableModel(parent)
    , m_capability(capability)
{
}

void ModelBrowserTableModel::setRows(QList<ModelBrowserModel::Row> rows)
{
    // A reset makes views drop their selection and indexes, so the selected row has to be found
    // again with rowOf() and selected anew. The rows may only change between the two calls.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::optional<int> ModelBrowserTableModel::rowOf(const ModelChoice& choice) const
{
    // A plain search from the top; none means the choice is filtered out or not in the catalog.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].choice() == choice)
            return row;
    }
    return std::nullopt;
}

int ModelBrowserTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ModelBrowserTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant ModelBrowserTableModel::data(const QModelIndex& index, int role) const
{
    // An index kept from a longer list may point past the end.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ModelBrowserModel::Row& row = m_rows[index.row()];
    switch (Column(index.column())) {
    case star: return starData(row, role);
    case model: return modelData(row.info, role);
    case price: return role == Qt::DisplayRole ? QVariant(row.info.price.summary()) : QVariant();
    case context: return contextData(row.info, role);
    case abilities: return abilitiesData(row.info, role);
    case zeroRetention: return zeroRetentionData(row.info, role);
    }
    return {};
}

QVariant ModelBrowserTableModel::starData(const ModelBrowserModel::Row& row, int role) const
{
    switch (role) {
    case Qt::DecorationRole: return row.favorite ? m_starFill : m_star;
    case Qt::ToolTipRole: return row.favorite ? tr("Remove from Favorites") : tr("Add to Favorites");
    // The star is only an icon, so a screen reader is given the action together with the model's
    // name.
    case Qt::AccessibleTextRole:
        return row.favorite ? tr("Remove %1 from Favorites").arg(row.info.name)
                            : tr("Add %1 to Favorites").arg(row.info.name);
    default: return {};
    }
}

QVariant ModelBrowserTableModel::modelData(const ModelInfo& info, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return info.name;
    // The second line that ModelBrowserNameDelegate draws under the name.
    case kCaptionRole: return info.provider + QStringLiteral(" · ") + title(info.route);
    case Qt::ToolTipRole: return info.id;
    default: return {};
    }
}

QVariant ModelBrowserTableModel::contextData(const ModelInfo& info, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // An unknown length and one of zero or less look the same: a dash, not a count of 0 tokens.
    if (!info.contextLength || *info.contextLength <= 0)
        return QStringLiteral("—");
    return ModelInfo::tokens(*info.contextLength);
}

QVariant ModelBrowserTableModel::abilitiesData(const ModelInfo& info, int role) const
{
    const std::optional<SpeechModel::Warning> warning = info.speech ? info.speech->warning : std::nullopt;
    // A speech model's note takes the place of the abilities in the tooltip, as the cell already
    // shows those.
    const QString help = info.speech && info.speech->note ? *info.speech->note : info.abilities();
    switch (role) {
    case Qt::DisplayRole: return info.abilities();
    case Qt::DecorationRole: return warning ? QVariant(m_warning) : QVariant();
    // The warning comes first, with the usual help on the line below it.
    case Qt::ToolTipRole: return warning ? warning->sentence(info.name) + QLatin1Char('\n') + help : help;
    case Qt::AccessibleTextRole:
        // The warning is an icon to the eye, so it is put into words here, ahead of the abilities.
        return warning ? tr("Failed a recent check") + QStringLiteral(", ") + info.abilities() : info.abilities();
    default: return {};
    }
}

QVariant ModelBrowserTableModel::zeroRetentionData(const ModelInfo& info, int role) const
{
    // The cell stays blank for other models, with no tooltip either: nothing is claimed about
    // them.
    if (!info.zeroRetention)
        return {};
    switch (role) {
    case Qt::DecorationRole: return m_lock;
    case Qt::ToolTipRole:
        return tr("A provider serving it on OpenRouter keeps no data: it can be used when your OpenRouter privacy "
                  "settings require zero data retention.");
    case Qt::AccessibleTextRole: return tr("Zero data retention");
    default: return {};
    }
}

QVariant ModelBrowserTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers get no text, not even a number.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (Column(section)) {
    case star: return QString();
    case model: return tr("Model");
    // The units differ by capability, in line with the footnote: tokens sent and written for
    // prompts, an hour of audio for transcription.
    case price: return m_capability == Capability::prompts ? tr("Price in / out") : tr("Price per hour");
    case context: return tr("Context");
    case abilities: return tr("Can do");
    case zeroRetention: return tr("Zero retention");
    }
    return {};
}

} // namespace pm
