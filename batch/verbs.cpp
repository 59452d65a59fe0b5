// The verbs of wexo-tool, in the order its --help lists them.
#include "verb.h"

extern const Verb CHECK_VERB;
extern const Verb TUNING_VERB;

std::vector<const Verb*> ToolVerbs()
{
    return {&CHECK_VERB, &TUNING_VERB};
}
