/*
 * Drives the fake display and its clock together: waitEvent moves the time forward, and pollEvent
 * hands out what has come due by then. Both tests script their input first, with postAt or
 * pressKey, and then read it back in order.
 */
#include "platform/Keys.h"
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace {

using platform::Event;
using platform::EventType;

TEST(HeadlessDisplay, WaitingMovesTheClockToTheNextEventOrTheTimeout) {
    const auto fake = platform::HeadlessPlatform::install(0xFFFFFFF0u);
    // Times on both sides of the counter's wrap.
    fake.display.postAt(0x00000014u, Event::keyDown('B'));
    // Counted from the start at 0xFFFFFFF0, 'A' is due after 10 ms and 'B' after 36, though 'B'
    // was posted first and has the smaller number. Comparing raw times would deliver 'B' at once.
    fake.display.postAt(0xFFFFFFFAu, Event::keyDown('A'));

    Event event;
    EXPECT_FALSE(fake.display.pollEvent(event));
    fake.display.waitEvent(5);
    EXPECT_EQ(fake.clock.milliseconds(), 0xFFFFFFF5u);
    EXPECT_FALSE(fake.display.pollEvent(event));

    fake.display.waitEvent(100);
    EXPECT_EQ(fake.clock.milliseconds(), 0xFFFFFFFAu);
    ASSERT_TRUE(fake.display.pollEvent(event));
    EXPECT_EQ(event.key, 'A');

    fake.display.waitEvent(100);
    EXPECT_EQ(fake.clock.milliseconds(), 0x14u);
    ASSERT_TRUE(fake.display.pollEvent(event));
    EXPECT_EQ(event.key, 'B');

    // With the queue empty nothing cuts the wait short, so all 30 ms pass.
    fake.display.waitEvent(30);
    EXPECT_EQ(fake.clock.milliseconds(), 0x14u + 30);
}

TEST(HeadlessDisplay, PressingAKeyTypesTheControlCharactersTheRealBackendTypes) {
    struct Case {
        int key;
        int character; // -1: none
    };
    namespace vk = platform::vk;
    const Case cases[] = {{vk::Back, 8},    {vk::Tab, 9}, {vk::Return, 13},
                          {vk::Escape, 27}, {'A', -1},    {vk::Delete, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto fake = platform::HeadlessPlatform::install();
        fake.display.pressKey(c.key);
        Event event;
        ASSERT_TRUE(fake.display.pollEvent(event));
        EXPECT_EQ(event.type, EventType::KeyDown);
        EXPECT_EQ(event.key, c.key);
        // The character comes between the key's down and up events.
        if (c.character >= 0) {
            ASSERT_TRUE(fake.display.pollEvent(event));
            EXPECT_EQ(event.type, EventType::Character);
            EXPECT_EQ(event.character, c.character);
        }
        ASSERT_TRUE(fake.display.pollEvent(event));
        EXPECT_EQ(event.type, EventType::KeyUp);
        EXPECT_FALSE(fake.display.pollEvent(event));
    }
}

} // namespace
