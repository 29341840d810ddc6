#pragma once
// Base of every error whose cases are a kind: it names the case after the type
// ("OpenRouterError.outOfCredits"), so that usage events tell one failure from another. Such
// an error must name its case, from a switch over every kind: a case left unnamed doesn't
// build. A plain value like every AppError; thrown and caught on any thread.

#include "Foundation/AppError.h"

namespace pm {

class AppErrorWithCases : public AppError {
public:
    QString typeAndCase() const final { return typeAnd(caseName()); }

protected:
    // The case's name as the kind spells it; never a payload.
    virtual const char* caseName() const = 0;
};

} // namespace pm
