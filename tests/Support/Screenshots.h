#pragma once
// Writes what a window test drew to $PM_SCREENSHOTS/<name>.png when that variable names a
// folder, so that a person can look at it: clipped texts, blank symbols, overlapping widgets.
// Main thread.

#include <QDir>
#include <QString>
#include <QWidget>

namespace pm::test {

inline void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("PM_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace pm::test
