#pragma once
// The Settings window: its five tabs (General, Transcription, Prompts, Models, Permissions),
// each in a SettingsPane, the shown tab bound both ways to a SettingsNavigation, the window's
// title the tab's, and its size the shown pane's. Closing it hides it. Owns its tabs' views
// and the undo manager of the Prompts tab. Main thread.

#include "App/SettingsNavigation.h"

#include <QWidget>
#include <functional>

class QTabWidget;

namespace pm {

class AppSettings;
class ModelCatalog;
class SettingsPane;
class UndoManager;
class UpdatesSource;

class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    // Makes one tab's view; the window takes it over.
    using MakeView = std::function<QWidget*(QWidget* parent)>;

    struct Parts {
        MakeView general;
        MakeView transcription;
        std::function<QWidget*(UndoManager* undoManager, QWidget* parent)> prompts;
        MakeView models;
        MakeView permissions;

        // The application's views. updates: none leaves the Updates section out; account: the
        // Models tab's account section, none leaves its place empty.
        static Parts standard(AppSettings& settings, ModelCatalog& catalog, UpdatesSource* updates,
                              std::function<bool()> signedIn, MakeView account);
    };

    SettingsWindow(SettingsNavigation& navigation, Parts parts, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    SettingsPane* pane(SettingsNavigation::Tab tab) const;
    UndoManager& undoManager() const { return *m_undoManager; }

    // Shows the window on the navigation's tab, in front.
    void present();

private:
    void showTab(SettingsNavigation::Tab tab);
    void fitToPane();

    SettingsNavigation& m_navigation;
    UndoManager* m_undoManager = nullptr;
    QTabWidget* m_tabs = nullptr;
};

} // namespace pm
