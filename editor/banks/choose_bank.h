// The question which bank of a file of several opens: the dialog "CHOOSEBANK" with one line a bank.
#pragma once
#include <string>
#include <vector>

#include "user.h"

constexpr int ID_CHOOSE_BANK_LIST = 660;   // "Bank N: first entry's name ... last entry's name"
constexpr int ID_CHOOSE_BANK_TEXT = 661;   // what the file holds and what is asked

// One line of the list for bank number (1..) with the names of its first and
// last entry: "Bank 2: GrandPiano ... Efem Toms".
std::string ChoiceLine(int number, const std::string& firstName, const std::string& lastName);

// Runs "CHOOSEBANK" over the owner: text 661 says that fileName holds
// lines.size() banks of `what` ("voices") and asks which opens, list 660
// shows the lines with the first selected. OK (or a double click) gives the
// line chosen, 0-based; Cancel gives -1.
int ChooseBank(HWND owner, const char* fileName, const char* what, const std::vector<std::string>& lines);
