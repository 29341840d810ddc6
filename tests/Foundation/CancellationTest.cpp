/*
 * Checks the rules of cooperative cancellation: which stop token counts as current, how a check
 * turns a requested stop into a CancellationError, and how child sources are linked to a parent. A
 * Scope makes a token current for its own thread until it is destroyed, and the previous one then
 * returns. A ChildSource passes stops downwards only, for as long as it lives.
 */
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"

#include <gtest/gtest.h>
#include <thread>

using namespace pm;

TEST(Cancellation, WithoutAScopeTheCurrentTokenNeverStops)
{
    // With no scope open the current token has no stop state behind it, so it can never report a
    // stop.
    EXPECT_FALSE(Cancellation::current().stop_possible());
    EXPECT_FALSE(Cancellation::isCancelled());
    EXPECT_NO_THROW(Cancellation::check());
}

TEST(Cancellation, ScopesNestAndRestoreThePreviousToken)
{
    std::stop_source outer;
    std::stop_source inner;
    {
        Cancellation::Scope outerScope(outer.get_token());
        {
            Cancellation::Scope innerScope(inner.get_token());
            // Only the inner source is stopped, so the checks that follow the inner block show
            // whether its stop leaked into the outer scope.
            inner.request_stop();
            EXPECT_TRUE(Cancellation::isCancelled());
            EXPECT_THROW(Cancellation::check(), CancellationError);
        }
        EXPECT_FALSE(Cancellation::isCancelled()) << "the outer token is current again";
        EXPECT_EQ(Cancellation::current(), outer.get_token());
        outer.request_stop();
        EXPECT_THROW(Cancellation::check(), CancellationError);
    }
    EXPECT_FALSE(Cancellation::current().stop_possible());
}

TEST(Cancellation, TheCurrentTokenBelongsToItsThread)
{
    std::stop_source source;
    source.request_stop();
    Cancellation::Scope scope(source.get_token());
    // Starts as true, so only a real answer from the other thread can turn it false.
    bool otherThreadCancelled = true;
    std::thread([&] { otherThreadCancelled = Cancellation::isCancelled(); }).join();
    EXPECT_FALSE(otherThreadCancelled);
    EXPECT_TRUE(Cancellation::isCancelled());
}

TEST(Cancellation, ExplicitTokensAreCheckedAsGiven)
{
    std::stop_source source;
    EXPECT_NO_THROW(Cancellation::check(source.get_token()));
    source.request_stop();
    EXPECT_THROW(Cancellation::check(source.get_token()), CancellationError);
    // Caught as the base class to read both forms of the message. If nothing were thrown these
    // checks would be skipped, which is why the throw is tested separately above.
    try {
        Cancellation::check(source.get_token());
    } catch (const AppError& error) {
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("The operation was cancelled."));
        EXPECT_STREQ(error.what(), "The operation was cancelled.");
    }
}

TEST(Cancellation, AChildFollowsItsParentButNotTheOtherWayRound)
{
    std::stop_source parent;
    Cancellation::ChildSource first(parent.get_token());
    Cancellation::ChildSource second(parent.get_token());
    first.requestStop();
    EXPECT_TRUE(first.token().stop_requested());
    EXPECT_FALSE(parent.stop_requested());
    EXPECT_FALSE(second.token().stop_requested());
    parent.request_stop();
    EXPECT_TRUE(second.token().stop_requested());

    // The parent's request is already past when this child is made, so the child has to look at
    // the parent's state and not just wait for a new stop.
    Cancellation::ChildSource late(parent.get_token());
    EXPECT_TRUE(late.token().stop_requested()) << "a child of a stopped parent starts stopped";
}

TEST(Cancellation, AChildDefaultsToTheCurrentTaskAndUnlinksWhenGone)
{
    std::stop_source task;
    std::unique_ptr<Cancellation::ChildSource> kept;
    std::unique_ptr<Cancellation::ChildSource> dropped;
    {
        Cancellation::Scope scope(task.get_token());
        // Made without a token, these take the one current at this moment. The scope has ended by
        // the time the task is stopped, so the link must not depend on it.
        kept = std::make_unique<Cancellation::ChildSource>();
        dropped = std::make_unique<Cancellation::ChildSource>();
    }
    // Taken before the child is destroyed. A stop token shares ownership of its state, so it can
    // still be asked afterwards.
    const std::stop_token droppedToken = dropped->token();
    dropped.reset();
    task.request_stop();
    EXPECT_TRUE(kept->token().stop_requested());
    EXPECT_FALSE(droppedToken.stop_requested()) << "a child that is gone is no longer linked";
}
