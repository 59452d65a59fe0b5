// A run of parameter changes: the first message as SendParam sends it, the ones after it without a drain of their own.
#include "param_changes.h"

#include "problem.h"
#include "tx81zmid.h"

void SendParameterChanges(const std::vector<ParameterChange>& changes)
{
    bool first = true;
    for (const ParameterChange& change : changes) {
        char message[8];
        const int length = MidiParam(change.number, change.group).FormatParam(change.value, message);
        const int sent = first ? midi->SndExcl(message, length) : midi->SndExclFollowing(message, length);
        if (sent < 0)
            Problem("SndData Parameter");
        // After a failure the interface may hold what went wrong: the next one drains it.
        first = sent < 0;
    }
}
