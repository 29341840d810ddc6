/*
 * Checks the list of recently used speaker names, both kept in memory and kept in the user
 * defaults: its order, cleaning, duplicates and limit, and what it loads when the stored value has
 * another form.
 */
#include "SpeakerNaming/RecentSpeakerNames.h"

#include "Core/SettingsKeys.h"
#include "Platform/UserDefaults.h"
#include "Support/QtPrinters.h"

#include <QJsonArray>
#include <QUuid>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// A defaults suite of its own for each check.
std::shared_ptr<UserDefaults> freshSuite()
{
    // The random part of the name keeps a suite from finding names that another check or an
    // earlier run stored.
    return UserDefaults::suite(QStringLiteral("recent-names-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace

TEST(RecentSpeakerNames, NewestFirstOnePerNameWhateverItsCaseCleanedAndAtMostTwenty)
{
    const std::shared_ptr<UserDefaults> suite = freshSuite();
    for (const RecentSpeakerNames& store : {RecentSpeakerNames::inMemory(), RecentSpeakerNames(*suite)}) {
        EXPECT_TRUE(store.load().isEmpty());
        store.add({"Alice", "Bob"});
        // A known name in another case moves to the front with its new spelling, and the names of
        // one call keep their order: Carol, alice, then the older Bob.
        store.add({"Carol", "alice"});
        EXPECT_EQ(store.load(), (QStringList{"Carol", "alice", "Bob"}));
        store.add({" Dave:\n", "   ", "\t\n"});
        EXPECT_EQ(store.load(), (QStringList{"Dave", "Carol", "alice", "Bob"}));
        // Case is ignored for accented letters too, and within one call the first spelling stays.
        store.add({"ÉLODIE", "élodie"});
        EXPECT_EQ(store.load().first(2), (QStringList{"ÉLODIE", "Dave"}));
        // With the four names from before, 29 are added in all. The newest 20 remain, Person 25
        // down to Person 6.
        for (int i = 1; i <= 25; ++i)
            store.add({QStringLiteral("Person %1").arg(i)});
        const QStringList names = store.load();
        ASSERT_EQ(names.size(), 20);
        EXPECT_EQ(names.first(), "Person 25");
        EXPECT_EQ(names.last(), "Person 6");
    }
}

TEST(RecentSpeakerNames, CopiesShareOneListAndTheDefaultsKeepAStringArray)
{
    const RecentSpeakerNames first = RecentSpeakerNames::inMemory();
    const RecentSpeakerNames copy = first;
    first.add({"Ana"});
    EXPECT_EQ(copy.load(), QStringList{"Ana"});
    copy.add({"Ben"});
    EXPECT_EQ(first.load(), (QStringList{"Ben", "Ana"}));

    const std::shared_ptr<UserDefaults> suite = freshSuite();
    const RecentSpeakerNames stored(*suite);
    stored.add({"Ana"});
    EXPECT_EQ(suite->array(SettingsKeys::recentSpeakerNames), QJsonArray{"Ana"});
    // One value isn't an array and the other holds a number beside a name. That one wrong element
    // empties the whole list; the valid name isn't picked out.
    for (const QJsonValue& other : {QJsonValue("Ana"), QJsonValue(QJsonArray{"Ana", 3})}) {
        if (other.isArray())
            suite->setArray(SettingsKeys::recentSpeakerNames, other.toArray());
        else
            suite->setString(SettingsKeys::recentSpeakerNames, other.toString());
        EXPECT_TRUE(stored.load().isEmpty()) << "another kind of value loads empty";
    }
}
