/*
 * Builds a column of two status badges with a copy button, a table and a note, and keeps the
 * badges and table current through a view model. On the app model's changed signal the view model
 * recomputes one Values, and the callbacks set up in bind() pass its parts to the widgets. The
 * constructor's order matters: the view model comes first, then the status row and the table, and
 * bind() last because it uses the widgets made before it. The copied report bypasses the view
 * model and reads the app model at the moment of the click.
 */
#include "UI/DiagnosticsView.h"

#include "App/AppModel.h"
#include "UI/CaptionText.h"
#include "UI/DiagnosticsReport.h"
#include "UI/DiagnosticsTableModel.h"
#include "UI/PanelLabels.h"
#include "UI/Pasteboard.h"
#include "UI/StatusBadge.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace pm {

namespace {

// Pairs of column and width in pixels. The process and bundleID columns are left out because
// makeTable() stretches them over the remaining width.
constexpr int kDiagnosticsColumnWidths[][2] = {
    {DiagnosticsTableModel::callApp, 110},
    {DiagnosticsTableModel::pid, 56},
    {DiagnosticsTableModel::mic, 34},
    {DiagnosticsTableModel::out, 34},
};

// The largest pid Linux gives has seven digits; the desktop's fixed font may need more room
// for them than the column's usual width.
int pidColumnWidth(const QTableView& table, int usual)
{
    // Digits of a fixed font are equally wide, so seven zeros measure any seven-digit pid. The
    // margin is the style's own plus one pixel on both sides: with a style margin of 2 it adds 2 *
    // (2 + 1) = 6, so digits measuring 63 give 69 instead of the usual 56, while digits measuring
    // 42 leave it at 56.
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const int margins = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
    return std::max(usual, metrics.horizontalAdvance(QStringLiteral("0000000")) + margins);
}

QLabel* diagnosticsNote(QWidget* parent)
{
    // Calls tr through the class, so that this free function's text is looked up in the view's
    // translation context.
    QLabel* label = PanelLabels::wrapped(
        DiagnosticsView::tr("A call starts when an app has been using the microphone for 2 seconds (Slack, "
                            "WhatsApp and browsers must also be playing audio), and ends 8 seconds after it "
                            "stops. Processes count for the app that Linux holds responsible for them."),
        parent);
    CaptionText::style(label);
    return label;
}

} // namespace

DiagnosticsView::DiagnosticsView(AppModel& model, QWidget* parent)
    : DiagnosticsView(model, Pasteboard::general(), parent)
{
}

// Keeps references to the model and the pasteboard, and the view model's lambda refers to the
// model too, so both must outlive the view.
DiagnosticsView::DiagnosticsView(AppModel& model, Pasteboard& pasteboard, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_pasteboard(pasteboard)
    , m_viewModel(new ViewModel<DiagnosticsViewModel::Values>(
          [&model] { return DiagnosticsViewModel::values(model); }, this))
{
    m_viewModel->follow(&model, &AppModel::changed);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addLayout(makeStatusRow());
    makeTable();
    // The stretch of 1 gives the table the spare height; the status row and the note keep theirs.
    layout->addWidget(m_table, 1);
    layout->addWidget(diagnosticsNote(this));
    bind();
}

void DiagnosticsView::copyReport()
{
    // Fetches the call, apps and processes afresh, so the report does not depend on what the view
    // model last delivered.
    PasteboardItem item;
    item.setData(Pasteboard::kPlainText,
                 DiagnosticsReport::text(m_model.currentMeeting(), m_model.appsInCall(), m_model.audioProcesses())
                     .toUtf8());
    m_pasteboard.write(item);
}

QLayout* DiagnosticsView::makeStatusRow()
{
    // Made without a parent: the layout that the constructor adds the row to takes ownership. The
    // badges start with an empty title and off, and get their content from the callbacks in
    // bind().
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    m_callBadge = new StatusBadge(QString(), false, this);
    m_appsBadge = new StatusBadge(QString(), false, this);
    m_copyButton = new QPushButton(tr("Copy Report"), this);
    connect(m_copyButton, &QPushButton::clicked, this, &DiagnosticsView::copyReport);
    row->addWidget(m_callBadge, 0, Qt::AlignVCenter);
    row->addWidget(m_appsBadge, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_copyButton, 0, Qt::AlignVCenter);
    return row;
}

void DiagnosticsView::makeTable()
{
    m_tableModel = new DiagnosticsTableModel(this);
    m_table = new QTableView(this);
    // The model has to be set before the header is configured below, since a header without a
    // model has no sections to size.
    m_table->setModel(m_tableModel);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    QHeaderView* header = m_table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(DiagnosticsTableModel::process, QHeaderView::Stretch);
    header->setSectionResizeMode(DiagnosticsTableModel::bundleID, QHeaderView::Stretch);
    for (const auto& [column, width] : kDiagnosticsColumnWidths) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        // The pid column is widened to fit the font; the others take the listed width as it is.
        header->resizeSection(column, column == DiagnosticsTableModel::pid ? pidColumnWidth(*m_table, width) : width);
    }
}

void DiagnosticsView::bind()
{
    using Badge = DiagnosticsViewModel::Badge;
    m_viewModel->bind(m_callBadge, &DiagnosticsViewModel::Values::call,
                      [this](const Badge& badge) { m_callBadge->set(badge.title, badge.isOn); });
    m_viewModel->bind(m_appsBadge, &DiagnosticsViewModel::Values::apps,
                      [this](const Badge& badge) { m_appsBadge->set(badge.title, badge.isOn); });
    // The rows are bound on the table but go to its model, which the table shows.
    m_viewModel->bind(m_table, &DiagnosticsViewModel::Values::rows,
                      [this](const QList<DiagnosticsViewModel::Row>& rows) { m_tableModel->setRows(rows); });
}

} // namespace pm
