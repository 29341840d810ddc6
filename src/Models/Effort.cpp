#include "Models/Effort.h"

#include <QCoreApplication>

namespace pm {

QString rawValue(Effort effort)
{
    switch (effort) {
    case Effort::off: return QStringLiteral("none");
    case Effort::minimal: return QStringLiteral("minimal");
    case Effort::low: return QStringLiteral("low");
    case Effort::medium: return QStringLiteral("medium");
    case Effort::high: return QStringLiteral("high");
    case Effort::xhigh: return QStringLiteral("xhigh");
    case Effort::max: return QStringLiteral("max");
    }
    return {};
}

QString title(Effort effort)
{
    switch (effort) {
    case Effort::off:
        //: An effort level: no thinking at all
        return QCoreApplication::translate("Effort", "None", "effort.none");
    case Effort::minimal:
        //: An effort level
        return QCoreApplication::translate("Effort", "Minimal");
    case Effort::low:
        //: An effort level
        return QCoreApplication::translate("Effort", "Low");
    case Effort::medium:
        //: An effort level
        return QCoreApplication::translate("Effort", "Medium");
    case Effort::high:
        //: An effort level
        return QCoreApplication::translate("Effort", "High");
    case Effort::xhigh:
        //: An effort level
        return QCoreApplication::translate("Effort", "Extra High");
    case Effort::max:
        //: An effort level: the most
        return QCoreApplication::translate("Effort", "Max");
    }
    return {};
}

template <>
QList<Effort> allCases<Effort>()
{
    return {Effort::off, Effort::minimal, Effort::low, Effort::medium, Effort::high, Effort::xhigh, Effort::max};
}

} // namespace pm
