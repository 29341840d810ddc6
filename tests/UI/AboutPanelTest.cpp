/*
 * Builds the panel with and without a build reference and inspects its child labels: the credits
 * line exists, small and in a secondary colour, only when there is a reference.
 */
#include "UI/AboutPanel.h"

#include "Core/AppInfo.h"
#include "Support/QtPrinters.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace pm {
namespace {

QStringList labels(const AboutPanel& panel)
{
    QStringList texts;
    for (const QLabel* label : panel.findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

TEST(AboutPanel, ShowsTheBuildsReferenceOnlyWhenThereIsOne)
{
    const AboutPanel built(QStringLiteral("abc1234"));
    const QLabel* credits = built.findChild<QLabel*>(QStringLiteral("credits"));
    // Fatal on failure, since the lines below dereference the label.
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->text(), "Built from abc1234");
    EXPECT_EQ(credits->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_LT(credits->font().pointSizeF(), built.font().pointSizeF()) << "small";
    EXPECT_NE(credits->foregroundRole(), QPalette::WindowText) << "secondary";
    EXPECT_TRUE(labels(built).contains(QString::fromUtf8(AppInfo::kName)));

    // The braces matter: with parentheses this would declare a function.
    const AboutPanel local{QString()};
    EXPECT_EQ(local.findChild<QLabel*>(QStringLiteral("credits")), nullptr);
    // Looks through every label, in case the line appears under another object name.
    for (const QString& text : labels(local))
        EXPECT_FALSE(text.contains("Built from")) << text.toStdString();
    EXPECT_EQ(AboutPanel::credits({}), std::nullopt);
}

} // namespace
} // namespace pm
