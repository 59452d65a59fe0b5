// The verbs of a script: each line checked against the program's windows and turned into the user's steps.
#pragma once
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// One piece of user input, carried out at one wait of the program; returns
// why it could not be done, or "" when it was.
using Step = std::function<std::string()>;

struct LineWork {
    std::deque<Step> steps;   // the user's input, in order, one per wait
    std::string error;        // why the line cannot be carried out; "" when it can
};

// Reads one line. What needs no input from the user (show, dump, answer,
// synth, interface) is done at once, state lines going to out; the user's
// input comes back as steps. Blank lines and comments give nothing. A line
// that cannot be carried out (unknown verb, no such control, no dialog, bad
// number, extra words) gives its error and no steps.
LineWork CarryOut(std::string_view line, std::ostream& out);

// Lines that neither need a window nor give steps: blank lines, comments,
// answer, synth, interface. They can be carried out before the program starts.
bool NeedsNoWindow(std::string_view line);

// Blank lines and comments.
bool IsComment(std::string_view line);

// Every verb a script line may start with, one line each: its arguments and
// what it does, with the words an argument is chosen from on the next line.
std::string ScriptUsage();
