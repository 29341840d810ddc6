/*
 * Runs the localization suite: picks a translations folder, loads its catalogs and lets each check
 * append finished sentences to one shared problem list. The catalogs must load first, since the
 * language comparison, the desktop entry check and the source scan all measure against English. A
 * LocalizationProblem thrown on the way skips the remaining checks and becomes one more entry, so
 * what was found before it is still reported. Only at the end is the list turned into failed
 * checks and an exit code.
 */
#include "SelfTests/Localization/LocalizationChecks.h"

#include "Core/DesktopEntryTexts.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Localization/DesktopEntryFile.h"
#include "SelfTests/Localization/FormatSpecifiers.h"
#include "SelfTests/Localization/LocalizationProblem.h"
#include "SelfTests/Localization/LocalizationSourceScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pm {

namespace {

// Bounds the length of one problem line: a language that lacks hundreds of keys still gives a
// single readable sentence.
constexpr qsizetype kListedKeys = 10;

using Key = LocalizationCatalog::Key;
using Message = LocalizationCatalog::Message;

// Keeps the order of the keys, which the callers pass in sorted, so the ten that list() shows are
// the first ten in key order.
QStringList written(const QList<Key>& keys)
{
    QStringList texts;
    for (const Key& key : keys)
        texts.append(key.written());
    return texts;
}

// One count specifier is enough, wherever it stands in the text.
bool counts(const QString& text)
{
    const QList<FormatSpecifiers::Specifier> specifiers = FormatSpecifiers::parse(text);
    return std::any_of(specifiers.cbegin(), specifiers.cend(),
                       [](const FormatSpecifiers::Specifier& each) { return each.isCount(); });
}

// A translated message's first fault against English's source, as a sentence fragment.
std::optional<QString> fault(const Key& key, const Message& english, const Message& other)
{
    // For a plural this asks whether there are any forms at all. A list such as {"", "%n Dateien"}
    // passes here and is caught in the loop below, which names the fault more exactly.
    if (other.isPlural ? other.forms.isEmpty() : other.translation.isEmpty())
        return QStringLiteral("is empty");
    // From here on both sides differ by plural only: a message that is singular in English is
    // settled by its placeholders alone.
    if (!english.isPlural)
        return FormatSpecifiers::mismatch(key.source, other.translation);
    if (!other.isPlural)
        return QStringLiteral("has no plural forms");
    // An English source without a count asks none of its forms, so the missing %n is a fault only
    // when English has one.
    const bool countsInEnglish = counts(key.source);
    for (const QString& form : other.forms) {
        if (form.isEmpty())
            return QStringLiteral("has an empty plural form");
        if (countsInEnglish && !counts(form))
            return QStringLiteral("has a plural form without %n");
    }
    // A second pass, so that an empty form or one without %n anywhere in the list is named before
    // a placeholder mismatch in an earlier form.
    for (const QString& form : other.forms) {
        if (const std::optional<QString> finding = FormatSpecifiers::mismatch(key.source, form))
            return finding;
    }
    return std::nullopt;
}

void print(const QString& line)
{
    SelfTest::print(line);
}

// An empty working folder leaves the path relative, which means the current directory;
// "/work/tree" and "src" give "/work/tree/src".
QString inFolder(const QString& workingFolder, const char* path)
{
    return workingFolder.isEmpty() ? QString::fromUtf8(path) : workingFolder + QLatin1Char('/') + QLatin1String(path);
}

// The source tree's translations when the working folder is one, else the program's own.
QString translationsFolder(const QString& workingFolder, const QString& ownTranslations)
{
    const QString tree = inFolder(workingFolder, LocalizationChecks::kTranslationsFolder);
    // Being a folder is all that counts: a tree whose translations folder holds no English file
    // isn't replaced by the program's own, and fails when the catalogs are read.
    if (QFileInfo(tree).isDir())
        return tree;
    if (QFileInfo(ownTranslations).isDir())
        return ownTranslations;
    throw LocalizationProblem(QStringLiteral("no translations to check: the program carries none, and there is no ")
                              + QDir(tree).absolutePath());
}

} // namespace

// The scan is complete before anything is stored, so a source file that can't be read adds neither
// problems nor literals from the files before it.
void LocalizationChecks::scanSources(const QString& folder, const LocalizationCatalogs& catalogs)
{
    const LocalizationSourceScan scan = LocalizationSourceScan::of(folder, catalogs);
    m_problems.append(scan.problems);
    m_literals += scan.literals;
}

int LocalizationChecks::runLocalizationChecks(const QStringList&)
{
    return run({});
}

