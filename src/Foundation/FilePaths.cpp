#include "Foundation/FilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <string_view>

namespace pm::FilePaths {

namespace {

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

QStringView name(QStringView path)
{
    // A tagging's report names every file of a folder copied in: the standard library's
    // search takes half the time of QStringView::lastIndexOf.
    const std::u16string_view units(path.utf16(), size_t(path.size()));
    const size_t separator = units.rfind(u'/');
    return separator == std::u16string_view::npos ? path : path.sliced(qsizetype(separator) + 1);
}

QString standardized(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString nameWithoutExtension(QStringView path)
{
    return stem(path).toString();
}

QStringView stem(QStringView path)
{
    // The name is looked for once: the search asks this of every recording.
    const QStringView last = name(path);
    const qsizetype dot = extensionDot(last);
    return dot < 0 ? last : last.first(dot);
}

QString extension(QStringView path)
{
    const QStringView last = name(path);
    const qsizetype dot = extensionDot(last);
    return dot < 0 ? QString() : last.sliced(dot + 1).toString();
}

QString appendingExtension(QStringView path, QStringView extension)
{
    if (extension.isEmpty())
        return path.toString();
    QString result;
    result.reserve(path.size() + 1 + extension.size());
    result.append(path).append(u'.').append(extension);
    return result;
}

QStringView withoutExtension(QStringView path)
{
    const qsizetype start = path.size() - name(path).size();
    const qsizetype dot = extensionDot(path.sliced(start));
    return dot < 0 ? path : path.first(start + dot);
}

QString replacingExtension(QStringView path, QStringView extension)
{
    return appendingExtension(withoutExtension(path), extension);
}

} // namespace pm::FilePaths
