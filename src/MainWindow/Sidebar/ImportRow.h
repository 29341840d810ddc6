#pragma once
// The row of the recordings column that shows the import in progress: the file's name, a
// progress bar, how many files wait, and a button that stops the batch. Owns its child
// widgets and its view model; observes one AudioImporter. Main thread only.

#include "Library/AudioImporter.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <optional>

class QLabel;
class QProgressBar;
class QToolButton;

namespace pm {

class ImportRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kBarSteps = 1000;

    struct Values {
        bool visible = false;
        QString name;    // the file's, elided to the row's width when shown
        int progress = 0;   // of kBarSteps
        QString status;
        QString accessibleName;
        QString accessibleValue;
        bool operator==(const Values&) const = default;
    };

    explicit ImportRow(AudioImporter& importer, QWidget* parent = nullptr);

    // What the row shows of the import in progress, or of none.
    static Values values(const std::optional<AudioImporter::Current>& current);
    // The texts the row shows for an import in progress.
    static QString statusText(const AudioImporter::Current& current);
    static QString accessibleName(const AudioImporter::Current& current);
    static QString accessibleValue(const AudioImporter::Current& current);
    static int percent(double progress);
    static QString stopLabel();
    static QString stopToolTip();

    const Values& shown() const { return m_viewModel.values(); }

private:
    void apply(const Values& values);

    AudioImporter& m_importer;
    QWidget* m_details = nullptr;
    QLabel* m_name = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_stop = nullptr;
    ViewModel<Values> m_viewModel;
};

} // namespace pm
