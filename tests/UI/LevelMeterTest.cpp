/*
 * Checks the level meter and the two rows that hold one each, from a linear audio level to what is
 * drawn and what a screen reader gets. LevelMeters::update takes the microphone's level first and
 * the system's second, and rows built on it pass the values to their meters. The bar's movement is
 * tested by setting the animation's time by hand, so no test here waits for a clock.
 */
#include "UI/LevelMeter.h"

#include "App/LevelMeters.h"
#include "Support/QtPrinters.h"
#include "UI/LevelRow.h"
#include "UI/LevelRows.h"
#include "UI/SystemColors.h"

#include <QAccessible>
#include <QLabel>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace pm;

// The track spans 60 decibels, so the fraction is 1 + 20 * log10(level) / 60: level 0.01 is -40 dB
// and gives 1/3. Level 0.5 is -6.02 dB and still green at 0.8997, while 0.51 is -5.85 dB and
// orange at 0.9025.
TEST(LevelMeter, FillsOnADecibelScaleAndTurnsOrangeAboveMinusSixDecibels)
{
    const struct {
        float level;
        double fraction;
        double shown;
        bool orange;
        const char* value;
    } cases[] = {
        {0.0f, -0.0, 0.0, false, "Silent"},
        {0.001f, 0.0, 0.0, false, "Silent"},
        {0.01f, 1.0 / 3, 1.0 / 3, false, "Receiving audio"},
        {0.1f, 2.0 / 3, 2.0 / 3, false, "Receiving audio"},
        {0.5f, 0.8997, 0.8997, false, "Receiving audio"},
        {0.51f, 0.9025, 0.9025, true, "Receiving audio"},
        {1.0f, 1.0, 1.0, true, "Receiving audio"},
        {2.0f, 1.1003, 1.0, true, "Receiving audio"},
    };
    for (const auto& test : cases) {
        // The fraction isn't clamped: level 2.0 gives 1.1003, while the bar checked further down
        // stops at 1.0.
        const double fraction = LevelMeter::fraction(test.level);
        // Zero has no finite decibel value, so just the sign is checked and the table's fraction
        // goes unused.
        if (test.level > 0.0f)
            EXPECT_NEAR(fraction, test.fraction, 0.0001) << test.level;
        else
            EXPECT_LT(fraction, 0.0) << "0 lies below the track's empty end";
        EXPECT_EQ(LevelMeter::color(fraction),
                  test.orange ? SystemColors::orange() : SystemColors::green())
            << test.level;
        EXPECT_EQ(LevelMeter::accessibilityValue(test.level), test.value) << test.level;

        LevelMeter meter;
        // Starting from a settled 0.3 makes the bar move for level 0 too; a new meter already
        // shows an empty track.
        meter.setLevel(0.3f);
        meter.animation()->setCurrentTime(LevelMeter::kAnimationMilliseconds);
        meter.setLevel(test.level);
        meter.animation()->setCurrentTime(LevelMeter::kAnimationMilliseconds);
        EXPECT_NEAR(meter.shownFraction(), test.shown, 0.0001) << test.level;
    }
}

TEST(LevelMeter, MovesLinearlyToANewLevelOverATenthOfASecond)
{
    LevelMeter meter;
    meter.setLevel(1.0f);
    EXPECT_EQ(meter.animation()->duration(), 100);
    meter.animation()->setCurrentTime(50);
    EXPECT_NEAR(meter.shownFraction(), 0.5, 0.0001);
    meter.animation()->setCurrentTime(100);
    EXPECT_NEAR(meter.shownFraction(), 1.0, 0.0001);
}

TEST(LevelMeter, IsReadAsOneElementWithItsLabelAndWhetherAudioArrives)
{
    LevelMeters levels;
    LevelRows rows(levels, std::nullopt, nullptr, nullptr);
    // The update comes after the rows are built, so the values read below must have followed it.
    levels.update(0.2f, 0.0f);
    QAccessibleInterface* microphone = QAccessible::queryAccessibleInterface(rows.microphone());
    ASSERT_NE(microphone, nullptr);
    EXPECT_EQ(microphone->text(QAccessible::Name), "Microphone");
    QAccessibleInterface* meter = QAccessible::queryAccessibleInterface(rows.system()->meter());
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->text(QAccessible::Name), "System audio");
    EXPECT_EQ(meter->text(QAccessible::Value), "Silent");
    QAccessibleInterface* microphoneMeter = QAccessible::queryAccessibleInterface(rows.microphone()->meter());
    EXPECT_EQ(microphoneMeter->text(QAccessible::Value), "Receiving audio");
}

TEST(LevelRows, NameTheMicrophoneAndLabelTheRowsByWhatTheyMeasure)
{
    // A device that is itself called "Microphone" gets the plain label, not the doubled
    // "Microphone: Microphone".
    const struct {
        std::optional<QString> name;
        const char* title;
        const char* label;
    } cases[] = {
        {std::nullopt, "Microphone", "Microphone"},
        {QStringLiteral("Microphone"), "Microphone", "Microphone"},
        {QStringLiteral("USB Mic"), "USB Mic", "Microphone: USB Mic"},
    };
    LevelMeters levels;
    for (const auto& test : cases) {
        LevelRows rows(levels, test.name, nullptr, nullptr);
        ASSERT_NE(rows.microphone()->titleLabel(), nullptr);
        EXPECT_EQ(rows.microphone()->titleLabel()->text(), test.title);
        EXPECT_EQ(rows.microphone()->accessibleName(), test.label);
        EXPECT_EQ(rows.system()->titleLabel()->text(), "System audio");
        EXPECT_EQ(rows.system()->accessibleName(), "System audio");
    }
}

TEST(LevelRows, FollowTheLevelMeters)
{
    LevelMeters levels;
    LevelRows rows(levels, std::nullopt, nullptr, nullptr);
    // Two different levels, so that a mix-up of the rows would show.
    levels.update(0.5f, 0.01f);
    EXPECT_EQ(rows.microphone()->meter()->level(), 0.5f);
    EXPECT_EQ(rows.system()->meter()->level(), 0.01f);
}
