// What the error box adds, on a line of its own, when a request to the instrument got no answer at all, or a send failed.
#pragma once

inline constexpr const char* NO_ANSWER_HINT = "\nThe TX81Z did not answer: check both MIDI cables, that it receives on "
                                             "the MIDI channel of File > Configure, and Sys Info AVAIL (UTILITY, SYS).";

// A send (or a request) that found no interface at the port.
inline constexpr const char* NO_INTERFACE_HINT = "\nNo MPU-401 answers at port 330: check that the MIDI interface "
                                                "is there, at the port \"Port (MPU)\" in File > Configure names.";
// A send the interface took, through a MIDI port that took nothing.
inline constexpr const char* PORT_GONE_HINT =
    "\nThe MIDI port takes nothing: it has gone (a cable pulled, the JACK server stopped). Pick it again once it "
    "is back, or another one, in File > Configure, \"MIDI interface:\".";
