/*
 * Checks how errors are put into words for two uses: a short name of type and case, and the
 * message read back from whatever was thrown. The error types below give a name from each place a
 * type can stand in: nested in another, in an unnamed namespace, with cases, and outside pm. The
 * tests compare whole strings, so a message that slipped into a name would fail them.
 */
#include "Foundation/AppError.h"
#include "Foundation/AppErrorWithCases.h"
#include "Foundation/CaughtError.h"
#include "Foundation/URLError.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace pm {

struct Outer {
    class InnerFailure : public AppError {
    public:
        QString localizedDescription() const override { return QStringLiteral("/Users/someone/private.m4a"); }
    };
};

namespace {

class HiddenFailure : public AppError {
public:
    QString localizedDescription() const override { return QStringLiteral("hidden"); }
};

class CasedFailure : public AppErrorWithCases {
public:
    enum class Kind { status, boom };
    explicit CasedFailure(Kind kind) : m_kind(kind) {}
    QString localizedDescription() const override { return QStringLiteral("/Users/someone/private.m4a"); }

private:
    const char* caseName() const override
    {
        switch (m_kind) {
        case Kind::status: return "status";
        case Kind::boom: return "boom";
        }
        // Both kinds return above, and getting here is undefined behaviour, so a new Kind needs
        // its own case in the switch.
        Q_UNREACHABLE();
    }

    Kind m_kind;
};

} // namespace

} // namespace pm

class TopLevelFailure : public std::exception {};

using namespace pm;

TEST(AppError, NamesTypeAndCaseWithoutThePayload)
{
    // Held as pointers to the base, so the name has to come from the object's real type. The
    // second URLError carries texts of its own, and only its code may show.
    const std::pair<std::shared_ptr<AppError>, QString> cases[] = {
        {std::make_shared<URLError>(URLError::notConnectedToInternet), "URLError.-1009"},
        {std::make_shared<URLError>(-4242, URLError::UserInfo{"secret words", {}, "https://x/y", {}, {}}), "URLError.-4242"},
        {std::make_shared<CancellationError>(), "CancellationError"},
        {std::make_shared<Outer::InnerFailure>(), "Outer.InnerFailure"},
        {std::make_shared<HiddenFailure>(), "HiddenFailure"},
        {std::make_shared<CasedFailure>(CasedFailure::Kind::status), "CasedFailure.status"},
        {std::make_shared<CasedFailure>(CasedFailure::Kind::boom), "CasedFailure.boom"},
    };
    for (const auto& [error, name] : cases)
        EXPECT_EQ(error->typeAndCase(), name);
}

TEST(AppError, TypeNamesDropTheOutermostNamespaceOnly)
{
    // One leading namespace goes and enclosing types stay, joined by dots: pm::Outer::InnerFailure
    // gives Outer.InnerFailure, while TopLevelFailure has nothing to drop.
    EXPECT_EQ(AppError::typeName(typeid(std::runtime_error)), "runtime_error");
    EXPECT_EQ(AppError::typeName(typeid(Outer::InnerFailure)), "Outer.InnerFailure");
    EXPECT_EQ(AppError::typeName(typeid(TopLevelFailure)), "TopLevelFailure");
}

TEST(AppError, ACaughtErrorIsReadTheSameWhateverWasThrown)
{
    // Throws a copy under its own static type, so the int 42 arrives as an int, which has no
    // message and gets the general sentence.
    const auto caught = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return std::current_exception();
        }
    };
    const struct {
        std::exception_ptr error;
        bool isCancellation;
        QString description;
    } cases[] = {
        {caught(CancellationError()), true, "The operation was cancelled."},
        {caught(HiddenFailure()), false, "hidden"},
        {caught(std::runtime_error("disk gone")), false, "disk gone"},
        {caught(42), false, "Something unexpected went wrong."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaughtError::isCancellation(c.error), c.isCancellation) << c.description.toStdString();
        EXPECT_EQ(CaughtError::description(c.error), c.description);
    }
}
