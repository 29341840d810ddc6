/*
 * Adds names to an in-memory store step by step and reads the list back after each step. Every
 * step builds on the names left by the one before, so their order can't be changed without
 * changing the expected lists.
 */
#include "SelfTests/Speakers/SpeakerNamingRecentNamesChecks.h"

#include "Foundation/DebugText.h"
#include "SelfTests/Frame/SelfTestOutput.h"

namespace pm {

void SpeakerNamingRecentNamesChecks::checkRecentNames()
{
    SelfTest::print(QStringLiteral("\nRecent names"));
    // A store of the section's own: the suite's names belong to its models.
    const RecentSpeakerNames names = RecentSpeakerNames::inMemory();
    // Loads the names when called, not here, so a failure message shows the list as it is at that
    // check.
    const auto stored = [&names] { return DebugText::list(names.load(), DebugText::quoted); };

    check(names.load().isEmpty(), QStringLiteral("none at first"));

    names.add({QStringLiteral("Alice"), QStringLiteral("Bob")});
    // "alice" replaces "Alice" and brings its own spelling. Within one call the given order is
    // kept, so Carol comes before alice, and Bob moves to the end.
    names.add({QStringLiteral("Carol"), QStringLiteral("alice")});
    check(names.load() == QStringList{QStringLiteral("Carol"), QStringLiteral("alice"), QStringLiteral("Bob")},
          QStringLiteral("most recent first, one entry per name whatever its case"), stored);

    names.add({QStringLiteral(" Dave:\n"), QStringLiteral("   ")});
    check(names.load()
              == QStringList{QStringLiteral("Dave"), QStringLiteral("Carol"), QStringLiteral("alice"),
                             QStringLiteral("Bob")},
          QStringLiteral("names are cleaned and empty ones dropped"), stored);

    // Added one call at a time, so each goes to the front. Of 25, the last 20 are Person 25 down
    // to Person 6; the four earlier names are pushed out as well.
    for (int i = 1; i <= 25; ++i)
        names.add({QStringLiteral("Person %1").arg(i)});
    const QStringList kept = names.load();
    check(kept.size() == 20 && kept.value(0) == QStringLiteral("Person 25")
              && kept.value(19) == QStringLiteral("Person 6"),
          QStringLiteral("only the last 20 are kept"), [&kept] {
              return QStringLiteral("%1: %2 … %3")
                  .arg(kept.size())
                  .arg(kept.value(0), kept.isEmpty() ? QString() : kept.last());
          });

    // Equal lists alone would hold for copies that don't share: a name added through the copy must
    // reach the first value too.
    const RecentSpeakerNames copy = names;
    copy.add({QStringLiteral("Erin")});
    check(copy.load() == names.load() && names.load().value(0) == QStringLiteral("Erin"),
          QStringLiteral("copies share the same names"));
}

} // namespace pm
