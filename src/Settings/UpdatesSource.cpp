/*
 * Hands the parent to QObject; subclasses supply everything else.
 */
#include "Settings/UpdatesSource.h"

namespace pm {

UpdatesSource::UpdatesSource(QObject* parent) : QObject(parent) {}

} // namespace pm
