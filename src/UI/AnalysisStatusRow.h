#pragma once
// What became of the automatic prompt on a transcribed recording: not asked yet, being
// written, ready, failed or cancelled, each with the action that fits; or, while the user has
// never decided and the prompt model is known to answer, the offer to analyse automatically.
// Shows nothing without an automatic prompt. Shows its values, computed from the app model and
// its settings; owns them. Main thread.

#include "App/AppModel.h"
#include "UI/AnalysisStatusRowValues.h"
#include "UI/ContentSlot.h"
#include "UI/RecorderPanelServices.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <optional>

class QBoxLayout;

namespace pm {

class ModelCatalog;
class RecordingCommands;

class AnalysisStatusRow : public QWidget {
    Q_OBJECT

public:
    using Values = AnalysisStatusRowValues;

    AnalysisStatusRow(AppModel& model, const QString& audioURL, RecordingCommands* commands,
                      RecorderPanelServices services, QWidget* parent = nullptr);

    // What the row shows of the model for the recording at `audioURL` (standardized); model
    // names come from the catalog when there is one.
    static Values values(const AppModel& model, const QString& audioURL, const ModelCatalog* catalog);

    const Values& shown() const { return m_values.values(); }

private:
    QWidget* content(const Values& values);
    QWidget* row(const Values& values);
    void addFailed(QBoxLayout* layout, const Values& values);
    std::function<void()> analyzing(const AnalysisPrompt& prompt, const std::optional<ModelChoice>& model) const;

    QString m_audioURL;
    RecordingCommands* m_commands;
    RecorderPanelServices m_services;
    ViewModel<Values> m_values;
    std::optional<ContentSlot> m_slot;
};

} // namespace pm
