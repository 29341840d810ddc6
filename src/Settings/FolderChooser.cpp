/*
 * Runs a modal folder dialog that blocks until the user answers, and returns no value both on
 * cancel and on an empty selection, so a caller can keep its present folder.
 */
#include "Settings/FolderChooser.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace pm::FolderDialog {

std::optional<QString> choose(QWidget* parent, const QString& start)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(start);
    dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("GeneralSettingsView", "Choose"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace pm::FolderDialog
