#include "Core/AppVersion.h"

#include "Core/AppInfo.h"

#include <gtest/gtest.h>

using namespace pm;

struct OrderCase {
    AppVersion older;
    AppVersion newer;
};

TEST(AppVersion, OrderByVersionThenBuild)
{
    const OrderCase cases[] = {
        {{"0.9.2", "90"}, {"0.10.0", "1"}},
        {{"0.2.0", "118"}, {"0.2.0", "120"}},
        {{"2.0b4", ""}, {"2.0b5", ""}},
        {{"1.0", "99999999999999999999"}, {"1.0", "1"}},  // an overflowing number counts 0
    };
    for (const OrderCase& c : cases) {
        EXPECT_LT(c.older, c.newer) << c.older.description().toStdString();
        EXPECT_FALSE(c.newer < c.older);
        EXPECT_NE(c.older, c.newer);
    }
    const AppVersion same{"0.2.0", "7"};
    EXPECT_FALSE(same < same);
    EXPECT_EQ((AppVersion{"1.0", "1"}), (AppVersion{"1.0.0", "1"}));
    EXPECT_EQ((AppVersion{"1.0", ""}), (AppVersion{"1.0", "0"}));
    EXPECT_EQ(AppVersion::compare("", "abc"), std::strong_ordering::equal);
    EXPECT_EQ(AppVersion::compare("14.3.1", "14.4"), std::strong_ordering::less);
}

TEST(AppVersion, DescriptionAndCurrent)
{
    EXPECT_EQ((AppVersion{"0.3.0", "412"}.description()), "0.3.0 (412)");
    EXPECT_EQ((AppVersion{"0.3.0", ""}.description()), "0.3.0");
    EXPECT_EQ(AppVersion::current().version, QString(AppInfo::kVersion[0] ? AppInfo::kVersion : "0"));
    EXPECT_FALSE(AppVersion::current().build.isEmpty());
}
