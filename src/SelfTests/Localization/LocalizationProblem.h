#pragma once
// A failure that ends the localization checks (a translation file that can't be read, no
// English file): its sentence is the last problem they print. Thrown and caught on one thread.

#include "Foundation/AppError.h"

namespace pm {

class LocalizationProblem : public AppError {
public:
    explicit LocalizationProblem(QString message) : m_message(std::move(message)) {}
    QString localizedDescription() const override { return m_message; }

private:
    QString m_message;
};

} // namespace pm
