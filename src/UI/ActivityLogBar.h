#pragma once
// The bar over the Activity window's log: the search field, the category and level menus, and
// the Copy, Show Log File and Clear… buttons, each bound to the window model once. Its texts and
// states are values computed from the window model. Main thread.

#include "Core/ActivityEntry.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace pm {

class ActivityLogViewModel;

class ActivityLogBar : public QWidget {
    Q_OBJECT

public:
    struct Values {
        QString searchText;
        std::optional<ActivityEntry::Category> category;
        QString categoryTitle;
        ActivityEntry::Level level = ActivityEntry::Level::info;
        QString levelTitle;
        bool canCopy = false;
        QString copyHelp;
        bool canShowLogFile = false;
        bool canClear = false;
        bool operator==(const Values&) const = default;
    };

    static Values values(const ActivityLogViewModel& viewModel);

    explicit ActivityLogBar(ActivityLogViewModel& viewModel, QWidget* parent = nullptr);

    const Values& shown() const { return m_values.values(); }

    QLineEdit* searchField() const { return m_search; }
    QToolButton* categoryMenu() const { return m_category; }
    QToolButton* levelMenu() const { return m_level; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* showLogFileButton() const { return m_showLogFile; }
    QPushButton* clearButton() const { return m_clear; }

private:
    QToolButton* makeCategoryMenu();
    QToolButton* makeLevelMenu();
    void bindValues();

    ActivityLogViewModel& m_viewModel;
    ViewModel<Values> m_values;
    QLineEdit* m_search;
    QToolButton* m_category;
    QToolButton* m_level;
    QPushButton* m_copy;
    QPushButton* m_showLogFile;
    QPushButton* m_clear;
};

} // namespace pm
