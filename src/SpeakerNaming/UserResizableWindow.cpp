#include "SpeakerNaming/UserResizableWindow.h"

#include <QDialog>
#include <QLayout>

namespace pm::UserResizableWindow {

void keep(QDialog& sheet)
{
    sheet.setSizeGripEnabled(true);
    sheet.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (QLayout* layout = sheet.layout())
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
}

} // namespace pm::UserResizableWindow
