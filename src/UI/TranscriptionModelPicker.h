#pragma once
// The per-recording "Transcribe with" menu: a model picker over a TranscriptionModelChoice,
// whose default row names the settings' transcription model. Main thread.

#include "UI/ModelPicker.h"
#include "UI/TranscriptionModelChoice.h"

#include <functional>

namespace pm {

class TranscriptionModelPicker : public ModelPicker {
    Q_OBJECT

public:
    // No browse action: the browse row asks for the built-in browser.
    TranscriptionModelPicker(TranscriptionModelChoice& choice, AppSettings& settings, std::function<void()> browse,
                             ModelCatalog& catalog, std::function<bool()> signedIn, QWidget* parent = nullptr);

private:
    static ModelPickerModel::Options options(TranscriptionModelChoice& choice, AppSettings& settings,
                                             std::function<void()> browse, ModelCatalog& catalog);
};

} // namespace pm
