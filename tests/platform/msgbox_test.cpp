// Tests of message boxes on the headless backend: what is recorded and which button answers.
#include <gtest/gtest.h>

#include "headless_backend.h"
#include "msgbox.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheHeadlessBackend().clearBoxes();
        TheHeadlessBackend().clearAnswers();
    }
};

TEST_F(MessageBoxTest, RecordsCaptionTextAndStyle)
{
    EXPECT_EQ(MessageBox(0, "SndPatch VCED", "Error Situation", MB_OK | MB_ICONSTOP), IDOK);
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
    const RecordedBox& box = TheHeadlessBackend().boxes()[0];
    EXPECT_EQ(box.caption, "Error Situation");
    EXPECT_EQ(box.text, "SndPatch VCED");
    EXPECT_EQ(box.style, MB_OK | MB_ICONSTOP);
}

TEST_F(MessageBoxTest, QueuedAnswersAreGivenInOrderWhenTheBoxOffersThem)
{
    struct Case {
        UINT style;
        int queued;
        int expected;
    };
    const Case cases[] = {
        {MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {MB_YESNO, IDNO, IDNO},
        {MB_YESNOCANCEL, IDCANCEL, IDCANCEL},
        {MB_OK, IDCANCEL, IDOK},      // not offered: the first button
        {MB_YESNO, IDOK, IDYES},
        {MB_YESNO, 0, IDYES},         // nothing queued
        {MB_RETRYCANCEL, 0, IDRETRY},
    };
    for (const Case& c : cases) {
        if (c.queued)
            TheHeadlessBackend().queueAnswer(c.queued);
        EXPECT_EQ(MessageBox(0, "text", "caption", c.style), c.expected) << "style " << c.style;
    }
}

TEST_F(MessageBoxTest, ListenerSeesEveryBox)
{
    std::vector<std::string> seen;
    TheHeadlessBackend().setBoxListener([&](const RecordedBox& box) { seen.push_back(box.caption + " | " + box.text); });
    MessageBox(0, "one", "A", MB_OK);
    MessageBox(0, nullptr, nullptr, MB_OK);
    TheHeadlessBackend().setBoxListener(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"A | one", "Error | "}));
}

} // namespace
