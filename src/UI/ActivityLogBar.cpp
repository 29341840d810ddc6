#include "UI/ActivityLogBar.h"

#include "Platform/Symbols/SymbolIcons.h"
#include "UI/ActivityEntryLook.h"
#include "UI/ActivityLogViewModel.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace pm {

namespace {

constexpr int kSpacing = 8;
constexpr int kSideInset = 12;
constexpr int kSearchMinimum = 120;
constexpr int kSearchMaximum = 220;

QToolButton* menuButton(const QString& name, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAccessibleName(name);
    button->setToolTip(help);
    button->setMenu(new QMenu(button));
    // The menu's arrow sits inside the button: room for it, so that it never covers the title.
    button->setStyleSheet(QStringLiteral("QToolButton { padding-right: 14px; }"));
    return button;
}

QAction* choice(QMenu* menu, QActionGroup* group, const QString& title, const std::function<void()>& choose)
{
    QAction* action = menu->addAction(title);
    action->setCheckable(true);
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, menu, choose);
    return action;
}

QPushButton* barButton(const QString& title, const QString& help, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setToolTip(help);
    return button;
}

} // namespace

ActivityLogBar::ActivityLogBar(ActivityLogViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_search(new QLineEdit(this))
    , m_category(makeCategoryMenu())
    , m_level(makeLevelMenu())
    , m_copy(barButton(tr("Copy"), {}, this))
    , m_showLogFile(barButton(tr("Show Log File"), tr("Reveal the activity log file in the file manager"), this))
    , m_clear(barButton(tr("Clear…"), tr("Delete all entries"), this))
{
    m_search->setPlaceholderText(tr("Search"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(kSearchMinimum);
    m_search->setMaximumWidth(kSearchMaximum);
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSideInset, kSpacing, kSideInset, kSpacing);
    layout->setSpacing(kSpacing);
    layout->addWidget(m_search, 1);
    layout->addWidget(m_category);
    layout->addWidget(m_level);
    layout->addSpacing(kSpacing);
    layout->addStretch(1);
    layout->addWidget(m_copy);
    layout->addWidget(m_showLogFile);
    layout->addWidget(m_clear);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        ActivityFilter filter = m_viewModel.filter();
        filter.searchText = text;
        m_viewModel.setFilter(filter);
    });
    connect(m_copy, &QPushButton::clicked, this, [this] { m_viewModel.copy(); });
    connect(m_showLogFile, &QPushButton::clicked, this, [this] { m_viewModel.showLogFile(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { m_viewModel.setConfirmingClear(true); });
    for (auto changed : {&ActivityLogViewModel::filterChanged, &ActivityLogViewModel::selectionChanged,
                         &ActivityLogViewModel::visibleEntriesChanged, &ActivityLogViewModel::logEmptyChanged})
        connect(&m_viewModel, changed, this, &ActivityLogBar::refresh);
    refresh();
}

QToolButton* ActivityLogBar::makeCategoryMenu()
{
    QToolButton* button = menuButton(tr("Category"), tr("Category"), this);
    auto* group = new QActionGroup(button);
    const auto choose = [this](std::optional<ActivityEntry::Category> category) {
        return [this, category] {
            ActivityFilter filter = m_viewModel.filter();
            filter.category = category;
            m_viewModel.setFilter(filter);
        };
    };
    QMenu* menu = button->menu();
    choice(menu, group, tr("All Categories"), choose(std::nullopt))->setData(-1);
    menu->addSeparator();
    for (const ActivityEntry::Category category : allCategories()) {
        QAction* action = choice(menu, group, title(category), choose(category));
        action->setIcon(SymbolIcons::icon(ActivityEntryLook::symbolName(category)));
        action->setData(int(category));
    }
    return button;
}

QToolButton* ActivityLogBar::makeLevelMenu()
{
    QToolButton* button = menuButton(tr("Levels Shown"), tr("Levels shown"), this);
    auto* group = new QActionGroup(button);
    for (const ActivityEntry::Level level : allLevels()) {
        QAction* action = choice(button->menu(), group, ActivityEntryLook::filterTitle(level), [this, level] {
            ActivityFilter filter = m_viewModel.filter();
            filter.minimumLevel = level;
            m_viewModel.setFilter(filter);
        });
        action->setData(int(level));
    }
    return button;
}

void ActivityLogBar::refresh()
{
    const ActivityFilter& filter = m_viewModel.filter();
    if (m_search->text() != filter.searchText)
        m_search->setText(filter.searchText);
    const int category = filter.category ? int(*filter.category) : -1;
    for (QAction* action : m_category->menu()->actions()) {
        if (!action->isSeparator() && action->data().toInt() == category) {
            action->setChecked(true);
            m_category->setText(action->text());
        }
    }
    for (QAction* action : m_level->menu()->actions()) {
        if (action->data().toInt() == int(filter.minimumLevel)) {
            action->setChecked(true);
            m_level->setText(action->text());
        }
    }
    m_copy->setEnabled(!m_viewModel.visibleEntries().isEmpty());
    m_copy->setToolTip(m_viewModel.copyHelp());
    m_showLogFile->setEnabled(m_viewModel.hasStore());
    m_clear->setEnabled(!m_viewModel.isLogEmpty());
}

} // namespace pm
