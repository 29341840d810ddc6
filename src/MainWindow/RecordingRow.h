#pragma once
// The texts of one recording's row in the sidebar: the title line and the details under it
// (start time, then the duration once it is known). Stateless; main thread (translated).

#include "Library/RecordingLibrary.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>

namespace pm {

class RecordingRow {
    Q_DECLARE_TR_FUNCTIONS(RecordingRow)

public:
    // "Started at 2:03 PM", then " · Duration of 0:07" once the duration is read.
    static QString details(const RecordingLibrary::Item& recording, const QLocale& locale);
};

} // namespace pm
