#pragma once
// Every language's translation file of one folder: English, the reference, and the others in
// the order of the folder's listing. A plain value; read on the checks' thread.

#include "SelfTests/Localization/LocalizationCatalog.h"

namespace pm {

struct LocalizationCatalogs {
    static constexpr char kEnglish[] = "en";

    LocalizationCatalog english;
    QList<LocalizationCatalog> others;

    // Reads every parleyminder_<language>.ts of the folder (an unreadable folder holds none).
    // Throws LocalizationProblem for a file that can't be read, or "no parleyminder_en.ts in
    // <folder>".
    static LocalizationCatalogs read(const QString& folder);
};

} // namespace pm
