#pragma once
// A running transcription's progress: its label over a bar when the fraction is known, else a
// spinner beside the label. Main thread.

#include "Transcription/TranscriptionProgress.h"

#include <QWidget>

class QProgressBar;

namespace pm {

class TranscriptionProgressView : public QWidget {
    Q_OBJECT

public:
    explicit TranscriptionProgressView(const TranscriptionProgress& progress, QWidget* parent = nullptr);

    // The bar, when the fraction is known; else none (a spinner is shown).
    QProgressBar* bar() const { return m_bar; }

private:
    QProgressBar* m_bar = nullptr;
};

} // namespace pm
