/*
 * Checks the text of the autostart desktop entry in both directions: how a program path is written
 * into its Exec line, and how an existing entry is read as on or off.
 */
#include "Settings/AutostartEntry.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(AutostartEntry, RunsTheProgramAndQuotesOnlyWhatTheFormatReserves)
{
    // Reserved characters are escaped twice, once for the quoted argument and once for the file's
    // string value. So $ gets two backslashes before it, and one backslash becomes four. A percent
    // sign is doubled without quotes, since it would otherwise start a field code.
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/parleyminder", "/usr/bin/parleyminder"},
        {"/opt/Parley Minder/parleyminder", "\"/opt/Parley Minder/parleyminder\""},
        {"/opt/a$b/p", "\"/opt/a\\\\$b/p\""},
        {"/opt/100%/p", "/opt/100%%/p"},
        {"/opt/say \"hi\"/p", "\"/opt/say \\\\\"hi\\\\\"/p\""},
        {"/opt/back\\slash/p", "\"/opt/back\\\\\\\\slash/p\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutostartEntry::execValue(c.path), c.exec) << c.path;

    const QString text = AutostartEntry::text("/usr/bin/parleyminder");
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=/usr/bin/parleyminder\n"));
    EXPECT_TRUE(AutostartEntry::isEnabled(text.toUtf8()));
}

TEST(AutostartEntry, IsOffOnlyWhenItsOwnGroupHidesOrDisablesIt)
{
    // Keys before the first group or in another group don't count, nor do commented lines; spaces
    // around "=" are allowed. An entry without Exec, even an empty one, reads as on.
    const struct {
        const char* content;
        bool enabled;
    } cases[] = {
        {"[Desktop Entry]\nExec=p\n", true},
        {"[Desktop Entry]\nExec=p\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
        {"[Desktop Entry]\n#Hidden=true\n", true},
        {"[Desktop Action quit]\nHidden=true\n[Desktop Entry]\nExec=p\n", true},
        {"[Desktop Entry]\nExec=p\n[Other]\nHidden=true\n", true},
        {"Hidden=true\n[Desktop Entry]\n", true},
        {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutostartEntry::isEnabled(c.content), c.enabled) << c.content;
}
