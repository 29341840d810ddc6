#pragma once
// The texts of one recording's row in the sidebar: the title line and the details under it
// (start time, then the duration once it is known). Stateless; main thread (translated).

#include "Foundation/LocalDays.h"
#include "Library/RecordingLibrary.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

namespace pm {

class RecordingRow {
    Q_DECLARE_TR_FUNCTIONS(RecordingRow)

public:
    // "Started at 2:03 PM", then " · Duration of 0:07" once the duration is read.
    static QString details(const RecordingLibrary::Item& recording, const QLocale& locale);
    // The details as one line when `fits` takes it, else the start and the duration on a line
    // each: a narrow row wraps between them and never inside a value. The start is read on
    // the calendar, which thousands of rows measured in a row share.
    static QStringList detailLines(const RecordingLibrary::Item& recording, const QLocale& locale,
                                   const LocalDays& calendar, const std::function<bool(const QString& line)>& fits);
};

} // namespace pm
