/*
 * Looks each text up in Qt's installed translators at call time.
 */
#include "Foundation/TranslationContext.h"

#include <QCoreApplication>

namespace pm {

QString TranslationContext::operator()(const char* text) const
{
    return QCoreApplication::translate(m_context, text);
}

} // namespace pm
