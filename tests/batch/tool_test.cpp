// wexo-tool's frame: usage of the program and of every verb, usage errors with exit code 2.
#include <gtest/gtest.h>

#include <string>

#include "run_tool.h"

namespace {

const char* const VERBS[] = {"list", "convert", "split", "merge", "print", "check"};

TEST(ToolFrame, HelpOfTheProgramAndOfEveryVerb)
{
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: wexo-tool VERB", 0), 0u);
    EXPECT_EQ(help.err, "");
    for (const std::string verb : VERBS) {
        EXPECT_NE(help.out.find("\n  " + verb + " "), std::string::npos) << verb;
        const ToolRun verbHelp = RunTool({verb, "--help"});
        EXPECT_EQ(verbHelp.exitCode, 0) << verb;
        EXPECT_EQ(verbHelp.out.rfind("usage: wexo-tool " + verb + " ", 0), 0u) << verbHelp.out;
        EXPECT_EQ(verbHelp.err, "");
    }
}

TEST(ToolFrame, UsageErrorsExitTwoAndSayWhy)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* saying;
    };
    for (const Case& usage : {
             Case{{}, "usage: wexo-tool VERB"},
             Case{{"frobnicate"}, "unknown verb 'frobnicate'"},
             Case{{"check"}, "wexo-tool check: no file given"},
             Case{{"list"}, "wexo-tool list: no file given"},
             Case{{"check", "--bogus", "x.syx"}, "wexo-tool check: unknown option --bogus"},
             Case{{"convert", "a.syx"}, "wexo-tool convert: it takes IN and OUT"},
             Case{{"convert", "a.syx", "b.txt"}, "wexo-tool convert: OUT must end in .syx, .VCE, .PRF or .EFF"},
             Case{{"convert", "a.syx", "b.syx", "--bank", "x"}, "--bank takes a number from 1 to 9999, not 'x'"},
             Case{{"convert", "a.syx", "b.syx", "--bank"}, "--bank needs a value"},
             Case{{"split", "a.syx"}, "wexo-tool split: it takes IN and DIR"},
             Case{{"merge", "out.syx"}, "wexo-tool merge: it takes OUT.syx and at least one IN"},
             Case{{"merge", "out.VCE", "a.syx"}, "wexo-tool merge: OUT must end in .syx"},
             Case{{"print"}, "wexo-tool print: it takes one FILE"},
             Case{{"print", "a.syx", "--voice", "33"}, "--voice takes a number from 1 to 32, not '33'"},
             Case{{"print", "a.syx", "--voice", "1", "--all"}, "--voice, --performance and --all choose one of them"},
             Case{{"print", "a.syx", "--force"}, "--force goes with --pdf"},
             Case{{"print", "a.syx", "--all", "--all"}, "--all is given twice"},
         }) {
        const ToolRun run = RunTool(usage.arguments);
        EXPECT_EQ(run.exitCode, 2) << usage.saying;
        EXPECT_NE(run.err.find(usage.saying), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
