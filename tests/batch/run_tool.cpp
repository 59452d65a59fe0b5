// Running wexo-tool as a child process through the suites' shared child runner.
#include "run_tool.h"

#include "child_program.h"

ToolRun RunTool(const std::vector<std::string>& arguments)
{
    const ChildRun child = RunChild(WEXO_TOOL, arguments);
    return ToolRun{child.exitCode, child.out, child.err};
}
