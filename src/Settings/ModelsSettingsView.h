#pragma once
// The Models tab: the gateway account's section, OpenRouter (its key, check, region and browser
// connection), the Gemini and Anthropic keys, and where Claude Code is found. No key is ever
// read here: keys are typed into masked fields and written away; only their presence is shown.
// Owns its widgets, its OpenRouterAccount, both APIKeySettings and its ClaudeCodeStatus.
// Main thread.

#include "Models/CredentialStore.h"
#include "Models/Route.h"
#include "Settings/ClaudeCodeStatus.h"
#include "Settings/ModelsSettingsValues.h"
#include "Settings/OpenRouterAccount.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pm {

class APIKeySettings;
class AppSettings;
class ContentSlot;
class ModelCatalog;

class ModelsSettingsView : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        // The keyring and the environment as they are when the tab is made.
        CredentialStore credentials;
        OpenRouterAccount::Services openRouter;
        ClaudeCodeStatus::Lookup claudeCodeLookup = &ClaudeCodeStatus::lookup;
        ActivityLogFunction log;
        // The account's section; none leaves its place empty.
        std::function<QWidget*(QWidget* parent)> account;
        // Opens a page of the footers' links.
        std::function<void(const QUrl& page)> openLink;

        static Parts standard();
    };

    // Google AI Studio's page where a Gemini key is made.
    static const QUrl& geminiKeyPage();

    ModelsSettingsView(AppSettings& settings, ModelCatalog& catalog, Parts parts, QWidget* parent = nullptr);
    ~ModelsSettingsView() override;

    OpenRouterAccount& openRouter() const { return *m_openRouter; }
    const ModelsSettingsValues& values() const { return m_values.values(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* addSection(const QString& title);
    void addRow(QVBoxLayout* rows, const QString& label, QWidget* content);
    QWidget* line(ModelsSettingsValues::Line ModelsSettingsValues::*part, QWidget* parent);
    QWidget* links(const QList<std::pair<QString, QUrl>>& pages, QWidget* parent);
    void addOpenRouter();
    QWidget* makeOpenRouterStatus(QWidget* parent);
    QComboBox* makeRegionChoice(QWidget* parent);
    QWidget* makeRegionWarning(QWidget* parent);
    QWidget* makeOpenRouterError(QWidget* parent);
    void addOpenRouterFooters(QVBoxLayout* rows, QWidget* section);
    QWidget* makeKeyContent() const;
    QWidget* makeConnectRow() const;
    void addKeySection(const QString& title, APIKeySettings& key, ModelsSettingsValues::Line ModelsSettingsValues::*inUse,
                       Route route, const QString& footer, const std::pair<QString, QUrl>& page);
    void addClaudeCode();
    void keyChanged(Credential credential, Route route);

    AppSettings& m_settings;
    ModelCatalog& m_catalog;
    Parts m_parts;
    OpenRouterAccount* m_openRouter = nullptr;
    APIKeySettings* m_geminiKey = nullptr;
    APIKeySettings* m_anthropicKey = nullptr;
    ClaudeCodeStatus* m_claudeCode = nullptr;
    ViewModel<ModelsSettingsValues> m_values;
    std::unique_ptr<ContentSlot> m_account;
    std::unique_ptr<ContentSlot> m_keyContent;
    std::unique_ptr<ContentSlot> m_connectRow;
};

} // namespace pm
