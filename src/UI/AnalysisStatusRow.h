#pragma once
// What became of the automatic prompt on a transcribed recording: not asked yet, being
// written, ready, failed or cancelled, each with the action that fits; or, while the user has
// never decided and the prompt model is known to answer, the offer to analyse automatically.
// Shows nothing without an automatic prompt. Main thread.

#include "App/AppModel.h"
#include "UI/ContentSlot.h"
#include "UI/RecorderOperations.h"
#include "UI/RecorderPanelServices.h"

#include <QWidget>
#include <optional>

class QBoxLayout;

namespace pm {

class AnalysisStatusRow : public QWidget {
    Q_OBJECT

public:
    AnalysisStatusRow(AppModel& model, const QString& audioURL, RecorderOperations operations,
                      RecorderPanelServices services, QWidget* parent = nullptr);

private:
    void rebuild();
    QWidget* content();
    QWidget* row(const AnalysisPrompt& prompt, const std::optional<AppModel::AnalysisState>& state);
    void addFailed(QBoxLayout* layout, const AnalysisPrompt& prompt, const AppModel::AnalysisState& state);
    QString displayName(const ModelChoice& choice) const;
    QString runHelp(const AnalysisPrompt& prompt) const;
    std::function<void()> analyzing(const AnalysisPrompt& prompt, const std::optional<ModelChoice>& model) const;

    AppModel& m_model;
    QString m_audioURL;
    RecorderOperations m_operations;
    RecorderPanelServices m_services;
    std::optional<ContentSlot> m_slot;
};

} // namespace pm