int LocalizationChecks::run(const QString& workingFolder, const QString& ownTranslations)
{
    LocalizationChecks checks;
    try {
        const LocalizationCatalogs catalogs = LocalizationCatalogs::read(translationsFolder(workingFolder, ownTranslations));
        checks.compare(catalogs);
        const QString desktopEntry = inFolder(workingFolder, kDesktopEntry);
        // Outside a source tree there is no desktop entry and no source folder. Both checks are
        // then left out without a problem, and the summary line says 0 literals.
        if (QFileInfo::exists(desktopEntry))
            checks.compareDesktopEntry(desktopEntry, catalogs);
        const QString sources = inFolder(workingFolder, kSourceFolder);
        if (QFileInfo(sources).isDir())
            checks.scanSources(sources, catalogs);
        QStringList languages;
        for (const LocalizationCatalog& other : catalogs.others)
            languages.append(other.language);
        languages.sort();
        // Printed only when no check threw; after an exception the counts would be incomplete.
        print(QStringLiteral("Localization: ") + languages.join(QStringLiteral(", ")) + QStringLiteral(" against en, ")
              + QString::number(catalogs.english.keyCount()) + QStringLiteral(" English keys, ")
              + QString::number(checks.m_literals) + QStringLiteral(" literals read in the code"));
    } catch (const LocalizationProblem& problem) {
        // Appended after whatever the earlier checks found, which keeps it the last problem of the
        // list.
        checks.m_problems.append(problem.localizedDescription());
    }
    // Reached with or without an exception. Each problem becomes one failed check, and a run
    // without problems registers none before it finishes.
    const SelfTest::Checks listed(SelfTest::SuiteRun::listing(QStringLiteral("localization")));
    for (const QString& problem : std::as_const(checks.m_problems))
        listed.check(false, problem);
    return listed.suiteRun().finish(SelfTest::Summary::passedOrFailures(QStringLiteral("Localization")));
}

QString LocalizationChecks::list(const QStringList& keys)
{
    // With 13 keys this joins the first ten and adds " and 3 more"; with exactly ten nothing is
    // added.
    QString text = keys.mid(0, kListedKeys).join(QStringLiteral(", "));
    if (keys.size() > kListedKeys)
        text += QStringLiteral(" and ") + QString::number(keys.size() - kListedKeys) + QStringLiteral(" more");
    return text;
}

void LocalizationChecks::compare(const LocalizationCatalogs& catalogs)
{
    if (catalogs.english.messages.isEmpty())
        m_problems.append(catalogs.english.fileName + QStringLiteral(" has no messages"));
    // Repeated keys are reported for all files first, English included. The messages are held in a
    // map with one entry a key, so the comparisons below can't see a repetition.
    addRepeated(catalogs.english);
    for (const LocalizationCatalog& other : catalogs.others)
        addRepeated(other);
    for (const LocalizationCatalog& other : catalogs.others) {
        compareKeys(catalogs.english, other);
        compareMessages(catalogs.english, other);
    }
}

void LocalizationChecks::addRepeated(const LocalizationCatalog& catalog)
{
    if (catalog.repeated.isEmpty())
        return;
    m_problems.append(catalog.fileName + QStringLiteral(" has ") + QString::number(catalog.repeated.size())
                      + QStringLiteral(" key(s) more than once: ") + list(written(catalog.repeated)));
}

// Looks in both directions. The source text is part of the key, so an English text reworded
// without its translation shows up twice: the new wording as lacking, the old one as extra.
void LocalizationChecks::compareKeys(const LocalizationCatalog& english, const LocalizationCatalog& other)
{
    QList<Key> lacking;
    for (auto it = english.messages.cbegin(); it != english.messages.cend(); ++it) {
        if (!other.messages.contains(it.key()))
            lacking.append(it.key());
    }
    QList<Key> extra;
    for (auto it = other.messages.cbegin(); it != other.messages.cend(); ++it) {
        if (!english.messages.contains(it.key()))
            extra.append(it.key());
    }
    if (!lacking.isEmpty()) {
        m_problems.append(other.fileName + QStringLiteral(" lacks ") + QString::number(lacking.size())
                          + QStringLiteral(" English key(s): ") + list(written(lacking)));
    }
    if (!extra.isEmpty()) {
        m_problems.append(other.fileName + QStringLiteral(" has ") + QString::number(extra.size())
                          + QStringLiteral(" key(s) English hasn't: ") + list(written(extra)));
    }
}

void LocalizationChecks::compareMessages(const LocalizationCatalog& english, const LocalizationCatalog& other)
{
    for (auto it = other.messages.cbegin(); it != other.messages.cend(); ++it) {
        // A key English doesn't have is skipped, as compareKeys has already reported it. Each
        // remaining message yields at most one problem, the first that fault() meets.
        const auto englishMessage = english.messages.constFind(it.key());
        if (englishMessage == english.messages.cend())
            continue;
        if (const std::optional<QString> found = fault(it.key(), *englishMessage, it.value()))
            m_problems.append(other.fileName + QStringLiteral(": ") + it.key().written() + QLatin1Char(' ') + *found);
    }
}

void LocalizationChecks::compareDesktopEntry(const QString& path, const LocalizationCatalogs& catalogs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LocalizationProblem(QFileInfo(path).fileName() + QStringLiteral(": ") + file.errorString());
    const QMap<QString, QString> texts = DesktopEntryFile::read(file.readAll());
    // The catalog's messages for the desktop entry carry the entry's key as their comment and the
    // English text as their source, so this turns them into a map from key to text.
    QMap<QString, QString> english;
    for (auto it = catalogs.english.messages.cbegin(); it != catalogs.english.messages.cend(); ++it) {
        if (it.key().context == QLatin1String(DesktopEntryTexts::kContext))
            english.insert(it.key().comment, it.key().source);
    }
    for (const DesktopEntryTexts::Text& shown : DesktopEntryTexts::kTexts) {
        const QString key = QString::fromUtf8(shown.key);
        // Both contains() tests are needed: value() gives an empty string for an absent key, so a
        // key missing on both sides would otherwise compare as equal.
        if (!english.contains(key) || !texts.contains(key) || english.value(key) != texts.value(key)) {
            m_problems.append(catalogs.english.fileName + QStringLiteral(": \u201C") + key
                              + QStringLiteral("\u201D isn't what ") + QFileInfo(path).fileName() + QStringLiteral(" says"));
        }
    }
}

} // namespace pm
