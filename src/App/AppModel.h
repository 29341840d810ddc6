#pragma once
// The one application model. So far only its naming of recordings exists;
// the naming lives in the small core library so that every folder can use it.
// Main thread.

#include <QDateTime>
#include <QString>

namespace pm {

class AppModel {
public:
    // "yyyy-MM-dd HH.mm" in the current time zone, a space, then the label unchanged.
    static QString baseName(const QDateTime& date, const QString& label);
};

} // namespace pm
