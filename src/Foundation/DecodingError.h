#pragma once
// Bytes that couldn't be read as the record they should hold: not JSON, a required member
// missing, a value of another kind, a value that doesn't read (a date). Its description is a
// clause that says which, for the sentence of whoever read the bytes.
// A value; thrown and caught on any thread.

#include "Foundation/AppError.h"

namespace pm {

class DecodingError : public AppError {
public:
    explicit DecodingError(QString description);
    QString localizedDescription() const override;

private:
    QString m_description;
};

} // namespace pm
