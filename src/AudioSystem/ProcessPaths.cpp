/*
 * Finds a running program's executable through its /proc link, and an app bundle's identifier by
 * climbing from a path to the nearest enclosing bundle folder and reading its property list.
 * Neither step reports why it failed: the results are just an empty string or nullopt.
 */
#include "AudioSystem/ProcessPaths.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <climits>
#include <unistd.h>

namespace pm::ProcessPaths {

namespace {

// Takes the element that directly follows the first matching key, at whatever depth it stands. A
// value that isn't a string, or is empty, counts as none.
std::optional<QString> plistString(const QString& plistPath, const QString& key)
{
    QFile file(plistPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    bool keyMatched = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("key")) {
            keyMatched = xml.readElementText() == key;
        } else if (keyMatched) {
            const QString value = xml.name() == QLatin1String("string") ? xml.readElementText() : QString();
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        }
    }
    return std::nullopt;
}

} // namespace

QString executablePath(int pid)
{
    if (pid <= 0)
        return {};
    char buffer[PATH_MAX];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t length = readlink(link.constData(), buffer, sizeof buffer);
    if (length <= 0)
        return {};
    // readlink writes no terminating null, so the length must be passed on.
    return QString::fromUtf8(buffer, length);
}

std::optional<QString> bundleIdentifier(const QString& pathInsideApp)
{
    QStringList components = QDir::cleanPath(pathInsideApp).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Dropping the last component first keeps the path itself out of the test:
    // "/opt/Foo.app/Contents/MacOS/Foo" loses "Foo", "MacOS" and "Contents", then stops at
    // "/opt/Foo.app".
    while (!components.isEmpty()) {
        components.removeLast();
        if (components.isEmpty())
            return std::nullopt;
        // Longer than four characters, so a folder named just ".app" doesn't count.
        if (components.last().endsWith(QLatin1String(".app")) && components.last().size() > 4) {
            const QString app = QLatin1Char('/') + components.join(QLatin1Char('/'));
            return plistString(app + QStringLiteral("/Contents/Info.plist"), QStringLiteral("CFBundleIdentifier"));
        }
    }
    return std::nullopt;
}

} // namespace pm::ProcessPaths
