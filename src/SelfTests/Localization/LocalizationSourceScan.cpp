/*
 * Walks a source folder and holds each literal that LocalizedLiterals finds against the English
 * messages. Literals and messages are both reduced to their shape before they are compared, so how
 * a placeholder is written doesn't matter. A literal becomes a problem when it bypasses
 * translation or when no English source has its shape.
 */
#include "SelfTests/Localization/LocalizationSourceScan.h"

#include "SelfTests/Localization/FormatSpecifiers.h"
#include "SelfTests/Localization/LocalizationProblem.h"
#include "SelfTests/Localization/LocalizedLiterals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace pm {

namespace {

// The suites' own sources show texts of their own and aren't read.
const QString kSelfTestsFolder = QStringLiteral("SelfTests/");
const QString kSelfTestSuffix = QStringLiteral("SelfTest");
const QStringList kExtensions{QStringLiteral(".cpp"), QStringLiteral(".h")};

// Takes the path relative to the scanned folder, as the folder test matches only at its start.
// "Library/Item.cpp" is read; "SelfTests/Frame/Checks.h" and "Library/ItemSelfTest.cpp" aren't.
bool isScanned(const QString& relativePath)
{
    if (relativePath.startsWith(kSelfTestsFolder))
        return false;
    // The extension is cut off before the suffix is tested, so the name must end in SelfTest, not
    // merely contain it.
    for (const QString& extension : kExtensions) {
        if (relativePath.endsWith(extension))
            return !relativePath.chopped(extension.size()).endsWith(kSelfTestSuffix);
    }
    return false;
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LocalizationProblem(QFileInfo(path).fileName() + QStringLiteral(": ") + file.errorString());
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    // Asked only after the decoded text has been stored in a QString, because that conversion is
    // what does the decoding and sets the error state.
    if (decoder.hasError())
        throw LocalizationProblem(QFileInfo(path).fileName() + QStringLiteral(": isn't UTF-8"));
    return text;
}

} // namespace

LocalizationSourceScan LocalizationSourceScan::of(const QString& folder, const LocalizationCatalogs& catalogs)
{
    LocalizationSourceScan scan;
    QSet<QString> known;
    // Context and comment are left out: a literal counts as known when its shape stands in any
    // context of the English file.
    for (auto it = catalogs.english.messages.cbegin(); it != catalogs.english.messages.cend(); ++it)
        known.insert(FormatSpecifiers::shape(it.key().source));
    const QString missing = QStringLiteral(" isn't in ") + catalogs.english.fileName;
    QStringList found;
    const QDir root(folder);
    // Links are neither listed nor entered: one pointing at a parent folder would never end.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (!isScanned(root.relativeFilePath(path)))
            continue;
        const QString name = QFileInfo(path).fileName();
        for (const LocalizedLiterals::Literal& literal : LocalizedLiterals::find(readText(path))) {
            // Counted ahead of the filter, so the total covers literals that are in order too.
            ++scan.literals;
            // Text without a letter, such as "%1 / %2", needs no translation. A literal handed
            // straight to a widget is a problem even when English has the same text.
            if (!literal.hasLetter() || (literal.isTranslated && known.contains(literal.shape)))
                continue;
            found.append(name + QLatin1Char(':') + QString::number(literal.line) + QStringLiteral(": \"") + literal.raw
                         + QLatin1Char('"') + (literal.isTranslated ? missing : QStringLiteral(" isn't translated")));
        }
    }
    found.sort();
    scan.problems = std::move(found);
    return scan;
}

} // namespace pm
