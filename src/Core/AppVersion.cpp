#include "Core/AppVersion.h"

#include "Core/AppInfo.h"
#include "Core/TreeInfo.h"
#include "Platform/ProgramFiles.h"

#include <QList>

namespace pm {

namespace {

// The runs of ASCII digits in the text; a run too large for 64 bits counts 0.
QList<qint64> numbers(const QString& text)
{
    QList<qint64> result;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        bool ok = false;
        const qint64 number = text.mid(start, i - start).toLongLong(&ok);
        result.append(ok ? number : 0);
    }
    return result;
}

QString orZero(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("0");
}

// An installed tree states its version in its Info.json; a build folder has none, and the
// compiled version stands for it. Read once: the tree holds another version once an update
// has replaced it, while this process still runs the old one.
AppVersion readCurrent()
{
    if (const std::optional<TreeInfo> info = TreeInfo::read(ProgramFiles::installedTree()))
        return {orZero(info->version), orZero(info->build)};
    return {orZero(QString::fromUtf8(AppInfo::kVersion)), orZero(QString::fromUtf8(AppInfo::kBuild))};
}

} // namespace

AppVersion AppVersion::current()
{
    static const AppVersion current = readCurrent();
    return current;
}

std::strong_ordering AppVersion::compare(const QString& a, const QString& b)
{
    const QList<qint64> left = numbers(a);
    const QList<qint64> right = numbers(b);
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 x = left.value(i, 0);
        const qint64 y = right.value(i, 0);
        if (x != y)
            return x <=> y;
    }
    return std::strong_ordering::equal;
}

QString AppVersion::description() const
{
    return build.isEmpty() ? version : QStringLiteral("%1 (%2)").arg(version, build);
}

std::strong_ordering AppVersion::operator<=>(const AppVersion& other) const
{
    const std::strong_ordering versions = compare(version, other.version);
    return versions != 0 ? versions : compare(build, other.build);
}

} // namespace pm
