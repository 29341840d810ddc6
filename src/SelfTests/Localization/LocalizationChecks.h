#pragma once
// The "--localization" self-check suite: compares every language's translation file with
// English (keys, placeholders, plural forms, keys held twice), checks that the English file
// repeats the desktop entry's texts and that the texts the source code shows have English
// messages, and prints one line per problem. Reads files relative to a working folder (a
// source tree) and, outside one, the translations the program carries; writes nothing. Owns
// the problems found and the count of literals read; one thread.

#include "SelfTests/Localization/LocalizationCatalogs.h"

#include <QStringList>

namespace pm {

class LocalizationChecks {
public:
    static constexpr char kTranslationsFolder[] = "Resources/translations";
    static constexpr char kDesktopEntry[] = "Resources/parleyminder.desktop";
    static constexpr char kSourceFolder[] = "src";
    // The translation files built into the program.
    static constexpr char kOwnTranslations[] = ":/translations";

    // The suite's entry, over the current directory: 0 when nothing was found, else 1.
    static int runLocalizationChecks(const QStringList& arguments);
    // The same over the folder given; without translations there, over `ownTranslations`.
    static int run(const QString& workingFolder, const QString& ownTranslations = QLatin1String(kOwnTranslations));

    // Adds the problems of the other languages against English.
    void compare(const LocalizationCatalogs& catalogs);
    // Adds a problem for each of the entry's texts English doesn't hold as it is written
    // there; throws LocalizationProblem when the entry can't be read.
    void compareDesktopEntry(const QString& path, const LocalizationCatalogs& catalogs);
    // Adds the problems LocalizationSourceScan finds in the sources below the folder; throws
    // LocalizationProblem when a file can't be read.
    void scanSources(const QString& folder, const LocalizationCatalogs& catalogs);

    // The first ten keys, each in curly quotes, and " and N more".
    static QString list(const QStringList& keys);

    const QStringList& problems() const { return m_problems; }
    int literals() const { return m_literals; }

private:
    void compareKeys(const LocalizationCatalog& english, const LocalizationCatalog& other);
    void compareMessages(const LocalizationCatalog& english, const LocalizationCatalog& other);
    void addRepeated(const LocalizationCatalog& catalog);

    QStringList m_problems;
    int m_literals = 0;
};

} // namespace pm
