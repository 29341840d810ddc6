#include "Foundation/FilePaths.h"

#include <QDir>
#include <QFileInfo>

namespace pm::FilePaths {

namespace {

QStringView lastComponent(QStringView path)
{
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

// The position of the extension's period within the name, or -1. Recording names hold
// "HH.mm " in their date, so a period followed by a space begins no extension.
qsizetype extensionDot(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1 || name.sliced(dot + 1).contains(u' '))
        return -1;
    return dot;
}

} // namespace

QString standardized(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString nameWithoutExtension(QStringView path)
{
    const QStringView name = lastComponent(path);
    const qsizetype dot = extensionDot(name);
    return (dot < 0 ? name : name.first(dot)).toString();
}

QString extension(QStringView path)
{
    const QStringView name = lastComponent(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.sliced(dot + 1).toString();
}

QString appendingExtension(QStringView path, QStringView extension)
{
    QString result = path.toString();
    if (!extension.isEmpty())
        result.append(u'.').append(extension);
    return result;
}

QString replacingExtension(QStringView path, QStringView extension)
{
    const qsizetype start = path.size() - lastComponent(path).size();
    const qsizetype dot = extensionDot(path.sliced(start));
    return appendingExtension(dot < 0 ? path : path.first(start + dot), extension);
}

} // namespace pm::FilePaths
