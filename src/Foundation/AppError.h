#pragma once
// Base of every error the program shows to the user: a whole sentence.
// Owns its message; thrown and caught on any thread, never across one.

#include <QString>
#include <exception>
#include <optional>
#include <typeinfo>

namespace pm {

class AppError : public std::exception {
public:
    ~AppError() override = default;
    virtual QString localizedDescription() const = 0;
    const char* what() const noexcept override;

    // The sentence of any error: an AppError's description, else what the library said.
    static QString description(const std::exception& error);

    // Why it failed, in the words of whoever refused, for the error's details; most errors
    // have none.
    virtual std::optional<QString> failureReason() const { return std::nullopt; }

    // A short name that carries no content: the type, and for an error with cases the case
    // ("ParleyminderGateway.Failure.signedOut"; AppErrorWithCases). The default is the type
    // alone. Never a payload: payloads can name files.
    virtual QString typeAndCase() const;

    // A C++ type's name without its outermost namespace, nested names joined by ".":
    // pm::ParleyminderGateway::Failure gives "ParleyminderGateway.Failure".
    static QString typeName(const std::type_info& type);

protected:
    // The type's name and the case's: what an error with cases gives as typeAndCase().
    QString typeAnd(const char* caseName) const;

private:
    mutable QByteArray m_what;
};

// Thrown when the task a piece of work runs for was cancelled; never retried.
class CancellationError : public AppError {
public:
    QString localizedDescription() const override;
};

} // namespace pm
