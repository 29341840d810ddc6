/*
 * Checks the splitting of a path into name and extension, the joining and exchanging of these
 * parts, and the reduction of a path to one standard form.
 */
#include "Foundation/FilePaths.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pm;

TEST(FilePaths, SplitsANameAtItsExtension)
{
    // Only the last dot of the last component can start an extension: archive.tar.gz gives gz, and
    // the dot in the folder r.d is ignored. A dot that begins or ends the name starts none, and
    // neither does the one in 14.03 Zoom, where a space follows among the rest.
    const struct {
        QString path;
        QString withoutExtension;
        QString extension;
        QString asText;   // with the extension "txt"
    } cases[] = {
        {"/r/2026-09-26 14.03 Zoom.m4a", "2026-09-26 14.03 Zoom", "m4a", "/r/2026-09-26 14.03 Zoom.txt"},
        {"2026-09-26 14.03 Zoom.M4A", "2026-09-26 14.03 Zoom", "M4A", "2026-09-26 14.03 Zoom.txt"},
        {"/r/archive.tar.gz", "archive.tar", "gz", "/r/archive.tar.txt"},
        {"/r/Interview", "Interview", "", "/r/Interview.txt"},
        {"/r/2026-09-26 14.03 Zoom", "2026-09-26 14.03 Zoom", "", "/r/2026-09-26 14.03 Zoom.txt"},
        {"/r/.hidden", ".hidden", "", "/r/.hidden.txt"},
        {"/r/.importing-1.m4a", ".importing-1", "m4a", "/r/.importing-1.txt"},
        {"/r/Draft.", "Draft.", "", "/r/Draft..txt"},
        {"/r.d/Notes", "Notes", "", "/r.d/Notes.txt"},
        {"", "", "", ".txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilePaths::nameWithoutExtension(c.path), c.withoutExtension) << c.path.toStdString();
        EXPECT_EQ(FilePaths::extension(c.path), c.extension) << c.path.toStdString();
        EXPECT_EQ(FilePaths::replacingExtension(c.path, u"txt"), c.asText) << c.path.toStdString();
        // The two parts give the name back.
        EXPECT_EQ(FilePaths::appendingExtension(c.withoutExtension, c.extension), FilePaths::name(c.path))
            << c.path.toStdString();
    }
}

TEST(FilePaths, StandardizesPathsToOneAbsoluteForm)
{
    // Relative paths are resolved against the working directory, so their expected form has to be
    // built at run time.
    const QString here = QDir::currentPath();
    // A trailing slash is dropped, except that the root keeps its only one.
    const struct {
        QString path;
        QString standard;
    } cases[] = {
        {"/r/./sub/../X.m4a", "/r/X.m4a"},
        {"/r//X.m4a", "/r/X.m4a"},
        {"/r/Recordings/", "/r/Recordings"},
        {"X.m4a", here + "/X.m4a"},
        {"./sub/../X.m4a", here + "/X.m4a"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePaths::standardized(c.path), c.standard) << c.path.toStdString();
}
