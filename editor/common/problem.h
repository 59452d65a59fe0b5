// The program's error box, shown once per user action, what a failed receive saw, and the question asked before a bank replaces the instrument's.
#pragma once
#include <string>

// Shows text in a message box owned by the active window, caption "Error
// Situation", stop icon, OK button; returns the box's result. Within one
// user action (a keystroke, a slider move, a command) only the first text
// is shown, once the action's handling is over, with the count of all the
// action's failures: "SndData Parameter (10 messages not sent)"; the box
// then returns IDOK at once. Outside any action the box shows at once.
int Problem(const char* text);

// Problem(text) for a receive that failed, followed on a line of its own by
// what the link saw (FailedReceiveHint), when that says more.
int ReceiveProblem(const char* text);
// What the link's last failed request saw, in the musician's terms: no answer
// at all (check the cables, the channel, Sys Info AVAIL), an answer from
// another device number ("The TX81Z answered as device N: ..."), or a
// request that could not be sent (FailedSendHint); empty when there is
// nothing to add (the answer came damaged, or it was accepted).
std::string FailedReceiveHint();

// Problem(text) for a send that failed, followed on a line of its own by why
// (FailedSendHint), when that is known.
int SendProblem(const char* text);
// Why the last send to the instrument failed, and what to do, in the
// musician's terms: no MIDI interface answers at the port (Port (MPU) in
// File > Configure), or the MIDI port chosen takes nothing (it has gone:
// pick one in File > Configure); then, when the TX81Z last answered as
// another device number, that too. Empty when nothing is known.
std::string FailedSendHint();

// Shows the box of the action so far now, before anything else asks the
// user (a question in the middle of a command).
void ShowPendingProblems();

// What a bank sent to the instrument replaces there.
enum class InstrumentBank { Voices, Performances };
// Asks OK/Cancel before "Send Bank..." replaces the instrument's 32 internal
// voices or its 32 performances; true for OK.
bool AskSendBank(InstrumentBank bank);
