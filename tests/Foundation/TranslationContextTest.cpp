/*
 * Checks that a translation context finds its text through the translator installed in the
 * application, and that the same text asked for in another context comes back unchanged.
 */
#include "Foundation/TranslationContext.h"

#include "Support/MarkingTranslator.h"
#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(TranslationContext, TranslatesEachTextInItsOwnContextOnly)
{
    test::MarkingTranslator translator("AppModel");
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Runs before the translator is destroyed, even when an assertion ends the test early.
    const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    // "AppModelX" starts with the installed context's whole name, so matching by prefix would fail
    // the last row.
    const struct {
        const char* context;
        const char* text;
        QString expected;
    } cases[] = {
        {"AppModel", "Recording %1 started", QStringLiteral("\u2039Recording %1 started\u203A")},
        {"AppModel", "Zoë’s call", QStringLiteral("\u2039Zoë’s call\u203A")},
        {"ActivityEntry", "Recording %1 started", QStringLiteral("Recording %1 started")},
        {"AppModelX", "Zoë’s call", QStringLiteral("Zoë’s call")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslationContext(c.context)(c.text), c.expected) << c.context << " " << c.text;
}

} // namespace
} // namespace pm
