#pragma once
// "Ask With": one submenu per stored prompt, titled with its name alone, offering the models it
// can be asked with. The free question is not offered. Made afresh each time it opens. Owns
// its submenus. Main thread.

#include "Analysis/AnalysisPrompt.h"
#include "Models/ModelChoice.h"

#include <QMenu>
#include <functional>

namespace pm {

class AppSettings;
class ModelCatalog;

class AskWithMenu : public QMenu {
    Q_OBJECT

public:
    AskWithMenu(const AppSettings& settings, const ModelCatalog& catalog,
                std::function<void(const AnalysisPrompt& prompt, const ModelChoice& model)> ask,
                std::function<void(const AnalysisPrompt& prompt)> browse, QWidget* parent = nullptr);

    // Makes its submenus again from the settings.
    void rebuild();

private:
    const AppSettings& m_settings;
    const ModelCatalog& m_catalog;
    std::function<void(const AnalysisPrompt& prompt, const ModelChoice& model)> m_ask;
    std::function<void(const AnalysisPrompt& prompt)> m_browse;
};

} // namespace pm
