// Tests of performance page 2: what it shows, what each choice sends, and every way of closing it storing the choices.
#include <gtest/gtest.h>

#include <functional>

#include "perf_fixture.h"
#include "tx81zpc2.h"

namespace {

int Id(int instrument, int first) { return first + 11 * instrument; }   // instrument 0..7

class PerfPage2Test : public PerfTest {
protected:
    static void openPage2()
    {
        openPerfEditor();
        then(forgetWire);
        then([] { UserClick(item(ID_PERF_PAGE)); });
    }
};

TEST_F(PerfPage2Test, TheDefaultPerformanceShowsTheFullRangeUnshiftedAndSendsNothing)
{
    writeDump(DefaultPerformance());
    openPage2();
    std::vector<std::string> rows;
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        for (int k = 0; k < 8; ++k)
            rows.push_back(shown(Id(k, ID_INSTR_LIMIT_LOW)) + "|" + shown(Id(k, ID_INSTR_LIMIT_HIGH)) + "|" +
                           shown(Id(k, ID_INSTR_NSHIFT)));
    });
    runProgram();
    EXPECT_EQ(rows, std::vector<std::string>(8, "C-2 min|G8 max|norm"));
    EXPECT_TRUE(sent.empty());
}

TEST_F(PerfPage2Test, EachChoiceSendsItsParameterAndIsKeptAsChosen)
{
    const struct {
        const char* label;
        int id;
        int line;
        int parameter;   // also the byte of the record
    } cases[] = {
        {"C3 norm as instrument 2's low limit", Id(1, ID_INSTR_LIMIT_LOW), 60, 16},
        {"+24 max as instrument 8's note shift", Id(7, ID_INSTR_NSHIFT), 48, 91},
        {"a high limit below the low one", Id(3, ID_INSTR_LIMIT_HIGH), 0, 41},
    };
    PCED record = DefaultPerformance();
    record.i[3].LimitL = 72;   // C4: the high limit then goes below it
    for (const auto& c : cases) {
        SetUp();
        writeDump(record);
        openPage2();
        then([&] { UserSelect(item(c.id), c.line, false); });
        std::vector<std::string> sent;
        then([&] { sent = wire(); });
        runProgram();
        EXPECT_EQ(sent, (std::vector<std::string>{PerfChange(c.parameter, c.line)})) << c.label;
        EXPECT_EQ(dumpFile().at(static_cast<std::size_t>(c.parameter)), c.line) << c.label << ": kept on closing";
    }
}

TEST_F(PerfPage2Test, EveryWayOfClosingStoresTheChoicesInTheRecord)
{
    const struct {
        const char* label;
        std::function<void()> close;
    } ways[] = {
        {"Page 1", [] { UserClick(item(ID_PERF_PAGE1)); }},
        {"the window's Close", [] { UserClose(active()); }},
        {"Escape", [] { UserKey(active(), VK_ESCAPE); }},
    };
    for (const auto& way : ways) {
        SetUp();
        writeDump(DefaultPerformance());
        openPage2();
        then([] { UserSelect(item(Id(4, ID_INSTR_LIMIT_LOW)), 36, false); });
        then(way.close);
        int stored = -1;
        bool backOnPage1 = false;
        then([&] {
            stored = p.i[4].LimitL;
            backOnPage1 = GetDlgItem(active(), ID_PERF_NAME) != 0;
        });
        runProgram();
        EXPECT_TRUE(backOnPage1) << way.label;
        EXPECT_EQ(stored, 36) << way.label;
    }
}

}  // namespace
