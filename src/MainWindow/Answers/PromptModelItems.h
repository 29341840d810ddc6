#pragma once
// The models a prompt can be asked with, as menu items: the prompt's own model (else the
// prompt model setting) marked as the default, the favourites and recent models offered for
// prompts, then "Browse All Models…". Reads the catalog and the settings when it adds its
// items; owns nothing. Main thread.

#include "Analysis/AnalysisPrompt.h"
#include "Models/ModelChoice.h"

#include <QList>
#include <functional>

class QMenu;

namespace pm {

class AppSettings;
class ModelCatalog;

class PromptModelItems {
public:
    PromptModelItems(AnalysisPrompt prompt, const AppSettings& settings, const ModelCatalog& catalog,
                     std::function<void(const ModelChoice& model)> ask, std::function<void()> browse);

    QList<ModelChoice> choices() const;
    // One item per choice, a separator, then the browse item.
    void addTo(QMenu& menu) const;

private:
    AnalysisPrompt m_prompt;
    const AppSettings& m_settings;
    const ModelCatalog& m_catalog;
    std::function<void(const ModelChoice& model)> m_ask;
    std::function<void()> m_browse;
};

} // namespace pm
