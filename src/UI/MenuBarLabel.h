#pragma once
// The text read out for the tray item: "Parleyminder: " and the recorder's status line.
// A function of the app model; main thread.

#include <QString>

namespace pm {

class AppModel;

namespace MenuBarLabel {

QString accessibleText(const AppModel& model);

} // namespace MenuBarLabel

} // namespace pm
