#pragma once
// What the tray item shows of the recorder: the symbol of its state and the text read out
// for it, "Parleyminder: " and the status line. Functions of the app model; main thread.

#include <QString>

namespace pm {

class AppModel;

namespace MenuBarLabel {

// ":/symbols/<name>.svg".
QString iconPath(const AppModel& model);
QString accessibleText(const AppModel& model);

} // namespace MenuBarLabel

} // namespace pm
