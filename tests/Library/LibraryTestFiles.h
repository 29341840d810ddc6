#pragma once
// Small files made in a test's own temporary folder: recordings, tracks and texts with the
// modification dates a case needs. Owns the temporary folder, removed with it.
// Test thread only.

#include "Platform/FileDates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm::test {

class LibraryFolder {
public:
    LibraryFolder() { EXPECT_TRUE(m_dir.isValid()); }

    QString path() const { return QDir::cleanPath(m_dir.path()); }
    QString file(const QString& name) const { return path() + QLatin1Char('/') + name; }

    QString make(const QString& name, const QByteArray& content = "x") const
    {
        QFile out(file(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << name.toStdString();
        out.write(content);
        return out.fileName();
    }

    // Made with a modification date (local time), which is then also its creation date.
    QString make(const QString& name, const QDateTime& modified, const QByteArray& content = "x") const
    {
        const QString made = make(name, content);
        EXPECT_TRUE(FileDates::setModificationDate(made, modified));
        return made;
    }

    QStringList names() const
    {
        return QDir(path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QString read(const QString& name) const
    {
        QFile in(file(name));
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
};

inline QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

} // namespace pm::test
