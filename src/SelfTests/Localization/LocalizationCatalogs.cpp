/*
 * Gathers the translation files of one folder into a single value, choosing files by name through
 * LocalizationCatalog::languageOf, parsing each with LocalizationCatalog::read, and setting
 * English apart because the other languages are compared against it.
 */
#include "SelfTests/Localization/LocalizationCatalogs.h"

#include "SelfTests/Localization/LocalizationProblem.h"

#include <QDir>

namespace pm {

LocalizationCatalogs LocalizationCatalogs::read(const QString& folder)
{
    LocalizationCatalogs catalogs;
    bool hasEnglish = false;
    const QDir dir(folder);
    // Sorted by name, so the others come in the same order on each run. A folder that can't be
    // listed gives an empty list and ends in the exception below.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString language = LocalizationCatalog::languageOf(name);
        if (language.isEmpty())
            continue;
        LocalizationCatalog catalog = LocalizationCatalog::read(dir.filePath(name));
        if (language == QLatin1String(kEnglish)) {
            catalogs.english = std::move(catalog);
            hasEnglish = true;
        } else {
            catalogs.others.append(std::move(catalog));
        }
    }
    // English is looked for only after the whole loop, so an unreadable file of another language
    // is reported ahead of a missing English one.
    if (!hasEnglish) {
        throw LocalizationProblem(QStringLiteral("no ") + QLatin1String(LocalizationCatalog::kPrefix)
                                  + QLatin1String(kEnglish) + QLatin1String(LocalizationCatalog::kExtension)
                                  + QStringLiteral(" in ") + folder);
    }
    return catalogs;
}

} // namespace pm
