#pragma once
// Base of every error the program shows to the user: a whole sentence.
// Owns its message; thrown and caught on any thread, never across one.

#include <QString>
#include <exception>

namespace pm {

class AppError : public std::exception {
public:
    ~AppError() override = default;
    virtual QString localizedDescription() const = 0;
    const char* what() const noexcept override;

    // The sentence of any error: an AppError's description, else what the library said.
    static QString description(const std::exception& error);

private:
    mutable QByteArray m_what;
};

// Thrown when the task a piece of work runs for was cancelled; never retried.
class CancellationError : public AppError {
public:
    QString localizedDescription() const override;
};

} // namespace pm
