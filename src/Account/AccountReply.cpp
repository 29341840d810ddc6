#include "Account/AccountReply.h"

#include "Foundation/AppError.h"
#include "Models/ParleyminderGateway.h"

#include <QCoreApplication>

namespace pm::AccountFailure {

bool isCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isSignedOut(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ParleyminderGateway::Failure& failure) {
        return failure.kind() == ParleyminderGateway::Failure::Kind::signedOut;
    } catch (...) {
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
        return QCoreApplication::translate("AccountFailure", "Something unexpected went wrong.");
    }
}

} // namespace pm::AccountFailure
