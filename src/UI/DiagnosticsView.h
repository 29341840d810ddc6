#pragma once
// What call detection sees, for the Activity window's audio processes tab: whether a call is
// in progress, which watched apps are in a call, every audio process with its pid, bundle id
// and audio input and output, a button that copies the same facts as a plain-text report,
// and a note on how calls are told. Follows the app model's changes; changes nothing in it.
// Owns its widgets and view model. Main thread.

#include "UI/DiagnosticsViewModel.h"
#include "UI/ViewModel.h"

#include <QWidget>

class QPushButton;
class QTableView;

namespace pm {

class AppModel;
class DiagnosticsTableModel;
class Pasteboard;
class StatusBadge;

class DiagnosticsView : public QWidget {
    Q_OBJECT

public:
    // Copies to the desktop's clipboard.
    explicit DiagnosticsView(AppModel& model, QWidget* parent = nullptr);
    DiagnosticsView(AppModel& model, Pasteboard& pasteboard, QWidget* parent = nullptr);

    // Puts the report of the model's state now on the pasteboard, in place of what it held.
    void copyReport();

    // The parts a window check looks at.
    StatusBadge* callBadge() const { return m_callBadge; }
    StatusBadge* appsBadge() const { return m_appsBadge; }
    QPushButton* copyButton() const { return m_copyButton; }
    QTableView* table() const { return m_table; }

private:
    QLayout* makeStatusRow();
    void makeTable();
    void bind();

    AppModel& m_model;
    Pasteboard& m_pasteboard;
    ViewModel<DiagnosticsViewModel::Values>* m_viewModel = nullptr;
    StatusBadge* m_callBadge = nullptr;
    StatusBadge* m_appsBadge = nullptr;
    QPushButton* m_copyButton = nullptr;
    QTableView* m_table = nullptr;
    DiagnosticsTableModel* m_tableModel = nullptr;
};

} // namespace pm
