// The verbs of wexo-tool, in the order its --help lists them.
#include "verb.h"

extern const Verb LIST_VERB;
extern const Verb CONVERT_VERB;
extern const Verb SPLIT_VERB;
extern const Verb MERGE_VERB;
extern const Verb PRINT_VERB;
extern const Verb CHECK_VERB;
extern const Verb TUNING_VERB;

std::vector<const Verb*> ToolVerbs()
{
    return {
        &LIST_VERB,
        &CONVERT_VERB,
        &SPLIT_VERB,
        &MERGE_VERB,
        &PRINT_VERB,
        &TUNING_VERB,
        &CHECK_VERB,
    };
}
