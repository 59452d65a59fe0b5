// Reading of resource scripts: dialogs, menus and image files from the tokens of the script (rc_lexer.cpp).
#include "rc_parser.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "image_file.h"
#include "letter_case.h"
#include "rc_lexer.h"

namespace {

constexpr std::string_view SCRIPT_NAME = "wexo.rc";

bool SameWord(std::string_view a, std::string_view b)
{
    return SameTextIgnoringCase(a, b);
}

// ---------------------------------------------------------------- names and statements

struct NamedValue {
    std::string_view name;
    std::int64_t value;
};

// The style and id names a script may use, with the values of win16.h.
constexpr NamedValue KNOWN_VALUES[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZE", WS_MINIMIZE}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_MAXIMIZE", WS_MAXIMIZE},
    {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW}, {"WS_POPUPWINDOW", WS_POPUPWINDOW},
    {"DS_ABSALIGN", DS_ABSALIGN}, {"DS_SYSMODAL", DS_SYSMODAL}, {"DS_LOCALEDIT", DS_LOCALEDIT},
    {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_NOIDLEMSG", DS_NOIDLEMSG},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_USERBUTTON", BS_USERBUTTON},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"BS_OWNERDRAW", BS_OWNERDRAW}, {"BS_LEFTTEXT", BS_LEFTTEXT},
    {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
    {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT}, {"SS_WHITERECT", SS_WHITERECT},
    {"SS_BLACKFRAME", SS_BLACKFRAME}, {"SS_GRAYFRAME", SS_GRAYFRAME}, {"SS_WHITEFRAME", SS_WHITEFRAME},
    {"SS_SIMPLE", SS_SIMPLE}, {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP}, {"SS_NOPREFIX", SS_NOPREFIX},
    {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
    {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_LOWERCASE", ES_LOWERCASE}, {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_NOHIDESEL", ES_NOHIDESEL},
    {"ES_OEMCONVERT", ES_OEMCONVERT},
    {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT}, {"LBS_NOREDRAW", LBS_NOREDRAW},
    {"LBS_MULTIPLESEL", LBS_MULTIPLESEL}, {"LBS_USETABSTOPS", LBS_USETABSTOPS},
    {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT}, {"LBS_STANDARD", LBS_STANDARD},
    {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED}, {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
    {"CBS_OEMCONVERT", CBS_OEMCONVERT}, {"CBS_SORT", CBS_SORT}, {"CBS_HASSTRINGS", CBS_HASSTRINGS},
    {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT},
    {"SBS_HORZ", SBS_HORZ}, {"SBS_VERT", SBS_VERT},
    {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY},
    {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES}, {"IDNO", IDNO}, {"IDC_STATIC", -1},
};

// Memory options a resource statement may carry; they mean nothing here.
constexpr std::string_view MEMORY_OPTIONS[] = {
    "DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL", "SHARED", "NONSHARED",
    "NONDISCARDABLE",
};

// Words that name a resource type after the resource's name.
constexpr std::string_view RESOURCE_TYPES[] = {
    "DIALOG", "DIALOGEX", "MENU", "MENUEX", "BITMAP", "ICON", "CURSOR", "ACCELERATORS", "RCDATA",
    "VERSIONINFO",
};

bool IsOneOf(std::string_view word, std::span<const std::string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return SameWord(word, w); });
}

// How a control statement's arguments are laid out.
enum class ControlForm {
    TextIdRect,   // "text", id, x, y, cx, cy [, style]
    IdRect,       // id, x, y, cx, cy [, style]
    Icon,         // name, id, x, y [, cx, cy [, style]]
    Generic,      // "text", id, "class", style, x, y, cx, cy
};

struct ControlStatement {
    std::string_view keyword;
    std::string_view className;
    ControlForm form;
    DWORD style;   // besides WS_CHILD | WS_VISIBLE; an explicit style ORs onto it
};

