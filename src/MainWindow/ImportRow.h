#pragma once
// The row of the recordings column that shows the import in progress: the file's name, a
// progress bar, how many files wait, and a button that stops the batch. Owns its child
// widgets; observes one AudioImporter. Main thread only.

#include "Library/AudioImporter.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace pm {

class ImportRow : public QWidget {
    Q_OBJECT

public:
    explicit ImportRow(AudioImporter& importer, QWidget* parent = nullptr);

    // The texts the row shows for an import in progress.
    static QString statusText(const AudioImporter::Current& current);
    static QString accessibleName(const AudioImporter::Current& current);
    static QString accessibleValue(const AudioImporter::Current& current);
    static int percent(double progress);
    static QString stopLabel();
    static QString stopToolTip();

private:
    void refresh();

    AudioImporter& m_importer;
    QWidget* m_details = nullptr;
    QLabel* m_name = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_stop = nullptr;
};

} // namespace pm
