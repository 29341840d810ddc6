// The Languages button: its menu's arrow keeps clear of its whole title.

#include "Settings/LanguageMenu.h"
#include "Support/Screenshots.h"

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

namespace pm::test {
namespace {

// The smallest rectangle holding every pixel in which the two pictures differ.
QRect differences(const QImage& a, const QImage& b)
{
    QRect found;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

std::string describe(const QRect& rect)
{
    return QString("%1,%2 %3×%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

TEST(LanguageMenu, TheMenusArrowLeavesTheWholeTitleVisible)
{
    for (const QString stored : {"", "fr-FR", "en-US, fr-FR"}) {
        SCOPED_TRACE(stored.toStdString());
        LanguageMenu button([&stored] { return stored; }, [](const QString&) {});
        button.resize(button.sizeHint());
        const QString title = button.text();
        saveScreenshot(button, "languages-button-" + QString::number(title.size()));
        // The title is what the button draws beyond its arrow; the arrow what it draws beyond a
        // button without menu.
        const QImage whole = button.grab().toImage();
        button.setText({});
        const QImage arrowOnly = button.grab().toImage();
        QMenu* menu = button.menu();
        button.setMenu(nullptr);
        const QImage bare = button.grab().toImage();
        button.setMenu(menu);

        const QRect text = differences(whole, arrowOnly);
        const QRect arrow = differences(arrowOnly, bare);
        ASSERT_FALSE(arrow.isEmpty()) << "the button shows that it opens a menu";
        // Beside the title, as far from it as the title is from the button's other edge: at
        // another font the style's arrow, tucked under the title's end, covers its last letter.
        EXPECT_GE(arrow.left() - text.right(), text.left()) << "title " << describe(text) << ", arrow " << describe(arrow);
        EXPECT_GE(text.width() + 1, QFontMetrics(button.font()).tightBoundingRect(title).width())
            << "the title isn't cut at the button's edge";
    }
}

} // namespace
} // namespace pm::test
