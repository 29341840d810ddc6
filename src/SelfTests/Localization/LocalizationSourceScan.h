#pragma once
// What the "--localization" suite finds in the source code: every C++ source below a folder is
// read, following no link (the suites' own sources left out), for each literal shown
// untranslated or handed to tr() without an English message. A plain value; one thread.

#include "SelfTests/Localization/LocalizationCatalogs.h"

#include <QString>
#include <QStringList>

namespace pm {

struct LocalizationSourceScan {
    // A line a literal, sorted: "<file>:<line>: "<text>" isn't translated", or "… isn't in <the
    // English file>" for one handed to tr().
    QStringList problems;
    int literals = 0;

    // Reads the sources below the folder against English; throws LocalizationProblem when a file
    // can't be read.
    static LocalizationSourceScan of(const QString& folder, const LocalizationCatalogs& catalogs);
};

} // namespace pm
