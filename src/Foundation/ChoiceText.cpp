#include "Foundation/ChoiceText.h"

#include <QCoreApplication>

namespace pm::ChoiceText {

QString between(const QStringList& names)
{
    if (names.size() < 2)
        return names.isEmpty() ? QString() : names.first();
    //: A choice between names: %1 = all but the last, joined by ", "; %2 = the last ("Europe or the United States")
    return QCoreApplication::translate("ChoiceText", "%1 or %2")
        .arg(names.first(names.size() - 1).join(QStringLiteral(", ")), names.last());
}

} // namespace pm::ChoiceText
