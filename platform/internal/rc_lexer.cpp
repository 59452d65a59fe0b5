// The lexer of resource scripts: tokens, comments, strings with their escapes, numbers, and #define expansion.
#include "rc_lexer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "letter_case.h"

namespace {

constexpr int LONGEST_MACRO_CHAIN = 16;   // #define names expanding into names, at most this deep

bool IsWordStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// A word goes on with these: a file name such as alg1.bmp is one word.
bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}


// Splits a script into tokens. #define bodies are kept as tokens and put in
// place of their name wherever it appears later; problems become Error tokens
// for the parser to report where they stand.
class Lexer {
public:
    Lexer(std::string_view text, int firstLine) : text_(text), line_(firstLine) {}

    std::vector<RcToken> Tokens()
    {
        std::vector<RcToken> tokens;
        while (ReadToken(tokens)) {
        }
        RcToken end;
        end.line = line_;
        tokens.push_back(end);
        return tokens;
    }

private:
    char At(std::size_t offset = 0) const { return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0'; }

    RcToken Make(RcTokenKind kind, std::string text)
    {
        RcToken token;
        token.kind = kind;
        token.text = std::move(text);
        token.line = line_;
        token.startsLine = lineStart_;
        lineStart_ = false;
        return token;
    }

    // Skips blanks, line ends and comments; false at an unterminated comment (reported).
    bool SkipSpace(std::vector<RcToken>& tokens)
    {
        while (pos_ < text_.size()) {
            const char c = At();
            if (c == '\n') {
                ++line_;
                lineStart_ = true;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '/' && At(1) == '/') {
                while (pos_ < text_.size() && At() != '\n')
                    ++pos_;
            } else if (c == '/' && At(1) == '*') {
                const std::size_t close = text_.find("*/", pos_ + 2);
                if (close == std::string_view::npos) {
                    tokens.push_back(Make(RcTokenKind::Error, "unterminated comment"));
                    pos_ = text_.size();
                    return false;
                }
                line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                    text_.begin() + static_cast<std::ptrdiff_t>(close), '\n'));
                pos_ = close + 2;
            } else {
                return true;
            }
        }
        return true;
    }

    bool ReadToken(std::vector<RcToken>& tokens)
    {
        if (!SkipSpace(tokens) || pos_ >= text_.size())
            return false;
        const char c = At();
        if (c == '#' && lineStart_)
            ReadDirective(tokens);
        else if (c == '"')
            tokens.push_back(ReadString());
        else if (std::isdigit(static_cast<unsigned char>(c)))
            tokens.push_back(ReadNumber());
        else if (IsWordStart(c))
            Expand(ReadWord(), tokens, 0);
        else if (std::string_view(",|(){}+-~&").find(c) != std::string_view::npos)
            tokens.push_back(Make(RcTokenKind::Punctuation, std::string(1, text_[pos_++])));
        else
            tokens.push_back(Make(RcTokenKind::Error, std::string("unexpected character '") + text_[pos_++] + "'"));
        return true;
    }

    RcToken ReadWord()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsWordChar(At()))
            ++pos_;
        return Make(RcTokenKind::Word, std::string(text_.substr(start, pos_ - start)));
    }

    // Decimal or 0x hexadecimal, with C's L and U suffixes allowed.
    RcToken ReadNumber()
    {
        const bool hex = At() == '0' && (At(1) == 'x' || At(1) == 'X');
        if (hex)
            pos_ += 2;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        for (; pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(At())); ++pos_, ++digits) {
            const char c = At();
            if (!hex && !std::isdigit(static_cast<unsigned char>(c)))
                break;
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : LowerCase(c) - 'a' + 10;
            value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        }
        while (At() == 'L' || At() == 'l' || At() == 'U' || At() == 'u')
            ++pos_;
        if (digits == 0 || IsWordChar(At())) {
            while (pos_ < text_.size() && IsWordChar(At()))
                ++pos_;
            return Make(RcTokenKind::Error, "malformed number");
        }
        RcToken token = Make(RcTokenKind::Number, std::to_string(value));
        token.value = static_cast<std::int64_t>(value);
        return token;
    }

    // "..." with "" for a quote and the escapes \t \n \r \a \\ \"; a line end
    // before the closing quote is an error.
    RcToken ReadString()
    {
        RcToken token = Make(RcTokenKind::String, "");
        ++pos_;
        while (true) {
            const char c = At();
            if (pos_ >= text_.size() || c == '\n') {
                token.kind = RcTokenKind::Error;
                token.text = "unterminated string";
                return token;
            }
            ++pos_;
            if (c == '"' && At() == '"') {
                token.text += '"';
                ++pos_;
            } else if (c == '"') {
                return token;
            } else if (c == '\\' && pos_ < text_.size() && At() != '\n') {
                token.text += Escaped(text_[pos_++]);
            } else {
                token.text += c;
            }
        }
    }

    static std::string Escaped(char c)
    {
        switch (c) {
        case 't': return "\t";
        case 'n': return "\n";
        case 'r': return "\r";
        case 'a': return "\a";
        case '\\': return "\\";
        case '"': return "\"";
        default: return std::string("\\") + c;
        }
    }

    // One directive line: #define NAME tokens... and #undef NAME are kept,
    // #include and every other directive is passed over.
    void ReadDirective(std::vector<RcToken>& tokens)
    {
        const int line = line_;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos)
            end = text_.size();
        const std::string_view directive = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end;
        lineStart_ = false;
        std::vector<RcToken> words = Lexer(directive, line).Tokens();
        if (words.empty() || words[0].kind != RcTokenKind::Word)
            return;
        const bool define = words[0].text == "define";
        if (!define && words[0].text != "undef")
            return;
        if (words.size() < 3 || words[1].kind != RcTokenKind::Word) {
            RcToken error;
            error.kind = RcTokenKind::Error;
            error.text = "#" + words[0].text + " without a name";
            error.line = line;
            error.startsLine = true;
            tokens.push_back(error);
            return;
        }
        if (define)
            macros_[words[1].text] = std::vector<RcToken>(words.begin() + 2, words.end() - 1);
        else
            macros_.erase(words[1].text);
    }

    // A word, or the body of the #define of that name in its place.
    void Expand(const RcToken& word, std::vector<RcToken>& tokens, int depth) const
    {
        const auto macro = macros_.find(word.text);
        if (macro == macros_.end() || depth >= LONGEST_MACRO_CHAIN) {
            tokens.push_back(word);
            return;
        }
        bool first = true;
        for (RcToken token : macro->second) {
            token.line = word.line;
            token.startsLine = first && word.startsLine;
            first = false;
            if (token.kind == RcTokenKind::Word)
                Expand(token, tokens, depth + 1);
            else
                tokens.push_back(token);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_;
    bool lineStart_ = true;
    std::map<std::string, std::vector<RcToken>> macros_;
};

} // namespace

std::vector<RcToken> RcTokens(std::string_view script)
{
    return Lexer(script, 1).Tokens();
}
