#include "Library/RecordingLibrary.h"

#include <QCollator>

#include <algorithm>

namespace pm {

namespace {

constexpr QLatin1StringView kSeparator(" - ");

// The longest base name among the recordings (and `also`) that, followed by " - " and at
// least one more character, begins the name; empty when there is none.
QString owner(const QString& name, const QSet<QString>& recordings, const QString& also = {})
{
    QString found;
    for (qsizetype at = name.indexOf(kSeparator); at >= 0; at = name.indexOf(kSeparator, at + 1)) {
        if (name.size() <= at + kSeparator.size())
            break;
        const QString prefix = name.left(at);
        if (prefix == also || recordings.contains(prefix))
            found = prefix;
    }
    return found;
}

RecordingLibrary::NamedFile renamed(const RecordingLibrary::NamedFile& entry, qsizetype ownerLength)
{
    return {entry.name.mid(ownerLength + kSeparator.size()), entry.url, entry.modified};
}

QCollator makeCollator()
{
    QLocale locale = QLocale::system();
    // The "C" collation compares code points and ignores numeric mode.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

int RecordingLibrary::compareNames(const QString& first, const QString& second)
{
    // A collator is costly to make and not safe to share between threads: one per thread.
    static thread_local const QCollator collator = makeCollator();
    return collator.compare(first, second);
}

void RecordingLibrary::sortByName(QList<NamedFile>& files)
{
    std::stable_sort(files.begin(), files.end(), [](const NamedFile& a, const NamedFile& b) {
        return compareNames(a.name, b.name) < 0;
    });
}

QList<RecordingLibrary::NamedFile> RecordingLibrary::companions(const QString& baseName,
                                                                const QList<NamedFile>& among,
                                                                const QSet<QString>& recordings)
{
    QList<NamedFile> found;
    for (const NamedFile& entry : among) {
        if (owner(entry.name, recordings, baseName) == baseName && entry.name.startsWith(baseName + kSeparator))
            found.append(renamed(entry, baseName.size()));
    }
    sortByName(found);
    return found;
}

QHash<QString, QList<RecordingLibrary::NamedFile>> RecordingLibrary::companionsByRecording(
    const QSet<QString>& recordings, const QList<NamedFile>& among)
{
    QHash<QString, QList<NamedFile>> byRecording;
    for (const NamedFile& entry : among) {
        const QString recording = owner(entry.name, recordings);
        if (!recording.isEmpty())
            byRecording[recording].append(renamed(entry, recording.size()));
    }
    for (auto& files : byRecording)
        sortByName(files);
    return byRecording;
}

QDateTime RecordingLibrary::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace pm
