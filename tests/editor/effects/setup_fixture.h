// Test fixture for the effect editor, chord staff, system setup and MT-260 panel: the program, headless.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "record_bytes.h"
#include "librarian_reset.h"
#include "shell_fixture.h"
#include "tx81zbke.h"
#include "tx81zcmt.h"
#include "tx81zeff.h"
#include "tx81zsys.h"
#include "wire_log.h"

class SetupTest : public ShellTest {
protected:
    static constexpr int CMD_MT260 = 111, CMD_VOICE_EDIT = 130, CMD_EFFECT_EDIT = 134, CMD_SYNTH_SETUP = 139;

    void SetUp() override
    {
        ShellTest::SetUp();
        ef = EFFBD{};
        sy = SYSBD{};
        ResetEffectLibrarian();
    }

    void TearDown() override
    {
        ResetEffectLibrarian();
        ShellTest::TearDown();
    }

    static std::string text(int id)
    {
        char shown[256] = "";
        GetDlgItemText(active(), id, shown, sizeof shown);
        return shown;
    }
    static std::string caption()
    {
        char shown[160] = "";
        GetWindowText(active(), shown, sizeof shown);
        return shown;
    }
    static int selection(int id) { return static_cast<int>(SendMessage(item(id), CB_GETCURSEL, 0, 0)); }
    static int lineCount(int id) { return static_cast<int>(SendMessage(item(id), CB_GETCOUNT, 0, 0)); }

    // The record bytes as a file of the scratch home holds them.
    template <typename Record>
    void writeDump(const char* name, const Record& record)
    {
        home.write(name, std::string(reinterpret_cast<const char*>(&record), sizeof record));
    }
    template <typename Record>
    Record readDump(const char* name)
    {
        Record record{};
        const std::string bytes = home.read(name);
        EXPECT_EQ(bytes.size(), sizeof record) << name;
        std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
        return record;
    }

    // The named bulk dump of a record on device 0, framed here on its own:
    // F0 43 00 7E, count, name, data, checksum, F7.
    template <typename Record>
    static std::string NamedDump(const char* name, const Record& record)
    {
        std::vector<std::uint8_t> message = {0xF0, 0x43, 0x00, 0x7E};
        const std::size_t count = 10 + sizeof record;
        message.push_back(static_cast<std::uint8_t>(count >> 7));
        message.push_back(static_cast<std::uint8_t>(count & 0x7F));
        int sum = 0;
        const auto* data = reinterpret_cast<const std::uint8_t*>(&record);
        for (std::size_t k = 0; k < 10 + sizeof record; ++k) {
            const std::uint8_t byte = k < 10 ? static_cast<std::uint8_t>(name[k]) : data[k - 10];
            message.push_back(byte);
            sum += byte;
        }
        message.push_back(static_cast<std::uint8_t>(-sum & 0x7F));
        message.push_back(0xF7);
        return WireLog::hex(message);
    }
    static std::string NamedRequest(const char* name, int device = 0)
    {
        std::vector<std::uint8_t> message = {0xF0, 0x43, static_cast<std::uint8_t>(0x20 + device), 0x7E};
        for (int k = 0; k < 10; ++k)
            message.push_back(static_cast<std::uint8_t>(name[k]));
        message.push_back(0xF7);
        return WireLog::hex(message);
    }
};
