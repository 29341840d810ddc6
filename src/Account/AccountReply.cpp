/*
 * Recognizes a refused token among caught errors by rethrowing the stored exception, the only
 * standard way to learn its type.
 */
#include "Account/AccountReply.h"

#include "Models/ParleyminderGateway.h"

namespace pm::AccountFailure {

bool isSignedOut(const std::exception_ptr& error)
{
    // The pointer must hold an exception: rethrowing a null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const ParleyminderGateway::Failure& failure) {
        return failure.kind() == ParleyminderGateway::Failure::Kind::signedOut;
    } catch (...) {
        return false;
    }
}

} // namespace pm::AccountFailure
