/*
 * Answers which addresses a running browser has open by reading its session files on a worker. A
 * request first passes the app and process checks, then starts a timeout and a read that race for
 * a single completion call. A timeout drops only the answer: the read takes no notice of its stop
 * token and runs to its end.
 */
#include "Detection/BrowserTabs.h"

#include "AudioSystem/ProcessPaths.h"
#include "Foundation/NumberParsing.h"
#include "Platform/BrowserTabs/ChromeSessionFiles.h"
#include "Platform/BrowserTabs/SNSSReader.h"
#include "Platform/Paths.h"

#include <QDir>
#include <climits>
#include <memory>

namespace pm {

namespace {

const QString kSessionBrowser = QStringLiteral("chrome");

std::optional<QStringList> readSessions()
{
    std::optional<QStringList> urls;
    for (const QString& file : ChromeSessionFiles::newest(Paths::configHome())) {
        // A file that can't be read adds nothing, so the result stays empty-handed only if all
        // fail; a readable session without tabs gives an empty list instead.
        if (const std::optional<QStringList> tabs = SNSSReader::openTabURLs(file))
            urls = urls.value_or(QStringList()) + *tabs;
    }
    return urls;
}

} // namespace

QString BrowserTabs::readableApp()
{
    return kSessionBrowser;
}

bool BrowserTabs::isRunning(const MeetingApp& app)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const std::optional<qint64> pid = NumberParsing::parseInteger(entry);
        // Entries of /proc that aren't numbers are no processes. The range is checked before the
        // cast, which would otherwise change a larger number.
        if (pid && *pid > 0 && *pid <= INT_MAX && app.hasExecutable(ProcessPaths::executablePath(int(*pid))))
            return true;
    }
    return false;
}

BrowserTabs::BrowserTabs(Countdowns::Start countdowns) : m_countdowns(std::move(countdowns)) {}

void BrowserTabs::urls(const MeetingApp& app, double timeout, Completion completion)
{
    if (app.id != kSessionBrowser || !isRunning(app)) {
        completion(std::nullopt);
        return;
    }
    // Whichever comes first, the tabs or the timeout, answers; the other is dropped.
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, completion = std::move(completion)](std::optional<QStringList> urls) {
        if (std::exchange(*answered, true))
            return;
        completion(std::move(urls));
    };
    const Countdowns::Cancel cancelTimeout = m_countdowns(timeout, [answer] { answer(std::nullopt); });
    m_reads.start<std::optional<QStringList>>([](const std::stop_token&) { return readSessions(); },
                                              [answer, cancelTimeout](std::optional<QStringList> urls) {
                                                  cancelTimeout();
                                                  answer(std::move(urls));
                                              });
}

} // namespace pm
