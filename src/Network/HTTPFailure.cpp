/*
 * Finds readable words for a failed answer and passes a service's own words through masking.
 */
#include "Network/HTTPFailure.h"

#include "Foundation/HTTPStatusText.h"
#include "Foundation/SecretMask.h"

#include <QCoreApplication>

namespace pm {

namespace {
constexpr qsizetype kPlainMessageBytes = 300;
} // namespace

QString HTTPFailure::plainMessage(const HTTPResponse& response)
{
    // Trimming precedes the '<' test, so blank lines ahead of a page don't hide it. The cut counts
    // bytes, so a character split at byte 300 ends as a replacement character.
    const QString text = QString::fromUtf8(response.body.left(kPlainMessageBytes)).trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('<')))
        return HTTPStatusText::localizedString(response.status);
    return text;
}

QString HTTPFailure::noMessage()
{
    //: Stands for a provider's message when its error gave none
    return QCoreApplication::translate("HTTPFailure", "no message");
}

QString HTTPFailure::serviceWords(const QString& words)
{
    return SecretMask::masked(words);
}

} // namespace pm
