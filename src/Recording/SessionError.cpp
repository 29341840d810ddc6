/*
 * Builds the session error through a named factory, as the constructor is private, and turns its
 * kind into a case name and its reasons into translated text.
 */
#include "Recording/SessionError.h"

#include <QCoreApplication>

namespace pm {

SessionError::SessionError(Kind kind, QString reasons)
    : m_kind(kind)
    , m_reasons(std::move(reasons))
{
}

SessionError SessionError::nothingToRecord(const QString& reasons)
{
    return SessionError(Kind::nothingToRecord, reasons);
}

QString SessionError::localizedDescription() const
{
    //: %1 = why each source couldn't be recorded, one per line
    return QCoreApplication::translate("SessionError", "Nothing could be recorded.\n%1").arg(m_reasons);
}

const char* SessionError::caseName() const
{
    // Without a default, compilers can warn when a new Kind has no name here.
    switch (m_kind) {
    case Kind::nothingToRecord: return "nothingToRecord";
    }
    Q_UNREACHABLE();
}

} // namespace pm
