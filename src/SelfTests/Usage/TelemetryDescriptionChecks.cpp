/*
 * Runs a table of errors through the suite's describer and compares each resulting short name with
 * the expected text. Holding the errors as exception pointers lets unrelated types share one list:
 * coded errors, errors with cases and a plain struct. The row whose payload names a file gets a
 * second check, that none of that text reaches the name.
 */
#include "SelfTests/Usage/TelemetryDescriptionChecks.h"

#include "Foundation/URLError.h"
#include "Models/ParleyminderGateway.h"
#include "Network/NotHTTPResponse.h"
#include "Platform/FileError.h"
#include "SelfTests/Usage/TelemetrySelfTestError.h"
#include "Transcription/TranscriptionError.h"

#include <cerrno>
#include <system_error>

namespace pm {

namespace {

// The platform's error objects with a domain: a category named as the domain.
class TestCategory : public std::error_category {
public:
    // Becomes the part before the dot in the expected "Test.7"; the 7 is the code given to
    // std::system_error, and message() has no place in the result.
    const char* name() const noexcept override { return "Test"; }
    std::string message(int) const override { return "test"; }
};

// An error code refers to its category by address, so the category has to outlive the errors made
// from it; the function's static gives one lasting object.
const TestCategory& testCategory()
{
    static const TestCategory category;
    return category;
}

} // namespace

void TelemetryDescriptionChecks::checkDescriptions()
{
    SelfTest::SuiteRun::title(QStringLiteral("Failures by their type"));
    struct Row {
        std::exception_ptr error;
        QString expected;
        QString label;
        // Whether the name found is passed to check() as its detail; otherwise an empty string
        // goes there.
        bool showsText;
    };
    // Kept in a variable because the loop finds its row by comparing exception pointers, which are
    // equal when they refer to the same exception object. Another one made from the same values
    // would not match, and the check on the payload would be skipped.
    const std::exception_ptr payload =
        std::make_exception_ptr(ParleyminderGateway::Failure::status(502, QStringLiteral("Bad gateway while reading secret.m4a")));
    const QList<Row> rows{
        {std::make_exception_ptr(URLError(URLError::notConnectedToInternet)), QStringLiteral("URLError.-1009"),
         QStringLiteral("a URLError by its code"), false},
        {std::make_exception_ptr(FileError(FileError::Operation::read, QStringLiteral("/x/secret.m4a"), ENOENT)),
         QStringLiteral("FileError.2"), QStringLiteral("a FileError by its code"), false},
        {std::make_exception_ptr(std::system_error(7, testCategory())), QStringLiteral("Test.7"),
         QStringLiteral("an error of a category by its name and code"), false},
        {std::make_exception_ptr(ParleyminderGateway::Failure::signedOut()),
         QStringLiteral("ParleyminderGateway.Failure.signedOut"),
         QStringLiteral("a nested enum's case, with its types but not the module"), true},
        {payload, QStringLiteral("ParleyminderGateway.Failure.status"), QStringLiteral("a case with a payload by its label"),
         true},
        {std::make_exception_ptr(TelemetrySelfTestError::boom()), QStringLiteral("TelemetrySelfTestError.boom"),
         QStringLiteral("a top-level enum's case"), true},
        {std::make_exception_ptr(TelemetrySelfTestError::status(1, QStringLiteral("x"))),
         QStringLiteral("TelemetrySelfTestError.status"), QStringLiteral("its case with a payload"), false},
        {std::make_exception_ptr(TranscriptionError::audio(QStringLiteral("it has no audio"))),
         QStringLiteral("TranscriptionError.audio"), QStringLiteral("a transcription failure"), true},
        {std::make_exception_ptr(NotHTTPResponse()), QStringLiteral("NotHTTPResponse"), QStringLiteral("a struct by its name"),
         true},
    };
    for (const Row& row : rows) {
        const QString described = describer()(row.error);
        check(described == row.expected, row.label, row.showsText ? described : QString());
        if (row.error == payload) {
            check(!describer()(payload).contains(QLatin1String("secret")),
                  QStringLiteral("the payload, which may name a file, is left out"));
        }
    }
}

} // namespace pm
