/*
 * Holds three sets of symbol names against each other: those the sources write, those in the table
 * behind SymbolIcons, and the drawings bundled under :/symbols. The first test does this by
 * scanning the source tree as text. The others put an icon theme in place through IconThemeScope,
 * ask for icons by symbol name and judge by the share of opaque pixels where each came from. The
 * order they expect is the theme's symbolic icon, then its plain one, then the bundled drawing.
 */
#include "Platform/Symbols/SymbolIcons.h"

#include "Support/IconThemeScope.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"

#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// Every source file of the program with its text, as found at test time.
QMap<QString, QString> sources()
{
    // Keyed by the path below src, so a check for the prefix Platform/Symbols/ works wherever the
    // tree lies. A file that can't be opened is left out without an error.
    QMap<QString, QString> files;
    const QString root = QStringLiteral(PM_SOURCE_DIR "/src");
    QDirIterator found(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.h.in")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        QFile file(found.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(root).relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
    }
    return files;
}

QSet<QString> namesWritten(const QMap<QString, QString>& files)
{
    // Takes the text between the quotes when the suffix follows directly: "xmark"_symbol gives
    // xmark. A literal with a backslash in it doesn't match, nor does a longer suffix, because of
    // the word boundary.
    static const QRegularExpression literal(QStringLiteral(R"re("([^"\\]*)"_symbol\b)re"));
    QSet<QString> names;
    for (auto file = files.begin(); file != files.end(); ++file) {
        // Where the suffix is defined, its comment shows it with a made-up name.
        if (file.key().startsWith(QLatin1String("Platform/Symbols/")))
            continue;
        for (const QRegularExpressionMatch& match : literal.globalMatch(file.value()))
            names.insert(match.captured(1));
    }
    return names;
}

struct Coverage {
    int opaque = 0;
    int all = 0;
};

Coverage coverage(const QIcon& icon)
{
    // Both counts come from the image that was really made, which need not be 22 by 22. A null
    // icon gives an empty image and counts of 0 and 0, which a check for more than 0 opaque pixels
    // turns down.
    const QImage image = icon.pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
    Coverage counted;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x, ++counted.all)
            if (qAlpha(image.pixel(x, y)) > 128)
                ++counted.opaque;
    return counted;
}

const QByteArray kWholeSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
<rect width="16" height="16" fill="#000"/></svg>)";
// Its edge falls between two pixels at the size measured: 8 of 16 units become 11 of 22 columns,
// so 242 of 484 pixels are opaque and twice the count is exactly the whole.
const QByteArray kLeftHalf = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
<rect width="8" height="16" fill="#000"/></svg>)";

} // namespace

TEST(SymbolIcons, TheTableHoldsExactlyTheNamesTheSourcesWriteEachWithItsDrawing)
{
    const QMap<QString, QString> files = sources();
    // Stops here when the root is wrong, as an empty set of written names would only give
    // misleading differences below.
    ASSERT_GT(files.size(), 100) << "the sources were not found at " PM_SOURCE_DIR;
    const QSet<QString> written = namesWritten(files);
    const QStringList table = SymbolIcons::names();
    EXPECT_EQ(written, QSet<QString>(table.begin(), table.end()))
        << "every name the sources write, and no other, is in the table";

    // A drawing read straight from the resources would pass by the theme and the table.
    for (auto file = files.begin(); file != files.end(); ++file) {
        const bool outsideTheTable = !file.key().startsWith(QLatin1String("Platform/Symbols/"));
        EXPECT_FALSE(outsideTheTable && file.value().contains(QLatin1String(":/symbols/"))) << file.key().toStdString();
    }

    QStringList bundled = QDir(QStringLiteral(":/symbols")).entryList(QDir::Files);
    // Cuts just the ending, since names have dots of their own: stop.fill.svg becomes stop.fill.
    for (QString& name : bundled)
        name.chop(int(std::strlen(".svg")));
    EXPECT_EQ(QSet<QString>(bundled.begin(), bundled.end()), QSet<QString>(table.begin(), table.end()))
        << "one drawing for every name in the table";
    for (const QString& name : table)
        EXPECT_TRUE(SymbolIcons::themeName(name).has_value()) << name.toStdString();
    EXPECT_FALSE(SymbolIcons::themeName(QStringLiteral("no.such.symbol")));
    EXPECT_TRUE(SymbolIcons::icon(QStringLiteral("no.such.symbol")).isNull());
}

