/*
 * Words each kind of import failure for the user, translated, and gives its fixed, untranslated
 * case name.
 */
#include "Recording/AudioImportFailure.h"

#include <QCoreApplication>

namespace pm::AudioImport {

QString Failure::localizedDescription() const
{
    switch (m_kind) {
    // Both values go into one arg() call, so a "%2" inside a file name stays as it is; chained
    // calls would replace it.
    case Kind::unreadable:
        //: First %1 = the file's name, second %2 = the system's error
        return QCoreApplication::translate("AudioImport", "\u201C%1\u201D can't be read: %2").arg(m_file, m_reason);
    case Kind::noSound:
        //: %1 = the file's name
        return QCoreApplication::translate("AudioImport", "\u201C%1\u201D has no sound to transcribe.").arg(m_file);
    case Kind::conversion:
        return QCoreApplication::translate("AudioImport", "The sound of \u201C%1\u201D couldn't be saved as an .m4a file: %2")
            .arg(m_file, m_reason);
    }
    return {};
}

const char* Failure::caseName() const
{
    switch (m_kind) {
    case Kind::unreadable: return "unreadable";
    case Kind::noSound: return "noSound";
    case Kind::conversion: return "conversion";
    }
    // Reaching this is undefined behaviour: a new Kind needs its case above.
    Q_UNREACHABLE();
}

} // namespace pm::AudioImport
