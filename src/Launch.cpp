/*
 * Compares the raw arguments with fixed options, which needs no Qt application, and hands a
 * launch's arguments over to the running copy through a socket.
 */
#include "Launch.h"

#include "App/InstanceClient.h"
#include "Platform/SingleInstance.h"

#include <QCoreApplication>
#include <cstring>

namespace pm {

namespace {

constexpr char kSelfTestArgument[] = "--self-test";
constexpr char kHelpArgument[] = "--help";
constexpr char kShortHelpArgument[] = "-h";
constexpr char kVersionArgument[] = "--version";

} // namespace

bool Launch::asksForSelfTest(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], kSelfTestArgument) == 0)
            return true;
    }
    return false;
}

Launch::Information Launch::asksForInformation(int argc, char** argv)
{
    // argv[0] is the program's name, so the search starts at 1. With "--version -h" the answer is
    // version, since the first match returns.
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], kHelpArgument) == 0 || std::strcmp(argv[index], kShortHelpArgument) == 0)
            return Information::help;
        if (std::strcmp(argv[index], kVersionArgument) == 0)
            return Information::version;
    }
    return Information::none;
}

int Launch::handOver(int argc, char** argv)
{
    // arguments() needs an application object; mid(1) then drops the program's name.
    QCoreApplication app(argc, argv);
    const InstanceMessage message = InstanceMessage::fromArguments(app.arguments().mid(1));
    return InstanceClient::send(SingleInstance::shared().socketPath(), message) ? 0 : 1;
}

} // namespace pm
