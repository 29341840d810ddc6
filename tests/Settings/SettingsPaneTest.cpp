#include "Settings/SettingsPane.h"

#include "Settings/PaneHeight.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// A tab whose content is one block of a chosen height.
struct Tab {
    QWidget* content = new QWidget;
    QWidget* block = new QWidget(content);

    explicit Tab(int height)
    {
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        block->setFixedHeight(height);
        layout->addWidget(block);
    }
};

} // namespace

TEST(SettingsPane, TheTallestPaneFollowsTheScreen)
{
    const struct {
        std::optional<int> available;
        int max;
    } cases[] = {{900, 760}, {500, 360}, {450, 360}, {std::nullopt, 660}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingsPane::maxHeight(c.available), c.max) << c.available.value_or(-1);
}

TEST(SettingsPane, IsAsHighAsItsContentUpToTheTallestAndScrollsBeyond)
{
    Tab tab(300);
    SettingsPane pane(tab.content, SettingsPane::maxHeight(900));
    EXPECT_EQ(pane.size(), QSize(640, 480)) << "before its content is measured";
    EXPECT_FALSE(pane.paneHeight().value());
    QSignalSpy heights(&pane.paneHeight(), &PaneHeight::valueChanged);
    pane.show();

    ASSERT_TRUE(spinUntil([&] { return pane.paneHeight().value() == 300; }));
    EXPECT_EQ(pane.size(), QSize(640, 300));
    EXPECT_EQ(pane.verticalScrollBar()->maximum(), 0);

    tab.block->setFixedHeight(1000);
    ASSERT_TRUE(spinUntil([&] { return pane.paneHeight().value() == 1000; }));
    EXPECT_EQ(pane.size(), QSize(640, 760));
    ASSERT_TRUE(spinUntil([&] { return pane.verticalScrollBar()->maximum() == 1000 - 760; }))
        << pane.verticalScrollBar()->maximum();
    EXPECT_EQ(heights.count(), 2) << "one publication per new height";
}

TEST(SettingsPane, WrappingTextTakesItsHeightAtThePanesWidth)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* text = new QLabel(QString("A long explanation that wraps. ").repeated(40), content);
    text->setWordWrap(true);
    layout->addWidget(text);
    SettingsPane pane(content, SettingsPane::maxHeight(900));
    pane.show();

    ASSERT_TRUE(spinUntil([&] { return pane.paneHeight().value().has_value(); }));
    EXPECT_GT(*pane.paneHeight().value(), text->fontMetrics().height() * 3) << "the text wraps over several lines";
    EXPECT_EQ(pane.height(), *pane.paneHeight().value());
    // The whole text shows, with nothing to scroll and no empty space below it.
    ASSERT_TRUE(spinUntil([&] { return content->size() == pane.size(); }))
        << content->width() << "x" << content->height();
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_EQ(pane.verticalScrollBar()->maximum(), 0);
    saveScreenshot(pane, QStringLiteral("settings-pane-wrapping"));
}
