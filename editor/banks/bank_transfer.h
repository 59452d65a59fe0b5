// Sending a bank to the instrument: the question first, the bulk dump, then the check of what the instrument kept, and memory protection switched off when the musician agrees.
#pragma once
#include "problem.h"

// The profile key of "Verify bank sends" in [Wexo]: 1 (the default) or 0.
constexpr const char* VERIFY_SEND_KEY = "VerifySend";
// Whether Send Bank checks what the instrument kept: VerifySend, on when missing.
bool VerifyBankSends();

// A bank as it travels to the instrument and back: its dump data and how an
// entry the instrument sends back compares with the one sent.
struct BankDump {
    InstrumentBank kind;
    char* bytes;         // the dump's data: 32 packed voices (4096 bytes) or performances (2432)
    int size;
    int format;          // the format number of a numbered dump (4); unused when name is set
    const char* name;    // the ten name characters of a named dump ("LM  8976PM"); null for a numbered one
    int stored;          // the entries the instrument keeps of the 32: all 32 voices, performances 1..24
    // Whether entry ix (0 .. stored - 1) holds the same in both banks, as far
    // as the instrument keeps it.
    bool (*SameEntry)(const char* sent, const char* back, int ix);
};

// "Send Bank...": asks first (AskSendBank), sends the bank as one bulk dump
// ("Cannot send bank file" when that fails) and, with VerifyBankSends, asks
// the instrument for the bank back and compares the entries it keeps:
// - all the same: "TX81Z stored all 32 voices" (or the 24 performances), in
//   the main window's status, and in a box while a dialog hides it;
// - not the same while its memory protection is on: "The TX81Z ignored the
//   bank: its memory protection is on. Switch it off and send again?" OK
//   sends the system parameter change that switches it off, sends the bank
//   again and checks again; Cancel sends nothing more;
// - otherwise: how many entries and which differ, and why that most likely is;
// - the bank not received back: the error box, with what the link saw.
// 1 when the bank went out and, checked, the instrument kept it; 2 otherwise.
int SendBank(const BankDump& bank);
