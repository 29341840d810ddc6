#include "Platform/BrowserTabs/ChromeSessionFiles.h"

#include "Foundation/NumberParsing.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace pm::ChromeSessionFiles {

namespace {

constexpr const char* kBrowserFolders[] = {"google-chrome", "chromium"};
const QString kDefaultProfile = QStringLiteral("Default");
const QString kProfilePrefix = QStringLiteral("Profile ");

// "Default" is profile 0, "Profile N" is N; other folders are no profiles.
std::optional<qint64> profileNumber(const QString& name)
{
    if (name == kDefaultProfile)
        return 0;
    if (!name.startsWith(kProfilePrefix))
        return std::nullopt;
    const auto number = NumberParsing::parseInteger(name.mid(kProfilePrefix.size()));
    if (!number || *number < 1)
        return std::nullopt;
    return *number;
}

QStringList profiles(const QString& browserFolder)
{
    QList<std::pair<qint64, QString>> found;
    const QFileInfoList entries = QDir(browserFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (const auto number = profileNumber(entry.fileName()))
            found.append({*number, entry.filePath()});
    }
    std::sort(found.begin(), found.end());
    QStringList paths;
    for (const auto& profile : found)
        paths.append(profile.second);
    return paths;
}

// The latest written; of two written at once, the later name.
std::optional<QString> newestSession(const QString& profile)
{
    const QFileInfoList sessions = QDir(profile + QStringLiteral("/Sessions"))
                                       .entryInfoList({QStringLiteral("Session_*")}, QDir::Files);
    const auto newest = std::max_element(sessions.begin(), sessions.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return std::pair(a.lastModified(), a.fileName()) < std::pair(b.lastModified(), b.fileName());
    });
    if (newest == sessions.end())
        return std::nullopt;
    return newest->filePath();
}

} // namespace

QStringList newest(const QString& configHome)
{
    QStringList files;
    for (const char* browser : kBrowserFolders) {
        for (const QString& profile : profiles(configHome + QLatin1Char('/') + QLatin1String(browser))) {
            if (const auto session = newestSession(profile))
                files.append(*session);
        }
    }
    return files;
}

} // namespace pm::ChromeSessionFiles
