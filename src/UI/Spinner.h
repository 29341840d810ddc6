#pragma once
// The small indeterminate progress indicator of the recorder's rows: a busy bar, named
// "spinner" so that a row's state can be told. Main thread.

#include <QProgressBar>

namespace pm::Spinner {

inline constexpr char kName[] = "spinner";

QProgressBar* make(QWidget* parent);

} // namespace pm::Spinner
