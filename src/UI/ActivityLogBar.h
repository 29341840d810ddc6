#pragma once
// The bar over the Activity window's log: the search field, the category and level menus, and
// the Copy, Show Log File and Clear… buttons, each bound to the window model once. Main thread.

#include <QWidget>

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace pm {

class ActivityLogViewModel;

class ActivityLogBar : public QWidget {
    Q_OBJECT

public:
    explicit ActivityLogBar(ActivityLogViewModel& viewModel, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QToolButton* categoryMenu() const { return m_category; }
    QToolButton* levelMenu() const { return m_level; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* showLogFileButton() const { return m_showLogFile; }
    QPushButton* clearButton() const { return m_clear; }

private:
    QToolButton* makeCategoryMenu();
    QToolButton* makeLevelMenu();
    void refresh();

    ActivityLogViewModel& m_viewModel;
    QLineEdit* m_search;
    QToolButton* m_category;
    QToolButton* m_level;
    QPushButton* m_copy;
    QPushButton* m_showLogFile;
    QPushButton* m_clear;
};

} // namespace pm