// The control statements and the styles they give, as the resource compiler gives them.
constexpr ControlStatement CONTROL_STATEMENTS[] = {
    {"LTEXT", "static", ControlForm::TextIdRect, SS_LEFT | WS_GROUP},
    {"RTEXT", "static", ControlForm::TextIdRect, SS_RIGHT | WS_GROUP},
    {"CTEXT", "static", ControlForm::TextIdRect, SS_CENTER | WS_GROUP},
    {"PUSHBUTTON", "button", ControlForm::TextIdRect, BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", "button", ControlForm::TextIdRect, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"CHECKBOX", "button", ControlForm::TextIdRect, BS_CHECKBOX | WS_TABSTOP},
    {"AUTOCHECKBOX", "button", ControlForm::TextIdRect, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"RADIOBUTTON", "button", ControlForm::TextIdRect, BS_RADIOBUTTON | WS_TABSTOP},
    {"AUTORADIOBUTTON", "button", ControlForm::TextIdRect, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"GROUPBOX", "button", ControlForm::TextIdRect, BS_GROUPBOX},
    {"EDITTEXT", "edit", ControlForm::IdRect, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", "listbox", ControlForm::IdRect, LBS_NOTIFY | WS_BORDER | WS_VSCROLL},
    {"COMBOBOX", "combobox", ControlForm::IdRect, WS_TABSTOP},   // CBS_SIMPLE unless a type is given
    {"SCROLLBAR", "scrollbar", ControlForm::IdRect, SBS_HORZ},
    {"ICON", "static", ControlForm::Icon, SS_ICON},
    {"CONTROL", "", ControlForm::Generic, 0},
};

const ControlStatement* ControlStatementOf(const RcToken& token)
{
    if (token.kind != RcTokenKind::Word)
        return nullptr;
    for (const ControlStatement& statement : CONTROL_STATEMENTS)
        if (SameWord(token.text, statement.keyword))
            return &statement;
    return nullptr;
}

// The dialog style when the template has no STYLE statement.
constexpr DWORD DEFAULT_DIALOG_STYLE = WS_POPUP | WS_BORDER | WS_SYSMENU;

// ---------------------------------------------------------------- the grammar

template <typename T>
bool HasName(const std::vector<T>& list, const std::string& name)
{
    return std::any_of(list.begin(), list.end(), [&](const T& item) { return SameWord(item.name, name); });
}

bool HasImage(const std::vector<std::pair<std::string, Image>>& list, const std::string& name)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& item) { return SameWord(item.first, name); });
}

struct ParsedScript {
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<std::pair<std::string, Image>> bitmaps;
    std::vector<std::pair<std::string, Image>> icons;
    std::vector<std::string> errors;
};

// Reads resource statements from tokens. Every Parse... function returns
// false after recording an error; the statement is then skipped as a whole.
class ScriptParser {
public:
    ScriptParser(std::vector<RcToken> tokens, ResourceStore::FileLoader fileLoader)
        : tokens_(std::move(tokens)), fileLoader_(fileLoader)
    {
    }

