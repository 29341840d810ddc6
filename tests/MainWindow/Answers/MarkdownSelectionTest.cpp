#include "MainWindow/Answers/MarkdownCopy.h"
#include "MainWindow/Answers/MarkdownView.h"

#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;

namespace {

const QString kDocumentStart = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n");
const QString kDocumentEnd = QStringLiteral("</body></html>\n");

const QString kAnswer = QStringLiteral("## Summary\nA short *call*.\n\n- Point one\n  - Nested point\n- [ ] Open task\n"
                                       "- [x] Done already\n3. Third\n> A quote\n```\nline one\nline two\n```\n---\n");

} // namespace

// Ctrl+C puts the selection on the desktop's clipboard as its text and as HTML: the whole answer
// as Copy as Formatted Text builds it, and a part cut where the selection cuts its blocks,
// inline marks, lists and code lines kept.
TEST(MarkdownSelection, CopiesTheSelectionAsTextAndAsHTML)
{
    const struct {
        const char* name;
        QString from;  // the selection starts at the first occurrence, and ends before `to`
        QString to;
        QString html;
    } cases[] = {
        {"everything", {}, {}, MarkdownCopy::html(kAnswer)},
        {"from a paragraph into a nested item", QStringLiteral("short"), QStringLiteral("ed point"),
         kDocumentStart + "<p>short <em>call</em>.</p>\n<ul><li>Point one<ul><li>Nest</li></ul></li></ul>\n" + kDocumentEnd},
        {"tasks and a numbered item", QStringLiteral("Open"), QStringLiteral("ird"),
         kDocumentStart + "<ul><li>☐ Open task</li><li>☑ Done already</li></ul><ol start=\"3\"><li>Th</li></ol>\n"
             + kDocumentEnd},
        {"across a line of code", QStringLiteral("one\nline two"), QStringLiteral("two"),
         kDocumentStart + "<pre><code>one\nline </code></pre>\n" + kDocumentEnd},
    };
    MarkdownView view(nullptr, [](const QUrl&) {});
    view.setAnswer(kAnswer);
    ASSERT_TRUE(test::spinUntil([&] { return view.isComplete(); }));
    const QString shown = view.text();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const qsizetype from = test.from.isEmpty() ? 0 : shown.indexOf(test.from);
        const qsizetype to = test.to.isEmpty() ? shown.size() : shown.indexOf(test.to, from);
        ASSERT_TRUE(from >= 0 && to > from);
        view.select(from, to);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        EXPECT_TRUE(copied->hasFormat(QStringLiteral("text/html"))) << "no formatted form on the clipboard";
        EXPECT_EQ(QString::fromUtf8(copied->data(QStringLiteral("text/html"))), test.html);
        EXPECT_EQ(copied->text(), shown.mid(from, to - from)) << "the plain text is the selected text as shown";
    }
}
