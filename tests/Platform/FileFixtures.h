#pragma once
// Whole-file writes and reads for the file-system tests of this folder.
// Owns nothing; the files live in each test's own temporary folder.
// Test thread only.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace pm::test {

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace pm::test
