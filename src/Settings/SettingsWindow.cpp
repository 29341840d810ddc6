/*
 * Assembles the window from one pane per tab and keeps the tab bar, the navigation, the title and
 * the window's size in step. A tab chosen in the bar is passed to the navigation, and a change in
 * the navigation moves the bar; both ways end in currentChanged, which updates title and size. The
 * numeric value of a tab serves as its index throughout, so the enum, its list of cases and the
 * list of views have to share one order.
 */
#include "Settings/SettingsWindow.h"

#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "Platform/UndoManager.h"
#include "Settings/GeneralSettingsView.h"
#include "Settings/ModelsSettingsView.h"
#include "Settings/PaneHeight.h"
#include "Settings/PermissionsSettingsView.h"
#include "Settings/PromptsSettingsView.h"
#include "Settings/SettingsPane.h"
#include "Settings/TranscriptionSettingsView.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "UI/CloseKeys.h"

#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pm {

namespace {

// There is no default label, so a compiler can warn when a new tab has no symbol. The permissions
// tab breaks out to the return at the end.
QString symbolOf(SettingsNavigation::Tab tab)
{
    switch (tab) {
    case SettingsNavigation::Tab::general: return "gearshape"_symbol;
    case SettingsNavigation::Tab::transcription: return "text.bubble"_symbol;
    case SettingsNavigation::Tab::prompts: return "sparkles"_symbol;
    case SettingsNavigation::Tab::models: return "key"_symbol;
    case SettingsNavigation::Tab::permissions: break;
    }
    return "lock.shield"_symbol;
}

} // namespace

// Builds no view yet: each function makes one when called. They keep references to the settings
// and the catalog and the plain pointer to the updates, so these must outlive every call.
SettingsWindow::Parts SettingsWindow::Parts::standard(AppSettings& settings, ModelCatalog& catalog,
                                                      UpdatesSource* updates, std::function<bool()> signedIn,
                                                      MakeView account)
{
    Parts parts;
    parts.general = [&settings, updates](QWidget* parent) {
        return new GeneralSettingsView(settings, GeneralSettingsView::Parts::standard(updates), parent);
    };
    parts.transcription = [&settings, &catalog, signedIn](QWidget* parent) {
        return new TranscriptionSettingsView(settings, catalog, SpeechOptionRefusals::standard(), signedIn,
                                             TranscriptionSettingsView::defaultLog(), parent);
    };
    parts.prompts = [&settings, &catalog, signedIn](UndoManager* undoManager, QWidget* parent) {
        return new PromptsSettingsView(settings, catalog, undoManager, signedIn, parent);
    };
    parts.models = [&settings, &catalog, account = std::move(account)](QWidget* parent) {
        ModelsSettingsView::Parts models = ModelsSettingsView::Parts::standard();
        // Copied and not moved, so that the function can be called again and still has its account
        // view to give.
        models.account = account;
        return new ModelsSettingsView(settings, catalog, std::move(models), parent);
    };
    parts.permissions = [](QWidget* parent) { return new PermissionsSettingsView(PermissionStatuses::Readers::system(), PermissionsSettingsView::Requests::system(), parent); };
    return parts;
}

SettingsWindow::SettingsWindow(SettingsNavigation& navigation, Parts parts, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_navigation(navigation)
    , m_undoManager(new UndoManager(this))
    , m_tabs(new QTabWidget(this))
{
    CloseKeys::add(*this, CloseKeys::Keys::closeShortcutAndEscape);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the shown pane's size, not the tallest tab's.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_tabs);
    // Its tab bar takes the focus; the container itself would be told as an unnamed filler. The
    // policy is handed on to the bar, its focus proxy, so the bar's is set after.
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->tabBar()->setFocusPolicy(Qt::TabFocus);
    // Must follow the order of the Tab values, which index this list below. The views start
    // without a parent; each pane then takes its own as content.
    const QList<QWidget*> views = {parts.general(nullptr), parts.transcription(nullptr),
                                   parts.prompts(m_undoManager, nullptr), parts.models(nullptr),
                                   parts.permissions(nullptr)};
    for (const SettingsNavigation::Tab tab : allCases<SettingsNavigation::Tab>()) {
        auto* pane = new SettingsPane(views.at(static_cast<int>(tab)), m_tabs);
        m_tabs->addTab(pane, SymbolIcons::icon(symbolOf(tab)), SettingsNavigation::title(tab));
        // A hidden pane may change its height without moving the window; the new height counts
        // once its tab is chosen.
        connect(&pane->paneHeight(), &PaneHeight::valueChanged, this, [this, pane] {
            if (m_tabs->currentWidget() == pane)
                fitToPane();
        });
    }
    // Connected after the tabs are added: the first addTab() makes its tab current, and the signal
    // would overwrite the navigation's tab with the first one.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        m_navigation.setTab(allCases<SettingsNavigation::Tab>().at(index));
        setWindowTitle(m_tabs->tabText(index));
        fitToPane();
    });
    // The two connections don't chase each other, as setting the index that is already current
    // sends no signal.
    connect(&m_navigation, &SettingsNavigation::tabChanged, this, [this] { showTab(m_navigation.tab()); });
    showTab(m_navigation.tab());
    // When the navigation asks for the first tab, showTab() changes nothing and no signal comes,
    // so the title and the size are set here directly.
    setWindowTitle(SettingsNavigation::title(m_navigation.tab()));
    fitToPane();
}

// The cast holds because the constructor adds nothing but SettingsPanes as tabs.
SettingsPane* SettingsWindow::pane(SettingsNavigation::Tab tab) const
{
    return static_cast<SettingsPane*>(m_tabs->widget(static_cast<int>(tab)));
}

// Serves a hidden window as well as one that is already open behind others, which is raised and
// activated.
void SettingsWindow::present()
{
    showTab(m_navigation.tab());
    show();
    raise();
    activateWindow();
}

void SettingsWindow::showTab(SettingsNavigation::Tab tab)
{
    m_tabs->setCurrentIndex(static_cast<int>(tab));
}

// Fixes the window at the shown pane's size plus the tab bar and a frame on both sides. A pane of
// 640 by 480 with a frame width of 1 and a bar 40 high gives 642 by 522.
void SettingsWindow::fitToPane()
{
    const QWidget* shown = m_tabs->currentWidget();
    if (!shown)
        return;
    const int frame = 2 * m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    setFixedSize(shown->width() + frame, shown->height() + m_tabs->tabBar()->sizeHint().height() + frame);
}

} // namespace pm
