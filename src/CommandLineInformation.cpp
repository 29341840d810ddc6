/*
 * Builds the help or version text, writes it to standard output and turns the outcome into the
 * exit status. Any request other than help gets the version line.
 */
#include "CommandLineInformation.h"

#include "Core/AppInfo.h"
#include "Core/AppVersion.h"

#include <QCoreApplication>
#include <cstdio>

namespace pm {

namespace {

QString helpText()
{
    // The translate call is static and works without an application object; with no translator
    // installed it gives the English source text.
    return QCoreApplication::translate(
        "CommandLineInformation",
        "Usage: parleyminder [parleyminder://…]\n"
        "       parleyminder --self-test --<suite>\n"
        "\n"
        "Records calls and meetings, transcribes them and answers prompts about them. Started\n"
        "again, it hands its parleyminder:// links to the copy that runs.\n"
        "\n"
        "  --self-test --<suite>  runs one of the program's own check suites (--self-test --list\n"
        "                         lists the devices and audio processes)\n"
        "  -h, --help             shows this help\n"
        "  --version              shows the version\n");
}

} // namespace

int CommandLineInformation::answer(Launch::Information information)
{
    const QString text = information == Launch::Information::help
                           ? helpText()
                           : QLatin1String(AppInfo::kName) + QLatin1Char(' ') + AppVersion::current().description()
                                 + QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stdout);
    // Output may sit in the buffer until the flush, so a full disk or closed pipe can show only
    // here; the status is then 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace pm