    ParsedScript Parse()
    {
        while (Peek().kind != RcTokenKind::End) {
            const std::size_t start = pos_;
            if (!ParseResource())
                pos_ = EndOfBrokenResource(start);
        }
        return std::move(result_);
    }

private:
    const RcToken& Peek(std::size_t ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
    const RcToken& Next()
    {
        const RcToken& token = Peek();
        if (pos_ < tokens_.size() - 1)
            ++pos_;
        return token;
    }

    bool Fail(const RcToken& at, const std::string& message)
    {
        const std::string& what = at.kind == RcTokenKind::Error ? at.text : message;
        result_.errors.push_back(std::string(SCRIPT_NAME) + ":" + std::to_string(at.line) + ": " + what);
        return false;
    }

    static std::string Shown(const RcToken& token)
    {
        switch (token.kind) {
        case RcTokenKind::End: return "the end of the file";
        case RcTokenKind::String: return "\"" + token.text + "\"";
        default: return "'" + token.text + "'";
        }
    }

    bool FailExpected(const std::string& what) { return Fail(Peek(), "expected " + what + ", found " + Shown(Peek())); }

    bool PeekWord(std::string_view word, std::size_t ahead = 0) const
    {
        return Peek(ahead).kind == RcTokenKind::Word && SameWord(Peek(ahead).text, word);
    }
    bool PeekPunctuation(char c) const { return Peek().kind == RcTokenKind::Punctuation && Peek().text[0] == c; }
    bool AcceptPunctuation(char c)
    {
        if (!PeekPunctuation(c))
            return false;
        Next();
        return true;
    }
    bool ExpectComma() { return AcceptPunctuation(',') || FailExpected("','"); }

    bool AcceptBegin()
    {
        if (!PeekWord("BEGIN") && !PeekPunctuation('{'))
            return false;
        Next();
        return true;
    }
    bool AcceptEnd()
    {
        if (!PeekWord("END") && !PeekPunctuation('}'))
            return false;
        Next();
        return true;
    }
    static bool IsBegin(const RcToken& t)
    {
        return (t.kind == RcTokenKind::Word && SameWord(t.text, "BEGIN")) || (t.kind == RcTokenKind::Punctuation && t.text == "{");
    }
    static bool IsEnd(const RcToken& t)
    {
        return (t.kind == RcTokenKind::Word && SameWord(t.text, "END")) || (t.kind == RcTokenKind::Punctuation && t.text == "}");
    }

    // A line that opens another resource: "name TYPE" or STRINGTABLE.
    bool StartsResource(std::size_t at) const
    {
        const RcToken& first = tokens_[at];
        if (!first.startsLine || first.kind == RcTokenKind::End)
            return false;
        if (first.kind == RcTokenKind::Word && SameWord(first.text, "STRINGTABLE"))
            return true;
        const RcToken& second = tokens_[std::min(at + 1, tokens_.size() - 1)];
        return first.kind != RcTokenKind::Punctuation && second.kind == RcTokenKind::Word && !second.startsLine
            && IsOneOf(second.text, RESOURCE_TYPES);
    }

    // Where the resource that starts at start ends: after the END that
    // closes its block, or where a line opens the next resource.
    std::size_t EndOfBrokenResource(std::size_t start) const
    {
        int depth = 0;
        for (std::size_t at = start + 1; at < tokens_.size() - 1; ++at) {
            if (StartsResource(at))
                return at;
            if (IsBegin(tokens_[at]))
                ++depth;
            else if (IsEnd(tokens_[at]) && depth > 0 && --depth == 0)
                return at + 1;
        }
        return tokens_.size() - 1;
    }

    // ------------------------------------------------ values

    // A number, a known name, (expression), -value or ~value.
    bool ParsePrimary(std::int64_t& value)
    {
        const RcToken& token = Peek();
        if (token.kind == RcTokenKind::Number) {
            value = Next().value;
            return true;
        }
        if (token.kind == RcTokenKind::Word) {
            for (const NamedValue& known : KNOWN_VALUES)
                if (token.text == known.name) {
                    Next();
                    value = known.value;
                    return true;
                }
            return Fail(token, "unknown name '" + token.text + "'");
        }
        if (AcceptPunctuation('(')) {
            if (!ParseValue(0, value))
                return false;
            return AcceptPunctuation(')') || FailExpected("')'");
        }
        if (AcceptPunctuation('-') || AcceptPunctuation('~')) {
            const bool negative = tokens_[pos_ - 1].text == "-";
            if (!ParsePrimary(value))
                return false;
            value = negative ? -value : ~value;
            return true;
        }
        return FailExpected("a number");
    }

    // Terms joined by | + - &, taken from left to right onto initial;
    // "NOT term" clears the term's bits instead.
    bool ParseValue(std::int64_t initial, std::int64_t& value)
    {
        value = initial;
        char operation = '|';
        while (true) {
            const bool clear = PeekWord("NOT");
            if (clear)
                Next();
            std::int64_t term = 0;
            if (!ParsePrimary(term))
                return false;
            if (clear)
                value &= ~term;
            else if (operation == '|')
                value |= term;
            else if (operation == '+')
                value += term;
            else if (operation == '-')
                value -= term;
            else
                value &= term;
            if (Peek().kind != RcTokenKind::Punctuation || std::string_view("|+-&").find(Peek().text[0]) == std::string_view::npos)
                return true;
            operation = Next().text[0];
        }
    }

    bool ParseInt(int& value)
    {
        std::int64_t wide = 0;
        if (!ParseValue(0, wide))
            return false;
        value = static_cast<int>(wide);
        return true;
    }

    bool ParseStyle(DWORD initial, DWORD& style)
    {
        std::int64_t wide = 0;
        if (!ParseValue(initial, wide))
            return false;
        style = static_cast<DWORD>(wide);
        return true;
    }

    bool ParseString(std::string& text)
    {
        if (Peek().kind != RcTokenKind::String)
            return FailExpected("a string");
        text = Next().text;
        return true;
    }

    // A resource name or a control's text: a word, a number or a string.
    bool ParseName(std::string& name)
    {
        const RcTokenKind kind = Peek().kind;
        if (kind != RcTokenKind::Word && kind != RcTokenKind::Number && kind != RcTokenKind::String)
            return FailExpected("a name");
        name = Next().text;
        return true;
    }

    void SkipMemoryOptions()
    {
        while (Peek().kind == RcTokenKind::Word && IsOneOf(Peek().text, MEMORY_OPTIONS))
            Next();
    }

    // x, y, cx, cy
    bool ParseRectangle(int& x, int& y, int& cx, int& cy)
    {
        return ParseInt(x) && ExpectComma() && ParseInt(y) && ExpectComma() && ParseInt(cx) && ExpectComma()
            && ParseInt(cy);
    }

    // ", style [, extended style]" when present; the extended style is not used.
    bool ParseOptionalStyle(DWORD& style)
    {
        if (!AcceptPunctuation(','))
            return true;
        if (!ParseStyle(style, style))
            return false;
        std::int64_t extended = 0;
        return !AcceptPunctuation(',') || ParseValue(0, extended);
    }

    // ------------------------------------------------ resources

    bool ParseResource()
    {
        std::string name;
        const RcToken nameToken = Peek();
        if (!ParseName(name))
            return false;
        if (Peek().kind != RcTokenKind::Word)
            return FailExpected("a resource type after " + name);
        const RcToken type = Next();
        if (SameWord(type.text, "DIALOG"))
            return ParseDialog(name, nameToken);
        if (SameWord(type.text, "MENU"))
            return ParseMenu(name, nameToken);
        if (SameWord(type.text, "BITMAP"))
            return ParseImage(name, nameToken, type, result_.bitmaps, DecodeBmp, "bitmap");
        if (SameWord(type.text, "ICON"))
            return ParseImage(name, nameToken, type, result_.icons, DecodeIco, "icon");
        return Fail(type, "unknown resource type '" + type.text + "'");
    }

    bool ParseDialog(const std::string& name, const RcToken& nameToken)
    {
        if (HasName(result_.dialogs, name))
            return Fail(nameToken, "dialog " + name + " defined twice");
        DialogTemplate dialog;
        dialog.name = name;
        SkipMemoryOptions();
        if (!ParseRectangle(dialog.x, dialog.y, dialog.cx, dialog.cy) || !ParseDialogOptions(dialog))
            return false;
        if (!AcceptBegin())
            return FailExpected("BEGIN");
        while (!AcceptEnd()) {
            ControlTemplate control;
            if (!ParseControl(control))
                return false;
            dialog.controls.push_back(std::move(control));
        }
        result_.dialogs.push_back(std::move(dialog));
        return true;
    }

    // STYLE, CAPTION, MENU, FONT, CLASS and the like, up to the block.
    bool ParseDialogOptions(DialogTemplate& dialog)
    {
        bool styled = false;
        std::int64_t unused = 0;
        std::string unusedName;
        DWORD style = 0;
        while (Peek().kind == RcTokenKind::Word && !PeekWord("BEGIN")) {
            const RcToken option = Next();
            bool done = true;
            if (SameWord(option.text, "STYLE")) {
                styled = true;
                done = ParseStyle(0, style);
            } else if (SameWord(option.text, "CAPTION")) {
                done = ParseString(dialog.caption);
            } else if (SameWord(option.text, "MENU")) {
                done = ParseName(dialog.menu);
            } else if (SameWord(option.text, "FONT")) {
                done = ParseInt(dialog.fontSize) && ExpectComma() && ParseString(dialog.fontName);
            } else if (SameWord(option.text, "CLASS")) {
                done = ParseName(unusedName);
            } else if (SameWord(option.text, "EXSTYLE") || SameWord(option.text, "VERSION")
                || SameWord(option.text, "CHARACTERISTICS")) {
                done = ParseValue(0, unused);
            } else if (SameWord(option.text, "LANGUAGE")) {
                done = ParseValue(0, unused) && ExpectComma() && ParseValue(0, unused);
            } else {
                return Fail(option, "unknown dialog option '" + option.text + "'");
            }
            if (!done)
                return false;
        }
        dialog.style = styled ? style : DEFAULT_DIALOG_STYLE;
        if (!dialog.caption.empty())
            dialog.style |= WS_CAPTION;
        if (!dialog.fontName.empty())
            dialog.style |= DS_SETFONT;
        return true;
    }

    bool ParseControl(ControlTemplate& control)
    {
        const ControlStatement* statement = ControlStatementOf(Peek());
        if (!statement)
            return Fail(Peek(), "unknown control statement " + Shown(Peek()));
        Next();
        control.className = std::string(statement->className);
        control.style = WS_CHILD | WS_VISIBLE | statement->style;
        bool read = false;
        switch (statement->form) {
        case ControlForm::TextIdRect:
            read = ParseString(control.text) && ExpectComma() && ParseInt(control.id) && ExpectComma()
                && ParseRectangle(control.x, control.y, control.cx, control.cy) && ParseOptionalStyle(control.style);
            break;
        case ControlForm::IdRect:
            read = ParseInt(control.id) && ExpectComma() && ParseRectangle(control.x, control.y, control.cx, control.cy)
                && ParseOptionalStyle(control.style);
            break;
        case ControlForm::Icon:
            read = ParseIconControl(control);
            break;
        case ControlForm::Generic:
            read = ParseGenericControl(control);
            break;
        }
        if (read && control.className == "combobox" && (control.style & CBS_TYPEMASK) == 0)
            control.style |= CBS_SIMPLE;
        return read;
    }

    // ICON name, id, x, y [, cx, cy [, style]]
    bool ParseIconControl(ControlTemplate& control)
    {
        if (!(ParseName(control.text) && ExpectComma() && ParseInt(control.id) && ExpectComma() && ParseInt(control.x)
                && ExpectComma() && ParseInt(control.y)))
            return false;
        if (!AcceptPunctuation(','))
            return true;
        return ParseInt(control.cx) && ExpectComma() && ParseInt(control.cy) && ParseOptionalStyle(control.style);
    }

    // CONTROL "text", id, class, style, x, y, cx, cy [, extended style]
    bool ParseGenericControl(ControlTemplate& control)
    {
        std::int64_t extended = 0;
        if (!(ParseName(control.text) && ExpectComma() && ParseInt(control.id) && ExpectComma()
                && ParseName(control.className) && ExpectComma() && ParseStyle(control.style, control.style)
                && ExpectComma() && ParseRectangle(control.x, control.y, control.cx, control.cy)))
            return false;
        control.className = LowerCase(control.className);
        return !AcceptPunctuation(',') || ParseValue(0, extended);
    }

    bool ParseMenu(const std::string& name, const RcToken& nameToken)
    {
        if (HasName(result_.menus, name))
            return Fail(nameToken, "menu " + name + " defined twice");
        MenuTemplate menu;
        menu.name = name;
        SkipMemoryOptions();
        if (!ParseMenuItems(menu.items))
            return false;
        result_.menus.push_back(std::move(menu));
        return true;
    }

    // BEGIN { MENUITEM ... | POPUP ... } END
    bool ParseMenuItems(std::vector<MenuItemTemplate>& items)
    {
        if (!AcceptBegin())
            return FailExpected("BEGIN");
        while (!AcceptEnd()) {
            MenuItemTemplate item;
            if (PeekWord("MENUITEM")) {
                Next();
                if (!ParseMenuItem(item))
                    return false;
            } else if (PeekWord("POPUP")) {
                Next();
                item.popup = true;
                if (!ParseMenuText(item) || !ParseMenuOptions(item) || !ParseMenuItems(item.items))
                    return false;
            } else {
                return FailExpected("MENUITEM, POPUP or END");
            }
            items.push_back(std::move(item));
        }
        return true;
    }

    // MENUITEM SEPARATOR, or MENUITEM "text", id [, option]...
    bool ParseMenuItem(MenuItemTemplate& item)
    {
        if (PeekWord("SEPARATOR")) {
            Next();
            item.separator = true;
            return true;
        }
        return ParseMenuText(item) && ExpectComma() && ParseInt(item.id) && ParseMenuOptions(item);
    }

    // The text; a leading \a pushes the item to the right end of a menu bar.
    bool ParseMenuText(MenuItemTemplate& item)
    {
        if (!ParseString(item.text))
            return false;
        if (!item.text.empty() && item.text.front() == '\a') {
            item.text.erase(0, 1);
            item.rightAligned = true;
        }
        return true;
    }

    // GRAYED, CHECKED, HELP, INACTIVE, MENUBREAK, MENUBARBREAK, with or without commas.
    bool ParseMenuOptions(MenuItemTemplate& item)
    {
        while (true) {
            const std::size_t at = PeekPunctuation(',') ? 1 : 0;
            const RcToken& option = Peek(at);
            if (option.kind != RcTokenKind::Word)
                return at == 0 || FailExpected("a menu option");
            if (SameWord(option.text, "GRAYED"))
                item.grayed = true;
            else if (SameWord(option.text, "CHECKED"))
                item.checked = true;
            else if (SameWord(option.text, "HELP"))
                item.rightAligned = true;
            else if (SameWord(option.text, "INACTIVE"))
                item.inactive = true;
            else if (!SameWord(option.text, "MENUBREAK") && !SameWord(option.text, "MENUBARBREAK"))
                return at == 0 || Fail(option, "unknown menu option '" + option.text + "'");
            pos_ += at + 1;
        }
    }

    // NAME BITMAP "file" or NAME ICON "file", the file on the same line.
    bool ParseImage(const std::string& name, const RcToken& nameToken, const RcToken& type,
        std::vector<std::pair<std::string, Image>>& images, Image (*decode)(const std::vector<std::uint8_t>&),
        const std::string& kind)
    {
        if (HasImage(images, name))
            return Fail(nameToken, kind + " " + name + " defined twice");
        SkipMemoryOptions();
        const RcToken& file = Peek();
        if ((file.kind != RcTokenKind::String && file.kind != RcTokenKind::Word) || file.startsLine)
            return Fail(file.startsLine ? type : file, "expected a file name after " + type.text);
        Next();
        bool found = false;
        const std::vector<std::uint8_t> bytes = fileLoader_ ? fileLoader_(file.text, found) : std::vector<std::uint8_t>{};
        if (!found)
            return Fail(file, "cannot find " + file.text);
        Image image = decode(bytes);
        if (image.width == 0)
            return Fail(file, file.text + " is not a " + kind + " file that can be read");
        images.emplace_back(name, std::move(image));
        return true;
    }

    std::vector<RcToken> tokens_;
    std::size_t pos_ = 0;
    ResourceStore::FileLoader fileLoader_;
    ParsedScript result_;
};

} // namespace

void RcParser::Parse(const std::string& script, ResourceStore::FileLoader fileLoader, ResourceStore& store)
{
    ParsedScript parsed = ScriptParser(RcTokens(script), fileLoader).Parse();
    store.dialogs_ = std::move(parsed.dialogs);
    store.menus_ = std::move(parsed.menus);
    store.bitmaps_ = std::move(parsed.bitmaps);
    store.icons_ = std::move(parsed.icons);
    store.errors_ = std::move(parsed.errors);
}
