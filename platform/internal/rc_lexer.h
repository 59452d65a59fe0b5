// The tokens of a resource script: words, numbers, strings and punctuation, with #define names put in their place.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class RcTokenKind { Word, Number, String, Punctuation, Error, End };

struct RcToken {
    RcTokenKind kind = RcTokenKind::End;
    std::string text;          // the word, the decoded string, the punctuation, the error message
    std::int64_t value = 0;    // of a number
    int line = 1;
    bool startsLine = false;   // first token of its line
};

// The tokens of a script, ended by an End token. Comments are passed over;
// #define NAME tokens... makes NAME stand for those tokens wherever it comes
// later (#undef forgets it), and every other directive is ignored. A problem
// (an unterminated comment or string, a malformed number, a character that
// belongs to no token) becomes an Error token where it stands, for the parser
// to report with its line.
std::vector<RcToken> RcTokens(std::string_view script);
