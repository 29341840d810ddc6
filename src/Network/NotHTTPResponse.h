#pragma once
// Thrown by a transport when what came back is not an HTTP answer at all.
// No fields; thrown and caught on any thread.

#include "Foundation/AppError.h"

namespace pm {

class NotHTTPResponse : public AppError {
public:
    QString localizedDescription() const override;
};

} // namespace pm
