#pragma once
// What the checks of Find and Replace, edited copies and subtitle export share: a recordings
// folder of their own, text files written in it with the identity and author attributes, a
// recording made with ffmpeg, the activity entries logged, their own notification centre and
// an en_US locale. Main thread.

#include "Analysis/AnswerAuthor.h"
#include "Core/ActivityEntry.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Library/RecordingLibrary.h"
#include "Platform/Paths.h"
#include "Recording/AudioFixtures.h"
#include "Recording/RecordingIdentity.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm::test {

// The recording every check names.
inline const QString kCallBase = QStringLiteral("2025-03-04 10.30 Call");

struct Logged {
    ActivityEntry::Level level;
    QString message;
    std::optional<QString> details;
    bool operator==(const Logged&) const = default;
};

class EditedCopiesRig {
public:
    EditedCopiesRig() : m_locale(QLocale()) { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EditedCopiesRig() { QLocale::setDefault(m_locale); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

    static void write(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        const QByteArray bytes = text.toUtf8();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QString read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
    // `getfattr -d` of the file: every user attribute as the system tool shows it.
    static QString attributes(const QString& path)
    {
        QProcess process;
        process.start(QStringLiteral("getfattr"), {QStringLiteral("-d"), QStringLiteral("--absolute-names"), path});
        if (!process.waitForFinished(60000))
            return QStringLiteral("<getfattr didn't finish>");
        QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) { return line.startsWith(u'#'); });
        return lines.join(u'\n');
    }
    // A mono AAC tone of the given length, as ffmpeg makes it.
    static void makeRecording(const QString& path, int seconds)
    {
        ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=f=440:d=%1").arg(seconds), QStringLiteral("-ar"),
                            QStringLiteral("16000"), QStringLiteral("-c:a"), QStringLiteral("aac"), path}));
    }

    ActivityLogFunction recorder()
    {
        return [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            logged.append({level, message, details});
        };
    }
    int posted() const { return center.postCount(QString::fromLatin1(Notifications::recordingsDidChange)); }

    NotificationCenter center;
    QList<Logged> logged;

private:
    QLocale m_locale;
    QTemporaryDir m_dir{Paths::temporaryDirectory() + QStringLiteral("/edited-copies-XXXXXX")};
};

} // namespace pm::test
