// A process that sets user defaults as the program does, for UserDefaultsTest to end it in the
// middle of its work.
//   defaults_probe kill <suite>   sets "a", "b" and "c" in one turn and says "set first"; on a
//                                 line on standard input sets "d" and says "set second", and
//                                 waits to be killed
//   defaults_probe quit <suite>   sets "a" and "b" and quits in the same turn: the process ends
//                                 as the application does, with no wait of its own

#include "Foundation/MainQueue.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserDefaultsStore.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace pm;

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MainQueue::markMainThread();
    const UserDefaultsStore store;
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::suite(arguments.at(2));
    if (arguments.at(1) == QLatin1String("quit")) {
        QTimer::singleShot(0, &app, [&defaults] {
            defaults->setString(QStringLiteral("a"), QStringLiteral("1"));
            defaults->setString(QStringLiteral("b"), QStringLiteral("2"));
            QCoreApplication::quit();
        });
        return QCoreApplication::exec();
    }
    if (arguments.at(1) != QLatin1String("kill"))
        return 2;
    QTimer::singleShot(0, &app, [&defaults] {
        for (const char* key : {"a", "b", "c"})
            defaults->setString(QLatin1String(key), QStringLiteral("first"));
        say("set first");
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&defaults, &input] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) != 1) {
            input.setEnabled(false);
            return;
        }
        if (byte != '\n')
            return;
        defaults->setString(QStringLiteral("d"), QStringLiteral("second"));
        say("set second");
    });
    return QCoreApplication::exec();
}
