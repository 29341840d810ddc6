#pragma once
// What the tray item shows of the recorder: the symbol of its state and the text read out
// for it, "Parleyminder: " and the status line. Functions of the app model; main thread.

#include <QIcon>
#include <QString>

namespace pm {

class AppModel;

namespace MenuBarLabel {

// The symbol of the recorder's state.
QIcon icon(const AppModel& model);
QString accessibleText(const AppModel& model);

} // namespace MenuBarLabel

} // namespace pm
