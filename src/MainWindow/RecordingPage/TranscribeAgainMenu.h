#pragma once
// "Transcribe Again…" in a recording's controls: a click asks to transcribe again with the
// settings' model; its menu ("Transcribe With") offers the plain menu's models and the model
// browser, each asking before the transcript is replaced. The menu is made afresh each time it
// opens; the tooltip follows the settings and the catalog. Main thread.

#include <QToolButton>

namespace pm {

class AppSettings;
class MainWindowNavigation;
class ModelCatalog;

class TranscribeAgainMenu : public QToolButton {
    Q_OBJECT

public:
    TranscribeAgainMenu(MainWindowNavigation& navigation, AppSettings& settings, ModelCatalog& catalog,
                        QWidget* parent = nullptr);

    QString help() const;
    // Makes the menu again from the settings and the catalog.
    void rebuild();

private:
    MainWindowNavigation& m_navigation;
    AppSettings& m_settings;
    ModelCatalog& m_catalog;
};

} // namespace pm
