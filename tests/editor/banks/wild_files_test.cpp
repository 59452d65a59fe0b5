// Files from the wild, each opened in the voice and the performance librarian as its table in tests/fixtures/wild says: what is listed, what is asked, what is refused and why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "choose_bank.h"
#include "librarian_fixture.h"
#include "tx81zbkp.h"

namespace {

namespace fs = std::filesystem;

const std::string WILD = std::string(WEXO_FIXTURES) + "/wild";

// One row of cases.tsv: a file and what each librarian does with it.
struct WildFile {
    std::string file;
    std::string voices;         // what the voice librarian does
    std::string performances;   // what the performance librarian does
};

// What a librarian does with a file, as the table writes it: "refuses: WHY",
// or "[asks which of N, ][warns of its checksum, ]lists FIRST ... LAST".
struct Outcome {
    bool refused = false;
    std::string why;           // the second line of the refusal
    std::size_t asked = 0;     // the lines of the question which bank opens; 0 when none is asked
    bool warned = false;       // the word about a wrong checksum
    std::string listed;        // "FIRST ... LAST": the names of entries 1 and 32 in the bank list

    bool operator==(const Outcome&) const = default;
};

bool Take(std::string& text, const std::string& start)
{
    if (text.compare(0, start.size(), start) != 0)
        return false;
    text.erase(0, start.size());
    return true;
}

Outcome Expected(std::string text)
{
    Outcome outcome;
    if (Take(text, "refuses: ")) {
        outcome.refused = true;
        outcome.why = text;
        return outcome;
    }
    if (Take(text, "asks which of ")) {
        outcome.asked = std::stoul(text);
        text.erase(0, text.find(", ") + 2);
    }
    outcome.warned = Take(text, "warns of its checksum, ");
    Take(text, "lists ");
    outcome.listed = text;
    return outcome;
}

std::vector<WildFile> Table()
{
    std::vector<WildFile> rows;
    std::ifstream in(WILD + "/cases.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        WildFile row;
        std::getline(fields, row.file, '\t');
        std::getline(fields, row.voices, '\t');
        std::getline(fields, row.performances, '\t');
        rows.push_back(row);
    }
    return rows;
}

// An entry's name as a bank list line shows it ("%2d: %-10.10s"): blanks after it cut, other bytes than printable ASCII as '?'.
std::string NameIn(const std::string& line)
{
    std::string name = line.substr(std::min<std::size_t>(4, line.size()));
    for (char& c : name)
        if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~')
            c = '?';
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

class WildFiles : public LibrarianTest, public testing::WithParamInterface<WildFile> {
protected:
    void SetUp() override
    {
        LibrarianTest::SetUp();
        ResetPerfLibrarian();
        fs::copy_file(WILD + "/" + GetParam().file, dir.file(GetParam().file));
    }
    void TearDown() override
    {
        ResetPerfLibrarian();
        LibrarianTest::TearDown();
    }

    // Opens the file with the librarian's Open Bank: the question which bank
    // opens is answered with its first line, the bank list is looked at and
    // left with Cancel.
    Outcome open(const std::function<int(HWND)>& openBank)
    {
        Outcome seen;
        TheHeadlessBackend().clearBoxes();
        type(FILE_DLG_NAME, GetParam().file);
        click(IDOK);
        then([this, &seen] { look(seen); });
        int result = 0;
        InsideEditor([&](HWND hDlg) { result = openBank(hDlg); });
        TheHeadlessBackend().clearInput();
        for (const std::string& box : texts()) {
            if (box.find("The bank's checksum is wrong") == 0)
                seen.warned = true;
            if (box.find("Cannot read bank file " + GetParam().file + "\n") == 0) {
                seen.refused = true;
                seen.why = box.substr(box.find('\n') + 1);
            }
        }
        EXPECT_EQ(result, seen.refused ? -1 : 2) << GetParam().file;
        return seen;
    }

    void look(Outcome& seen)
    {
        if (caption() == "Choose a Bank") {
            seen.asked = lines(ID_CHOOSE_BANK_LIST).size();
            then([this, &seen] { look(seen); });
            UserClick(item(IDOK));
        } else if (caption() == "Read Element From Bank") {
            const std::vector<std::string> listed = lines(101);
            if (listed.size() == 32) {
                seen.listed = NameIn(listed.front()) + " ... " + NameIn(listed.back());
                seen.listed.erase(seen.listed.find_last_not_of(' ') + 1);   // an empty last name leaves "FIRST ..."
            }
            UserClick(item(IDCANCEL));
        }
    }

    VCED vb{};
    ACED ab{};
    PCED pb{};
};

TEST_P(WildFiles, OpenInTheVoiceLibrarian)
{
    EXPECT_EQ(open([this](HWND h) { return ReadBankFile(h, &vb, &ab); }), Expected(GetParam().voices)) << GetParam().file;
}

TEST_P(WildFiles, OpenInThePerformanceLibrarian)
{
    EXPECT_EQ(open([this](HWND h) { return ReadBankFile(h, &pb); }), Expected(GetParam().performances)) << GetParam().file;
}

void PrintTo(const Outcome& outcome, std::ostream* out)
{
    if (outcome.refused) {
        *out << "refuses: " << outcome.why;
        return;
    }
    if (outcome.asked)
        *out << "asks which of " << outcome.asked << ", ";
    if (outcome.warned)
        *out << "warns of its checksum, ";
    *out << "lists " << outcome.listed;
}

INSTANTIATE_TEST_SUITE_P(Table, WildFiles, testing::ValuesIn(Table()), [](const testing::TestParamInfo<WildFile>& row) {
    std::string name = row.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
