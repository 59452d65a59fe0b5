// What the error box adds, on a line of its own, when a request to the instrument got no answer at all.
#pragma once

inline constexpr const char* NO_ANSWER_HINT = "\nThe TX81Z did not answer: check both MIDI cables, that it receives on "
                                             "the MIDI channel of File > Configure, and Sys Info AVAIL (UTILITY, SYS).";
