// Test fixture for the performance editor: the program on the headless backend, a fresh current performance, the wire and the boxes.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "librarian_reset.h"
#include "shell_fixture.h"
#include "tx81zbkp.h"
#include "tx81zcmt.h"
#include "tx81zpe1.h"

// The 110 bytes of a performance record.
inline std::string PerfBytes(const PCED& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

class PerfTest : public ShellTest {
protected:
    static constexpr int CMD_PERF_EDIT = 131;

    void SetUp() override
    {
        ShellTest::SetUp();
        p = PCED{};
        performance::fsm_name_status = 0;
        ResetPerfLibrarian();
    }

    static void openPerfEditor() { then([] { UserMenu(active(), CMD_PERF_EDIT); }); }

    static std::vector<std::string> boxTexts()
    {
        std::vector<std::string> texts;
        for (const RecordedBox& box : TheHeadlessBackend().boxes())
            texts.push_back(box.text);
        return texts;
    }

    // What a control of the innermost dialog shows.
    static std::string shown(int id)
    {
        char text[64] = "";
        GetDlgItemText(active(), id, text, sizeof text);
        return text;
    }

    void writeDump(const PCED& record) const { home.write("PCED.DMP", bytes(record)); }
    std::string dumpFile() const { return home.read("PCED.DMP"); }
    static std::string bytes(const PCED& record) { return PerfBytes(record); }
};

// A parameter change of the performance as the wire shows it.
inline std::string PerfChange(int parameter, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "F0 43 10 10 %02X %02X F7", parameter, value);
    return text;
}

// The default performance "INIT-INIT!" of a new bank.
inline PCED DefaultPerformance()
{
    PMEM bank{};
    init_perf(&bank);
    PCED record{};
    Pmem2Pced(0, &record, &bank);
    return record;
}
