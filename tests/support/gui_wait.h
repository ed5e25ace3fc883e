#pragma once
// Waiting for the event loop to bring a widget or a thread to a state, as GoogleTest
// assertions. QTest's own QTRY_* macros report a failure to QTest's log and return from the
// test body, which GoogleTest then counts as passed; these fail the test instead.
//   WAIT_UNTIL(condition)            up to 5 seconds, events processed meanwhile
//   WAIT_UNTIL_FOR(condition, ms)
//   WAIT_EQ(actual, expected)        waits for equality, then compares (the message shows both)
//   WAIT_EQ_FOR(actual, expected, ms)
#include "tests/support/qt_printers.h"

#include <QTest>
#include <gtest/gtest.h>

#define WAIT_UNTIL_FOR(condition, ms) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, ms)) << "still false: " #condition

#define WAIT_UNTIL(condition) WAIT_UNTIL_FOR(condition, 5000)

#define WAIT_EQ_FOR(actual, expected, ms)                                  \
    do {                                                                   \
        (void)QTest::qWaitFor([&] { return bool((actual) == (expected)); }, ms); \
        ASSERT_EQ(actual, expected);                                       \
    } while (false)

#define WAIT_EQ(actual, expected) WAIT_EQ_FOR(actual, expected, 5000)
