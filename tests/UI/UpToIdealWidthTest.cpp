#include "UI/UpToIdealWidth.h"

#include "Support/QtPrinters.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// A wrapping label in the container: narrower than its ideal width, it grows taller.
struct Contained {
    QWidget host;
    UpToIdealWidth* layout = new UpToIdealWidth(&host);
    QLabel* label = new QLabel(QStringLiteral("Transcribe with the model chosen for this recording alone, please"));

    Contained()
    {
        label->setWordWrap(true);
        layout->addWidget(label);
    }
};

} // namespace

TEST(UpToIdealWidth, TakesTheIdealWidthOrTheChildsSizeAtASmallerOffer)
{
    Contained made;
    const QSize ideal = made.label->sizeHint();
    ASSERT_GT(ideal.width(), 60);
    EXPECT_EQ(made.layout->size(std::nullopt), ideal);
    EXPECT_EQ(made.layout->size(ideal.width() + 200), ideal);
    EXPECT_EQ(made.layout->size(ideal.width()), ideal);
    const int narrow = ideal.width() / 2;
    const QSize atNarrow = made.layout->size(narrow);
    EXPECT_EQ(atNarrow, QSize(narrow, made.label->heightForWidth(narrow)));
    EXPECT_GT(atNarrow.height(), ideal.height());
    EXPECT_EQ(made.layout->sizeHint(), ideal);
    EXPECT_EQ(made.layout->heightForWidth(narrow), atNarrow.height());
}

TEST(UpToIdealWidth, PlacesItsChildAtTheTopLeadingCornerNoWiderThanIdeal)
{
    Contained made;
    const QSize ideal = made.label->sizeHint();
    made.layout->setGeometry(QRect(10, 20, ideal.width() + 300, 200));
    EXPECT_EQ(made.label->geometry(), QRect(10, 20, ideal.width(), 200));
    made.layout->setGeometry(QRect(0, 0, ideal.width() / 2, 200));
    EXPECT_EQ(made.label->geometry().width(), ideal.width() / 2);

    UpToIdealWidth empty;
    EXPECT_EQ(empty.size(100), QSize(0, 0));
}
