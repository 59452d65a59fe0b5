// The files the tests of wexo-tool run it on, made from the instrument's own banks.
#include "tool_fixture.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tx81z_dump.h"
#include "tx81zbke.h"
#include "tx81zbkv.h"
#include "tx81zcmt.h"

std::string FixturePath(const std::string& name) { return std::string(WEXO_FIXTURES) + "/" + name; }

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string FixtureBytes(const std::string& name) { return ReadBytes(FixturePath(name)); }
std::string Voices() { return FixtureBytes("factory-voices-I.syx"); }
std::string Presets() { return FixtureBytes("preset-voices-A.syx"); }
std::string Performances() { return FixtureBytes("factory-performances.syx"); }

std::string Dx7Bank()
{
    std::string bank = Voices();
    bank[3] = 0x09;
    return bank;
}

std::string CommentRecord(const std::string& bank, const std::vector<std::pair<int, std::string>>& entries)
{
    Comment32 comments;
    comments.PutBankComment(bank.c_str());
    for (const auto& [ix, text] : entries)
        comments.PutElemComment(ix, text.c_str());
    COMMENT32 record = comments.Record();
    std::memcpy(record.cmt_format, "CMT_FORM", sizeof record.cmt_format);
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

namespace {

std::string Framed(DumpKind kind, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::vector<std::uint8_t> dump = frameDump(dumpFormat(kind), 0, std::span<const std::uint8_t>(bytes, size));
    return std::string(dump.begin(), dump.end());
}

}  // namespace

std::string SingleVoice()
{
    const std::string bank = Voices();
    VMEM_BANK vmem{};
    std::memcpy(&vmem, bank.data(), sizeof vmem);
    VCED voice{};
    ACED additional{};
    Vmem2VbAb(0, &voice, &additional, &vmem);
    return Framed(DumpKind::Aced, &additional, sizeof additional) + Framed(DumpKind::Vced, &voice, sizeof voice);
}

std::string EffectBank()
{
    EFFBNK bank[NUMEFFECTS]{};
    init_eff(bank);
    return std::string(reinterpret_cast<const char*>(bank), sizeof bank);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}
