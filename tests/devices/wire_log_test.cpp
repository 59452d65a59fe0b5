// Tests of the wire log: recording, the listener, the hex form.
#include "wire_log.h"

#include <gtest/gtest.h>

namespace {

TEST(WireLog, HexIsUpperCaseBytesSeparatedByBlanks)
{
    EXPECT_EQ(WireLog::hex({0xF0, 0x43, 0x10, 0x12, 0x27, 0x1F, 0xF7}), "F0 43 10 12 27 1F F7");
    EXPECT_EQ(WireLog::hex({0x00, 0x0A, 0xA0}), "00 0A A0");
    EXPECT_EQ(WireLog::hex({}), "");
}

TEST(WireLog, RecordsInOrderAndTellsTheListener)
{
    WireLog log;
    std::vector<std::string> heard;
    log.setListener([&](const WireLog::Message& message) { heard.push_back(WireLog::hex(message)); });
    log.record({0xC0, 0x05});
    log.record({0xF0, 0xF7});
    ASSERT_EQ(log.messages().size(), 2u);
    EXPECT_EQ(log.messages()[1], (WireLog::Message{0xF0, 0xF7}));
    EXPECT_EQ(heard, (std::vector<std::string>{"C0 05", "F0 F7"}));

    log.clear();
    EXPECT_TRUE(log.messages().empty());
    log.record({0x90});
    EXPECT_EQ(heard.size(), 3u) << "the listener stays after clear";
    log.setListener({});
    log.record({0x80});
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
