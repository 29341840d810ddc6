#include "Network/NotHTTPResponse.h"

#include <QCoreApplication>

namespace pm {

QString NotHTTPResponse::localizedDescription() const
{
    //: Why an answer from a server couldn't be used: it wasn't an HTTP answer.
    return QCoreApplication::translate("NotHTTPResponse", "The server's answer is not an HTTP response.");
}

} // namespace pm
