// Runs the GoogleTests of one folder inside a QApplication. Every test starts in a fresh folder
// of its own: HOME, the XDG folders and TMPDIR point below it, never at the user's files nor at
// what an earlier test of the same process left.

#include "Foundation/MainQueue.h"
#include "Platform/UserDefaultsStore.h"

#include <QApplication>
#include <QDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Exit code of a run whose every test was skipped: CTest reports it as skipped, not passed.
constexpr int kAllSkipped = 77;

void isolate(const QString& root)
{
    // CTest runs several processes at once, and a process runs several tests: each gets its own.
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

class IsolatingListener : public testing::EmptyTestEventListener {
public:
    explicit IsolatingListener(QString root) : m_root(std::move(root)) {}
    void OnTestStart(const testing::TestInfo&) override { isolate(m_root); }

private:
    QString m_root;
};

bool everyTestSkipped()
{
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    return run.skipped_test_count() > 0 && run.successful_test_count() == 0 && run.failed_test_count() == 0 && !run.ad_hoc_test_result().Failed();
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
    if (!GTEST_FLAG_GET(list_tests)) {
        QString root = qEnvironmentVariable("PM_TEST_ROOT");
        if (root.isEmpty())
            root = QDir::tempPath() + QStringLiteral("/parleyminder-tests");
        // The application itself starts in a folder of its own too.
        isolate(root);
        testing::UnitTest::GetInstance()->listeners().Append(new IsolatingListener(root));
    }
    QApplication app(argc, argv);
    pm::MainQueue::markMainThread();
    const pm::UserDefaultsStore defaults;
    const int result = RUN_ALL_TESTS();
    return result == 0 && everyTestSkipped() ? kAllSkipped : result;
}
