// Runs the GoogleTests of one folder inside a QApplication, in a fresh folder of their
// own: HOME, the XDG folders and TMPDIR point below it, never at the user's files.

#include "Foundation/MainQueue.h"

#include <QApplication>
#include <QDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

void isolate()
{
    QString root = qEnvironmentVariable("PM_TEST_ROOT");
    if (root.isEmpty())
        root = QDir::tempPath() + QStringLiteral("/parleyminder-tests");
    // ctest runs one process per test, several at once: each gets its own folder.
    const QString own = root + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
        {"XDG_STATE_HOME", "state"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"},
    };
    for (const auto& [variable, name] : folders) {
        const QString path = own + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(variable, path.toUtf8());
    }
    qputenv("XDG_DOCUMENTS_DIR", (own + QStringLiteral("/home/Documents")).toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A harness with a display of its own (the tray's) names the platform to use there.
    if (!qEnvironmentVariableIsEmpty("PM_TEST_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qgetenv("PM_TEST_QPA_PLATFORM"));
    // Listing the tests (CTest's discovery at build time) needs no folders.
    if (!GTEST_FLAG_GET(list_tests))
        isolate();
    QApplication app(argc, argv);
    pm::MainQueue::markMainThread();
    return RUN_ALL_TESTS();
}
