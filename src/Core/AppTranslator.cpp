/*
 * Loads the translation that fits the system locale from the built-in resources and installs it in
 * the application.
 */
#include "Core/AppTranslator.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace pm::AppTranslator {

bool install()
{
    // Qt keeps only a pointer to an installed translator, so it must outlive this call.
    static QTranslator translator;
    if (!translator.load(QLocale::system(), QStringLiteral("parleyminder"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace pm::AppTranslator
