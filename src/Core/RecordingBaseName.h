#pragma once
// The base name the application gives a new recording: its local start time, then a label.
// Every folder that names recordings (capture, import) uses it. Any thread.

#include <QDateTime>
#include <QString>

namespace pm {

class RecordingBaseName {
public:
    // "yyyy-MM-dd HH.mm" in the current time zone, a space, then the label unchanged.
    static QString make(const QDateTime& date, const QString& label);
};

} // namespace pm
