/*
 * Sets up the base picker with functions that read and write the recording's choice. A pick goes
 * through setModel(), whose modelChanged signal the picker follows in turn.
 */
#include "UI/TranscriptionModelPicker.h"

#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"

namespace pm {

TranscriptionModelPicker::TranscriptionModelPicker(TranscriptionModelChoice& choice, AppSettings& settings,
                                                   std::function<void()> browse, ModelCatalog& catalog,
                                                   std::function<bool()> signedIn, QWidget* parent)
    : ModelPicker(tr("Transcribe with"), options(choice, settings, std::move(browse), catalog), catalog, settings,
                  std::move(signedIn), parent)
{
    setToolTip(tr("The model that transcribes this recording, for it alone; the default is the one chosen in "
                  "Settings → Transcription"));
    // The settings' model, which the default row names, is followed with the rest of the settings.
    follow(&choice, &TranscriptionModelChoice::modelChanged);
}

// Static, because it runs before the base class is constructed. The functions hold references to
// the choice, the settings and the catalog, so all three must live as long as the picker may call
// them.
ModelPickerModel::Options TranscriptionModelPicker::options(TranscriptionModelChoice& choice, AppSettings& settings,
                                                            std::function<void()> browse, ModelCatalog& catalog)
{
    return {Capability::transcription,
            {[&choice] { return choice.model(); },
             [&choice](const std::optional<ModelChoice>& model) { choice.setModel(model); }},
            [&settings, &catalog] {
                // Built on each call, so it names the model the settings hold at that moment.
                return tr("Default: %1")
                    .arg(catalog.pickerLabel(settings.transcriptionModel(), Capability::transcription));
            },
            std::move(browse), false};
}

} // namespace pm
