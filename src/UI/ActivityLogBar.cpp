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

// Checks the menu's action whose data is `data`.
void check(QToolButton* menu, int data)
{
    for (QAction* action : menu->menu()->actions()) {
        if (!action->isSeparator() && action->data().toInt() == data)
            action->setChecked(true);
    }
}

} // namespace

ActivityLogBar::ActivityLogBar(ActivityLogViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_values([&viewModel] { return values(viewModel); })
    , m_search(new QLineEdit(this))
    , m_category(makeCategoryMenu())
    , m_level(makeLevelMenu())
    , m_copy(barButton(tr("Copy"), {}, this))
    , m_showLogFile(barButton(tr("Show Log File"), tr("Reveal the activity log file in the file manager"), this))
    , m_clear(barButton(tr("Clear…"), tr("Delete all entries"), this))
{
    m_search->setPlaceholderText(tr("Search"));
    m_search->setAccessibleName(tr("Search the activity log"));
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
    // At once rather than on the next turn: the field shows what was typed or asked for as it changes.
    for (auto changed : {&ActivityLogViewModel::filterChanged, &ActivityLogViewModel::selectionChanged,
                         &ActivityLogViewModel::visibleEntriesChanged, &ActivityLogViewModel::logEmptyChanged})
        connect(&m_viewModel, changed, &m_values, &ViewModelBase::update);
    bindValues();
}

ActivityLogBar::Values ActivityLogBar::values(const ActivityLogViewModel& viewModel)
{
    const ActivityFilter& filter = viewModel.filter();
    return {filter.searchText,
            filter.category,
            filter.category ? title(*filter.category) : tr("All Categories"),
            filter.minimumLevel,
            ActivityEntryLook::filterTitle(filter.minimumLevel),
            !viewModel.visibleEntries().isEmpty(),
            viewModel.copyHelp(),
            viewModel.hasStore(),
            !viewModel.isLogEmpty()};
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

void ActivityLogBar::bindValues()
{
    m_values.bind(m_search, &Values::searchText, [this](const QString& text) {
        if (m_search->text() != text)
            m_search->setText(text);
    });
    m_values.bind(m_category, &Values::category, [this](std::optional<ActivityEntry::Category> category) {
        check(m_category, category ? int(*category) : -1);
    });
    m_values.bind(m_category, &Values::categoryTitle, [this](const QString& text) { m_category->setText(text); });
    m_values.bind(m_level, &Values::level, [this](ActivityEntry::Level level) { check(m_level, int(level)); });
    m_values.bind(m_level, &Values::levelTitle, [this](const QString& text) { m_level->setText(text); });
    m_values.bind(m_copy, &Values::canCopy, [this](bool can) { m_copy->setEnabled(can); });
    m_values.bind(m_copy, &Values::copyHelp, [this](const QString& help) { m_copy->setToolTip(help); });
    m_values.bind(m_showLogFile, &Values::canShowLogFile, [this](bool can) { m_showLogFile->setEnabled(can); });
    m_values.bind(m_clear, &Values::canClear, [this](bool can) { m_clear->setEnabled(can); });
}

} // namespace pm
