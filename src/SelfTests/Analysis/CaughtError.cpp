/*
 * Rethrows a stored exception to learn its type, then turns it into a sentence to compare or a
 * fuller text to print.
 */
#include "SelfTests/Analysis/CaughtError.h"

#include "Foundation/AppError.h"

namespace pm::CaughtError {

QString message(const std::exception_ptr& error)
{
    // Must come first: rethrowing a null exception_ptr is undefined.
    if (!error)
        return QStringLiteral("no error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return AppError::description(caught);
    } catch (...) {
    }
    return QStringLiteral("an error that isn't an exception");
}

QString text(const std::exception_ptr& error)
{
    if (!error)
        return QStringLiteral("no error");
    try {
        // Handlers are tried in order, so an AppError gives its case; another std::exception gives
        // the name of its dynamic type.
        std::rethrow_exception(error);
    } catch (const AppError& caught) {
        return caught.typeAndCase() + QStringLiteral(": ") + caught.localizedDescription();
    } catch (const std::exception& caught) {
        return AppError::typeName(typeid(caught)) + QStringLiteral(": ") + AppError::description(caught);
    } catch (...) {
    }
    return QStringLiteral("an error that isn't an exception");
}

} // namespace pm::CaughtError
