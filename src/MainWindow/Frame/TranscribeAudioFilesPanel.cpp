/*
 * Opens a file dialog without blocking and hands the picked files to the importer once the user
 * accepts.
 */
#include "MainWindow/Frame/TranscribeAudioFilesPanel.h"

#include "Library/AudioImporter.h"
#include "Library/AudioImporterHooks.h"

#include <QFileDialog>

namespace pm {

void TranscribeAudioFilesPanel::open(QWidget* parent, AudioImporter& importer)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(AudioImporterHooks::nameFilter());
    // The importer is the connection's context, so the lambda's reference to it goes when the
    // importer does.
    QObject::connect(dialog, &QFileDialog::filesSelected, &importer,
                     [&importer](const QStringList& files) { importer.importFiles(files); });
    dialog->open();
}

} // namespace pm
