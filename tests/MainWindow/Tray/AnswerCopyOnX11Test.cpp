// An answer copied in each form, as other programs on an X display read it with xclip.

#include "MainWindow/Answers/MarkdownCopy.h"

#include "Support/ClipboardOnX11.h"
#include "Support/QtPrinters.h"
#include "UI/Pasteboard.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

const QByteArray kAnswer = "## Summary\nA short *call* with `code`.\n\n- Point one\n  - Nested\n> Quoted\n";
const QStringList kOurTypes = {Pasteboard::kRTF, Pasteboard::kHTML, Pasteboard::kPlainText};

QByteArray clipboardText()
{
    const std::optional<test::ClipboardRead> read = test::readWithXclip(Pasteboard::kPlainText);
    return read && read->exitCode == 0 ? read->output : QByteArray();
}

TEST(AnswerCopyOnX11, EachFormOffersItsTypesToOtherPrograms)
{
    if (const char* reason = test::clipboardSkipReason())
        GTEST_SKIP() << reason << " " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    const struct {
        MarkdownCopy::Form form;
        QStringList types;
    } cases[] = {
        {MarkdownCopy::Form::standard, kOurTypes},
        {MarkdownCopy::Form::markdown, {Pasteboard::kPlainText}},
        {MarkdownCopy::Form::formattedText, kOurTypes},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(int(test.form));
        MarkdownCopy::write(QString::fromUtf8(kAnswer), test.form, Pasteboard::general());
        EXPECT_EQ(test::advertised(kOurTypes), test.types);
        const QByteArray text = clipboardText();
        if (test.form == MarkdownCopy::Form::formattedText) {
            EXPECT_TRUE(text.startsWith("Summary\nA short call with code.\n")) << text.toStdString();
            for (const char* mark : {"#", "*", "`", "- ", ">"})
                EXPECT_FALSE(text.contains(mark)) << mark;
        } else {
            EXPECT_EQ(text, kAnswer);
        }
    }
}

} // namespace
} // namespace pm
