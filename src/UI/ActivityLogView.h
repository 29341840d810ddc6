#pragma once
// The Activity window's Log tab: the bar, a divider, then the list, or the empty state of an
// empty log, or that of a filter hiding everything with "Show All"; and the confirmation
// before the log is cleared, shown while the model asks for it. Main thread.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace pm {

class ActivityList;
class ActivityLogBar;
class ActivityLogViewModel;
class EmptyStateView;

class ActivityLogView : public QWidget {
    Q_OBJECT

public:
    explicit ActivityLogView(ActivityLogViewModel& viewModel, QWidget* parent = nullptr);

    ActivityLogBar* bar() const { return m_bar; }
    ActivityList* list() const { return m_list; }
    EmptyStateView* noActivity() const { return m_noActivity; }
    EmptyStateView* noMatch() const { return m_noMatch; }
    // The confirmation while it shows; none otherwise.
    QMessageBox* confirmation() const { return m_confirmation; }
    // The page showing now: the list or one of the empty states.
    QWidget* content() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showContent();
    void followConfirming();

    ActivityLogViewModel& m_viewModel;
    ActivityLogBar* m_bar;
    QStackedWidget* m_pages;
    ActivityList* m_list;
    EmptyStateView* m_noActivity;
    EmptyStateView* m_noMatch;
    QPointer<QMessageBox> m_confirmation;
};

} // namespace pm
