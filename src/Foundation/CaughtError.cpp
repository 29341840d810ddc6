/*
 * Rethrows a held exception so that catch clauses can sort it by type. The pointer must hold an
 * exception, since rethrowing a null one is undefined.
 */
#include "Foundation/CaughtError.h"

#include "Foundation/AppError.h"

#include <QCoreApplication>

namespace pm::CaughtError {

bool isCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        // Any other throw, whether or not it derives from std::exception, counts as a real
        // failure.
        return false;
    }
}

QString description(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return AppError::description(thrown);
    } catch (...) {
        return QCoreApplication::translate("CaughtError", "Something unexpected went wrong.");
    }
}

} // namespace pm::CaughtError
