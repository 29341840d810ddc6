#include "UI/Spinner.h"

#include <QProgressBar>

namespace pm::Spinner {

QProgressBar* make(QWidget* parent)
{
    auto* spinner = new QProgressBar(parent);
    spinner->setObjectName(QLatin1String(kName));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(16, 6);
    return spinner;
}

} // namespace pm::Spinner
