/*
 * Builds a warning, a failure and a plain status label from one sentence and compares what is
 * drawn with what a screen reader is told. The level is given by symbol and color on screen and by
 * a leading word in the accessible name.
 */
#include "UI/StatusLabel.h"

#include "Support/QtPrinters.h"
#include "UI/SystemColors.h"

#include <QAccessible>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using namespace pm;

namespace {

struct LabelCase {
    // Makes a new label without a parent, which the caller has to delete.
    std::function<StatusLabel*(const QString&)> make;
    QString symbol;
    QColor color;
    QString announced;
};

// Every text the label draws.
QStringList shownTexts(const QWidget& label)
{
    // Labels with no text are passed over, so one that holds just a picture doesn't count.
    QStringList texts;
    for (const QLabel* child : label.findChildren<QLabel*>())
        if (!child->text().isEmpty())
            texts.append(child->text());
    return texts;
}

} // namespace

TEST(StatusLabel, ShowsTheSentenceAloneAndIsOneElementReadWithItsLevelFirst)
{
    const QString sentence = QStringLiteral("The microphone is muted.");
    const QString triangle = QStringLiteral("exclamationmark.triangle.fill");
    const LabelCase cases[] = {
        {[](const QString& text) { return StatusLabel::warning(text); }, triangle, SystemColors::orange(),
         "Warning: The microphone is muted."},
        {[](const QString& text) { return StatusLabel::failure(text); }, triangle, SystemColors::red(),
         "Error: The microphone is muted."},
        {[](const QString& text) {
             // With no level given, the announced name is the bare sentence.
             return new StatusLabel(text, QStringLiteral("checkmark.circle.fill"), SystemColors::green(), std::nullopt);
         },
         "checkmark.circle.fill", SystemColors::green(), "The microphone is muted."},
    };
    for (const LabelCase& c : cases) {
        const std::unique_ptr<StatusLabel> label(c.make(sentence));
        SCOPED_TRACE(c.announced.toStdString());
        EXPECT_EQ(label->systemImage(), c.symbol);
        EXPECT_EQ(label->color(), c.color);
        // The level's word must not be among the drawn texts.
        EXPECT_EQ(shownTexts(*label), QStringList{sentence});

        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(label.get());
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), QAccessible::StaticText);
        EXPECT_EQ(element->text(QAccessible::Name), c.announced);
        // The label has child widgets, yet reports none, so that a screen reader doesn't read the
        // sentence a second time.
        EXPECT_EQ(element->childCount(), 0);
        EXPECT_EQ(element->child(0), nullptr);
    }
}