TEST(SymbolIcons, WithoutAThemeEverySymbolDrawsItsBundledDrawing)
{
    QTemporaryDir empty;
    // Declared after its folder and so undone before the folder is deleted.
    const IconThemeScope noTheme(empty.path());
    const QStringList names = SymbolIcons::names();
    QPixmap sheet(int(names.size()) * 48, 48);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (const QString& name : names) {
        const Coverage drawn = coverage(SymbolIcons::icon(name));
        EXPECT_GT(drawn.opaque, 0) << name.toStdString() << " draws nothing";
        EXPECT_LT(drawn.opaque, drawn.all) << name.toStdString() << " is a filled square, not its drawing";
        // Each symbol gets a cell 48 wide with a margin of 2 around it; the third one starts at 2
        // * 48 + 2 = 98.
        SymbolIcons::icon(name).paint(&painter, QRect(int(names.indexOf(name)) * 48 + 2, 2, 44, 44));
    }
    // The painter must be done with the sheet before the label takes a copy of it.
    painter.end();
    QLabel drawings;
    drawings.setPixmap(sheet);
    drawings.resize(sheet.size());
    saveScreenshot(drawings, QStringLiteral("symbols-bundled"));
}

TEST(SymbolIcons, AThemeIconComesFirstItsSymbolicFormBeforeThePlainOne)
{
    // Half the theme's names come in both forms, the others only plain; each form has its own look.
    QMap<QString, QByteArray> icons;
    QSet<QString> bothForms;
    int index = 0;
    for (const QString& name : SymbolIcons::names()) {
        const QString theme = *SymbolIcons::themeName(name);
        // Symbols may share a theme name. Each theme name is settled once, so index counts
        // different theme names and not symbols.
        if (icons.contains(theme))
            continue;
        icons.insert(theme, kLeftHalf);
        // The theme names at 0, 2, 4 and so on get both forms, those at 1, 3, 5 just the plain
        // one.
        if (index++ % 2 == 0) {
            icons.insert(theme + QStringLiteral("-symbolic"), kWholeSquare);
            bothForms.insert(theme);
        }
    }
    QTemporaryDir folder;
    const IconThemeScope theme(folder.path(), icons);
    for (const QString& name : SymbolIcons::names()) {
        const Coverage drawn = coverage(SymbolIcons::icon(name));
        const bool symbolic = bothForms.contains(*SymbolIcons::themeName(name));
        // Where both forms exist, a half square here means that the plain icon was wrongly
        // preferred.
        if (symbolic)
            EXPECT_EQ(drawn.opaque, drawn.all) << name.toStdString() << " should be the theme's symbolic icon";
        else
            EXPECT_EQ(drawn.opaque * 2, drawn.all) << name.toStdString() << " should be the theme's plain icon";
    }
}

TEST(SymbolIcons, AThemeWithoutTheIconLeavesTheBundledDrawing)
{
    QTemporaryDir folder;
    // The theme's single icon serves xmark, whose lookup has to add the -symbolic ending. For
    // stop.fill the theme has nothing, so a partly filled drawing must come from the bundle.
    const IconThemeScope theme(folder.path(), {{QStringLiteral("window-close-symbolic"), kWholeSquare}});
    const Coverage themed = coverage(SymbolIcons::icon(QStringLiteral("xmark")));
    EXPECT_EQ(themed.opaque, themed.all);
    const Coverage bundled = coverage(SymbolIcons::icon(QStringLiteral("stop.fill")));
    EXPECT_GT(bundled.opaque, 0);
    EXPECT_LT(bundled.opaque, bundled.all);
}
