#include "Foundation/NameOrder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace pm::NameOrder {

namespace {

QCollator makeCollator()
{
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

int compare(const QString& first, const QString& second)
{
    // A collator is costly to make and not safe to share between threads: one per thread.
    static thread_local const QCollator collator = makeCollator();
    return collator.compare(first, second);
}

bool codePointsBefore(const QString& first, const QString& second)
{
    const QList<uint> a = first.toUcs4();
    const QList<uint> b = second.toUcs4();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace pm::NameOrder
