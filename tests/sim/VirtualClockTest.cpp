/*
 * Tests the virtual clock that drives the link timers and scheduled events in simulated time. The
 * fixture installs a timer handler that records each firing's timer and the clock's time at that
 * moment, so each test compares the whole list of firings. Armed timers repeat until stopped;
 * re-arming restarts the interval from the current time; runFor advances by a set span and
 * runUntil stops when its predicate holds or its limit is reached. Timers and events due at the
 * same moment run in the order they were registered.
 */
#include "sim/VirtualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rvnp4 {
namespace {

using namespace std::chrono_literals;

// One recorded firing; the defaulted equality lets EXPECT_EQ compare whole vectors of them.
struct Fired {
    LinkTimer timer;
    VirtualTime at;
    friend bool operator==(const Fired&, const Fired&) = default;
};

class VirtualClockTest : public ::testing::Test {
protected:
    VirtualClockTest()
    {
        // The handler reads now() while it runs, so each record holds the moment the timer fell
        // due, not the end of the run.
        clock.setTimerHandler([this](LinkTimer t) { fired.push_back({t, clock.now()}); });
    }
    VirtualClock clock;
    std::vector<Fired> fired;
};

TEST_F(VirtualClockTest, ArmedTimerFiresPeriodicallyUntilStopped)
{
    clock.arm(LinkTimer::Receive, 3ms);
    clock.runFor(10ms);
    // A 3 ms interval over 10 ms fires at 3, 6 and 9 ms; the next firing at 12 ms lies beyond the
    // run, yet now() still ends exactly at 10 ms.
    EXPECT_EQ(fired, (std::vector<Fired>{{LinkTimer::Receive, 3ms}, {LinkTimer::Receive, 6ms}, {LinkTimer::Receive, 9ms}}));
    EXPECT_EQ(clock.now(), 10ms);

    clock.stop(LinkTimer::Receive);
    clock.runFor(10ms);
    EXPECT_EQ(fired.size(), 3U);
    EXPECT_FALSE(clock.isArmed(LinkTimer::Receive));
}

TEST_F(VirtualClockTest, RearmingRestartsTheFullIntervalFromNow)
{
    clock.arm(LinkTimer::Transmit, 1000ms);
    clock.runFor(900ms);
    // Re-arming at 900 ms drops the firing pending at 1000 ms; the next is due at 900 + 1000 =
    // 1900 ms, the end of the 1900 ms run, so exactly one firing.
    clock.arm(LinkTimer::Transmit, 1000ms);
    clock.runFor(1000ms);
    ASSERT_EQ(fired.size(), 1U);
    EXPECT_EQ(fired[0].at, 1900ms);
}

TEST_F(VirtualClockTest, HandlerThatRearmsTakesEffectForTheNextTick)
{
    // The engine re-arms its receive timer with 3 ms after a 10 ms first poll.
    clock.setTimerHandler([this](LinkTimer t) {
        fired.push_back({t, clock.now()});
        // Re-arming inside the handler sets the interval for the following firings: 10 ms first,
        // then 13 and 16 ms, with 19 ms past the 17 ms run.
        clock.arm(LinkTimer::Receive, 3ms);
    });
    clock.arm(LinkTimer::Receive, 10ms);
    clock.runFor(17ms);
    EXPECT_EQ(fired, (std::vector<Fired>{{LinkTimer::Receive, 10ms}, {LinkTimer::Receive, 13ms}, {LinkTimer::Receive, 16ms}}));
}

TEST_F(VirtualClockTest, EqualTimesRunInArmingAndSchedulingOrder)
{
    std::vector<std::string> order;
    clock.setTimerHandler([&](LinkTimer t) { order.push_back(t == LinkTimer::TimeOut ? "timeout" : "transmit"); });
    clock.arm(LinkTimer::TimeOut, 5ms);
    clock.schedule(5ms, [&] { order.push_back("event"); });
    clock.arm(LinkTimer::Transmit, 5ms);
    clock.runFor(5ms);
    // The three items due at 5 ms run in registration order, whether they are timers or events.
    EXPECT_EQ(order, (std::vector<std::string>{"timeout", "event", "transmit"}));
}

TEST_F(VirtualClockTest, RunUntilStopsWhenDoneOrAtTheLimit)
{
    clock.arm(LinkTimer::Transmit, 1000ms);
    // The predicate is checked as firings are delivered, so the run stops at 2000 ms, when the
    // second firing makes the count 2, well before its 10 s limit.
    EXPECT_TRUE(clock.runUntil([&] { return fired.size() == 2; }, 10s));
    EXPECT_EQ(clock.now(), 2000ms);

    // The limit counts from the current time: 2000 + 2500 = 4500 ms, with firings at 3000 and 4000
    // ms.
    EXPECT_FALSE(clock.runUntil([] { return false; }, 2500ms));
    EXPECT_EQ(clock.now(), 4500ms);
    EXPECT_EQ(fired.size(), 4U);

    // Nothing pending: time still runs to the limit.
    clock.stop(LinkTimer::Transmit);
    // With no timer armed, time still advances the whole second: 4500 + 1000 = 5500 ms.
    EXPECT_FALSE(clock.runUntil([] { return false; }, 1s));
    EXPECT_EQ(clock.now(), 5500ms);
}

TEST_F(VirtualClockTest, EventsScheduledInThePastRunAtNextDelivery)
{
    clock.runFor(10ms);
    bool ran = false;
    // The event time is absolute and already past (1 ms while now is 10 ms); deliverDueEvents runs
    // it without moving time.
    clock.schedule(1ms, [&] { ran = true; });
    clock.deliverDueEvents();
    EXPECT_TRUE(ran);
    EXPECT_EQ(clock.now(), 10ms);
}

TEST_F(VirtualClockTest, ZeroIntervalLoopIsCutOffInsteadOfHanging)
{
    // A zero interval would fire forever at time 0; runUntil returns false and time stays at 0
    // rather than reaching the limit.
    clock.arm(LinkTimer::Receive, 0ms);
    EXPECT_FALSE(clock.runUntil([] { return false; }, 1s));
    EXPECT_EQ(clock.now(), 0ms);
}

}  // namespace
}  // namespace rvnp4
