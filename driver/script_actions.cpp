// The verbs of a script: menu, click, rclick, key, focus, scroll, wheel, select, dblclick, type, clear, undo, redo, answer, synth, interface, show, dump.
#include "script_actions.h"

#include <algorithm>

#include "control_state.h"
#include "dialog_keys.h"
#include "headless_backend.h"
#include "input.h"
#include "machine.h"
#include "script_words.h"
#include "user.h"
#include "window_manager.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

struct Work {
    std::deque<Step>& steps;
    std::ostream& out;
};

using Verb = std::string (*)(ScriptWords& words, Work& work);

// What may follow the verb word; "" when the rest of the line is fine.
std::string NothingMore(const ScriptWords& words)
{
    if (words.atEnd())
        return {};
    std::string_view extra = words.rest();
    extra.remove_prefix(std::min(extra.find_first_not_of(" \t"), extra.size()));
    return "unexpected \"" + std::string(extra) + "\"";
}

std::string BadNumber(std::string_view word, const char* what)
{
    if (word.empty())
        return std::string(what) + " is missing";
    return "bad number \"" + std::string(word) + "\"";
}

// A Step that cannot fail.
template <typename Action>
Step Always(Action action)
{
    return [action]() -> std::string {
        action();
        return {};
    };
}

//
// The active window and its controls.
//
WindowRecord* ActiveWindow()
{
    return Manager().find(Manager().active());
}

// The control named by the next word in the active window, or why there is none.
std::string FindControl(ScriptWords& words, WindowRecord*& control)
{
    const std::string_view word = words.next();
    const std::optional<int> id = ParseNumber(word);
    if (!id)
        return BadNumber(word, "a control id");
    const WindowRecord* window = ActiveWindow();
    if (!window)
        return "no window is open";
    control = Manager().find(GetDlgItem(window->handle, *id));
    if (!control)
        return "no control " + std::to_string(*id) + " in the active window";
    return {};
}

// The control, when the user can reach it and it is of a kind the verb acts on.
std::string FindUsableControl(ScriptWords& words, WindowRecord*& control, bool (*fits)(const WindowRecord&),
                              const char* kinds)
{
    if (std::string error = FindControl(words, control); !error.empty())
        return error;
    const std::string id = std::to_string(control->id);
    if (!fits(*control))
        return "control " + id + " is not " + kinds;
    if (!control->enabled)
        return "control " + id + " is disabled";
    if (!control->visible)
        return "control " + id + " is hidden";
    return {};
}

bool IsClickable(const WindowRecord& control)
{
    return control.control == ControlKind::Button && (control.style & BS_TYPEMASK) != BS_GROUPBOX;
}

bool IsScrollBar(const WindowRecord& control) { return control.control == ControlKind::ScrollBar; }
bool IsListBox(const WindowRecord& control) { return control.control == ControlKind::ListBox; }
bool HasLines(const WindowRecord& control) { return IsListBox(control) || control.control == ControlKind::ComboBox; }

bool TakesText(const WindowRecord& control)
{
    return control.control == ControlKind::Edit
        || (control.control == ControlKind::ComboBox && (control.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST);
}

bool HasDropDownList(const WindowRecord& combo)
{
    return combo.control == ControlKind::ComboBox && (combo.style & CBS_TYPEMASK) != CBS_SIMPLE;
}

//
// The verbs.
//
std::string Menu(ScriptWords& words, Work& work)
{
    const std::string_view word = words.next();
    const std::optional<int> id = ParseNumber(word);
    if (!id)
        return BadNumber(word, "a menu id");
    const WindowRecord* window = ActiveWindow();
    if (!window)
        return "no window is open";
    if (!window->menu)
        return "the active window has no menu";
    const HWND handle = window->handle;
    const UINT item = static_cast<UINT>(*id);
    work.steps.push_back([handle, item]() -> std::string {
        return UserMenu(handle, item) ? "" : "no menu item " + std::to_string(item) + ", or it is grayed";
    });
    return NothingMore(words);
}

std::string Click(ScriptWords& words, Work& work)
{
    WindowRecord* button = nullptr;
    if (std::string error = FindUsableControl(words, button, IsClickable, "a button"); !error.empty())
        return error;
    const HWND handle = button->handle;
    work.steps.push_back(Always([handle] { UserClick(handle); }));
    return NothingMore(words);
}

std::string RightClick(ScriptWords& words, Work& work)
{
    const WindowRecord* window = ActiveWindow();
    if (!window)
        return "no window is open";
    RECT client;
    GetClientRect(window->handle, &client);
    int x = client.right / 2;
    int y = client.bottom / 2;
    if (!words.atEnd()) {
        const std::string_view xWord = words.next();
        const std::string_view yWord = words.next();
        const std::optional<int> givenX = ParseNumber(xWord);
        const std::optional<int> givenY = ParseNumber(yWord);
        if (!givenX || !givenY)
            return BadNumber(givenX ? yWord : xWord, "a coordinate");
        x = *givenX;
        y = *givenY;
    }
    const HWND handle = window->handle;
    work.steps.push_back(Always([handle, x, y] { UserRightClick(handle, x, y); }));
    return NothingMore(words);
}

// Any control the user can reach takes the focus, as a click or Tab gives it.
std::string Focus(ScriptWords& words, Work& work)
{
    WindowRecord* control = nullptr;
    if (std::string error = FindUsableControl(words, control, [](const WindowRecord&) { return true; }, "a control");
        !error.empty())
        return error;
    const HWND handle = control->handle;
    work.steps.push_back(Always([handle] { UserFocus(handle); }));
    return NothingMore(words);
}

// The keys a script presses: the dialog's Enter and Escape, Tab, and the
// keys of the slider with the focus, each pressed and let go.
enum class KeyTarget { Dialog, Tab, BackTab, Slider };

struct ScriptKey {
    WPARAM key;
    KeyTarget target;
};

constexpr Named<ScriptKey> keys[] = {
    {"enter", {VK_RETURN, KeyTarget::Dialog}}, {"escape", {VK_ESCAPE, KeyTarget::Dialog}},
    {"tab", {VK_TAB, KeyTarget::Tab}},         {"shift+tab", {VK_TAB, KeyTarget::BackTab}},
    {"up", {VK_UP, KeyTarget::Slider}},        {"down", {VK_DOWN, KeyTarget::Slider}},
    {"left", {VK_LEFT, KeyTarget::Slider}},    {"right", {VK_RIGHT, KeyTarget::Slider}},
    {"pageup", {VK_PRIOR, KeyTarget::Slider}}, {"pagedown", {VK_NEXT, KeyTarget::Slider}},
    {"home", {VK_HOME, KeyTarget::Slider}},    {"end", {VK_END, KeyTarget::Slider}},
};

// A slider key goes to the control that has the focus when its turn comes.
Step SliderKeyStep(WPARAM key, std::string name)
{
    return [key, name]() -> std::string {
        const HWND focus = Manager().focus();
        const WindowRecord* control = Manager().find(focus);
        if (!control || control->control != ControlKind::ScrollBar)
            return "the control with the focus is no slider: key " + name + " goes nowhere";
        UserSliderKey(focus, key, true);
        UserSliderKey(focus, key, false);
        return {};
    };
}

std::string Key(ScriptWords& words, Work& work)
{
    const std::string_view word = words.next();
    const std::optional<ScriptKey> key = Lookup(keys, word);
    if (!key)
        return "key must be " + NamesOf(keys) + ", not \"" + std::string(word) + "\"";
    const WindowRecord* window = ActiveWindow();
    if (!window || window->kind != WindowKind::Dialog)
        return "no dialog is open";
    const HWND handle = window->handle;
    const WPARAM vk = key->key;
    switch (key->target) {
    case KeyTarget::Dialog: work.steps.push_back(Always([handle, vk] { UserKey(handle, vk); })); break;
    case KeyTarget::Tab: work.steps.push_back(Always([handle] { UserTab(handle, false); })); break;
    case KeyTarget::BackTab: work.steps.push_back(Always([handle] { UserTab(handle, true); })); break;
    case KeyTarget::Slider: work.steps.push_back(SliderKeyStep(vk, std::string(word))); break;
    }
    return NothingMore(words);
}

// A key of the dialog's own pressed and let go, as the musician does: Ctrl+Z, Ctrl+Y.
std::string DialogKey(ScriptWords& words, Work& work, WORD key, BYTE modifiers, const char* name)
{
    const WindowRecord* window = ActiveWindow();
    if (!window || window->kind != WindowKind::Dialog)
        return "no dialog is open";
    const HWND handle = window->handle;
    work.steps.push_back([handle, key, modifiers, name]() -> std::string {
        const bool taken = UserDialogKey(handle, key, modifiers, KeyMotion::Press, FocusTakesTyping());
        UserDialogKey(handle, key, modifiers, KeyMotion::Release, FocusTakesTyping());
        return taken ? "" : std::string("the active dialog takes no ") + name;
    });
    return NothingMore(words);
}

std::string Undo(ScriptWords& words, Work& work) { return DialogKey(words, work, 'Z', FCONTROL, "Ctrl+Z"); }
std::string Redo(ScriptWords& words, Work& work) { return DialogKey(words, work, 'Y', FCONTROL, "Ctrl+Y"); }

constexpr Named<WPARAM> scrollCodes[] = {
    {"lineup", SB_LINEUP},       {"linedown", SB_LINEDOWN},           {"pageup", SB_PAGEUP},
    {"pagedown", SB_PAGEDOWN},   {"thumbposition", SB_THUMBPOSITION}, {"thumbtrack", SB_THUMBTRACK},
    {"top", SB_TOP},             {"bottom", SB_BOTTOM},               {"endscroll", SB_ENDSCROLL},
};

std::string Scroll(ScriptWords& words, Work& work)
{
    WindowRecord* bar = nullptr;
    if (std::string error = FindUsableControl(words, bar, IsScrollBar, "a scroll bar"); !error.empty())
        return error;
    const std::string_view codeWord = words.next();
    const std::optional<WPARAM> code = Lookup(scrollCodes, codeWord);
    if (!code)
        return "scroll code must be " + NamesOf(scrollCodes) + ", not \"" + std::string(codeWord) + "\"";
    // Without a position the thumb stays where it is; the other codes carry none.
    const bool thumb = *code == SB_THUMBTRACK || *code == SB_THUMBPOSITION;
    int position = thumb ? bar->scroll.position : 0;
    if (!words.atEnd()) {
        const std::string_view word = words.next();
        const std::optional<int> given = ParseNumber(word);
        if (!given)
            return BadNumber(word, "a position");
        position = *given;
    }
    const HWND handle = bar->handle;
    const WPARAM scrollCode = *code;
    work.steps.push_back(Always([handle, scrollCode, position] { UserScroll(handle, scrollCode, position); }));
    return NothingMore(words);
}

constexpr Named<int> wheelTurns[] = {{"up", 1}, {"down", -1}};

// One notch of the mouse wheel over a slider or combo box, focused or not.
std::string Wheel(ScriptWords& words, Work& work)
{
    WindowRecord* control = nullptr;
    if (std::string error = FindUsableControl(words, control, [](const WindowRecord& c) { return IsScrollBar(c) || HasLines(c); },
                                              "a slider, list or combo box");
        !error.empty())
        return error;
    const std::string_view word = words.next();
    const std::optional<int> notches = Lookup(wheelTurns, word);
    if (!notches)
        return "wheel turns " + NamesOf(wheelTurns) + ", not \"" + std::string(word) + "\"";
    const HWND handle = control->handle;
    const int turn = *notches;
    work.steps.push_back(Always([handle, turn] { UserWheel(handle, turn); }));
    return NothingMore(words);
}

// The line named by the next word, which the box must hold.
std::string FindLine(ScriptWords& words, const WindowRecord& box, int& line)
{
    const std::string_view word = words.next();
    const std::optional<int> index = ParseNumber(word);
    if (!index)
        return BadNumber(word, "a line index");
    if (*index < 0 || *index >= static_cast<int>(box.list.lines.size()))
        return "control " + std::to_string(box.id) + " has no line " + std::to_string(*index) + " ("
            + std::to_string(box.list.lines.size()) + " lines)";
    line = *index;
    return {};
}

std::string Select(ScriptWords& words, Work& work)
{
    WindowRecord* box = nullptr;
    if (std::string error = FindUsableControl(words, box, HasLines, "a list or combo box"); !error.empty())
        return error;
    int line = 0;
    if (std::string error = FindLine(words, *box, line); !error.empty())
        return error;
    const HWND handle = box->handle;
    // A user opens a drop-down list, picks the line and the list closes again.
    const bool dropsDown = HasDropDownList(*box);
    if (dropsDown)
        work.steps.push_back(Always([handle] { UserDropDown(handle, true); }));
    work.steps.push_back(Always([handle, line] { UserSelect(handle, line, false); }));
    if (dropsDown)
        work.steps.push_back(Always([handle] { UserDropDown(handle, false); }));
    return NothingMore(words);
}

std::string DoubleClick(ScriptWords& words, Work& work)
{
    WindowRecord* list = nullptr;
    if (std::string error = FindUsableControl(words, list, IsListBox, "a list box"); !error.empty())
        return error;
    int line = 0;
    if (std::string error = FindLine(words, *list, line); !error.empty())
        return error;
    const HWND handle = list->handle;
    work.steps.push_back(Always([handle, line] { UserSelect(handle, line, true); }));
    return NothingMore(words);
}

// The box gets the focus, changes as the user makes them, then the focus goes back to its window.
void Edit(Work& work, const WindowRecord& box, const std::string& typed)
{
    const HWND handle = box.handle;
    const HWND window = box.parent;
    work.steps.push_back(Always([handle] { UserFocus(handle); }));
    if (typed.empty())
        work.steps.push_back(Always([handle] { UserType(handle, ""); }));
    // Each character takes the place of what the box has selected then, or
    // goes after the end of what it holds.
    for (const char c : typed) {
        work.steps.push_back([handle, c]() -> std::string {
            const WindowRecord* record = Manager().find(handle);
            if (!record)
                return "the edit box has gone";
            const std::string& text = record->text;
            const std::size_t start = std::min(static_cast<std::size_t>(record->selectionStart), text.size());
            const std::size_t end = std::max(start, std::min(static_cast<std::size_t>(record->selectionEnd), text.size()));
            UserType(handle, start == end ? text + c : text.substr(0, start) + c + text.substr(end));
            return {};
        });
    }
    work.steps.push_back(Always([window] { UserFocus(window); }));
}

std::string Type(ScriptWords& words, Work& work)
{
    WindowRecord* box = nullptr;
    if (std::string error = FindUsableControl(words, box, TakesText, "an edit box"); !error.empty())
        return error;
    const std::string typed = DecodeBytes(words.rest());
    if (typed.empty())
        return "nothing to type (clear empties a box)";
    Edit(work, *box, typed);
    return {};
}

std::string Clear(ScriptWords& words, Work& work)
{
    WindowRecord* box = nullptr;
    if (std::string error = FindUsableControl(words, box, TakesText, "an edit box"); !error.empty())
        return error;
    Edit(work, *box, "");
    return NothingMore(words);
}

constexpr Named<int> answers[] = {
    {"OK", IDOK},       {"Cancel", IDCANCEL}, {"Yes", IDYES},       {"No", IDNO},
    {"Abort", IDABORT}, {"Retry", IDRETRY},   {"Ignore", IDIGNORE},
};

std::string Answer(ScriptWords& words, Work&)
{
    const std::string_view word = words.next();
    const std::optional<int> button = Lookup(answers, word);
    if (!button)
        return "answer must be " + NamesOf(answers) + ", not \"" + std::string(word) + "\"";
    TheHeadlessBackend().queueAnswer(*button);
    return NothingMore(words);
}

// The damage kinds of the simulator's next answer, in the words of a script.
constexpr Named<AnswerDamage> damages[] = {
    {"none", AnswerDamage::None},
    {"wrong-device-number", AnswerDamage::WrongDeviceNumber},
    {"wrong-identity", AnswerDamage::WrongIdentity},
    {"wrong-byte-count", AnswerDamage::WrongByteCount},
    {"wrong-checksum", AnswerDamage::WrongChecksum},
    {"wrong-end-byte", AnswerDamage::WrongEndByte},
    {"one-byte-short", AnswerDamage::OneByteShort},
    {"one-byte-long", AnswerDamage::OneByteLong},
    {"junk-before-start", AnswerDamage::JunkBeforeStart},
};

constexpr int LAST_DEVICE = 15;   // device numbers 0..15, the n of F0 43 1n

std::string Synth(ScriptWords& words, Work&)
{
    Tx81zSimulator& synth = TheMachine().simulator();
    const std::string_view what = words.next();
    if (SameWord(what, "on") || SameWord(what, "off")) {
        synth.setPowered(SameWord(what, "on"));
    } else if (SameWord(what, "device")) {
        const std::string_view word = words.next();
        const std::optional<int> device = ParseNumber(word);
        if (!device)
            return BadNumber(word, "a device number");
        if (*device < 0 || *device > LAST_DEVICE)
            return "device number must be 0.." + std::to_string(LAST_DEVICE) + ", not " + std::to_string(*device);
        synth.setDevice(*device);
    } else if (SameWord(what, "damage")) {
        const std::string_view word = words.next();
        const std::optional<AnswerDamage> damage = Lookup(damages, word);
        if (!damage)
            return "damage must be " + NamesOf(damages) + ", not \"" + std::string(word) + "\"";
        synth.damageNextAnswer(*damage);
    } else {
        return "synth takes on, off, device N or damage KIND, not \"" + std::string(what) + "\"";
    }
    return NothingMore(words);
}

constexpr Named<bool> interfaceStates[] = {{"present", true}, {"absent", false}};

std::string Interface(ScriptWords& words, Work&)
{
    const std::string_view word = words.next();
    const std::optional<bool> present = Lookup(interfaceStates, word);
    if (!present)
        return "interface must be " + NamesOf(interfaceStates) + ", not \"" + std::string(word) + "\"";
    TheMachine().setInterfacePresent(*present);
    return NothingMore(words);
}

std::string Show(ScriptWords& words, Work& work)
{
    WindowRecord* control = nullptr;
    if (std::string error = FindControl(words, control); !error.empty())
        return error;
    if (std::string error = NothingMore(words); !error.empty())
        return error;
    work.out << "state: " << DescribeControl(*control) << '\n';
    return {};
}

std::string Dump(ScriptWords& words, Work& work)
{
    if (std::string error = NothingMore(words); !error.empty())
        return error;
    const WindowRecord* window = ActiveWindow();
    if (!window)
        return "no window is open";
    work.out << "state: " << DescribeWindow(*window) << '\n';
    for (const HWND child : window->children) {
        if (const WindowRecord* control = Manager().find(child))
            work.out << "state: " << DescribeControl(*control) << '\n';
    }
    return {};
}

// The words a verb takes from one of the tables above, for the usage.
std::string KeyNames() { return "KEY: " + NamesOf(keys); }
std::string ScrollCodes() { return "CODE: " + NamesOf(scrollCodes); }
std::string AnswerNames() { return "BUTTON: " + NamesOf(answers); }
std::string SynthWords() { return "KIND: " + NamesOf(damages); }

struct VerbEntry {
    std::string_view name;
    Verb verb;
    bool needsWindow;
    std::string_view arguments;   // what follows the verb word, as the usage shows it
    std::string_view does;        // what the line does, in a few words
    std::string (*words)();       // the words the arguments are chosen from; null when free
};

constexpr VerbEntry verbs[] = {
    {"menu", Menu, true, "ID", "chooses the menu item ID of the active window", nullptr},
    {"click", Click, true, "ID", "clicks the button ID", nullptr},
    {"rclick", RightClick, true, "[X Y]", "right-clicks the active window at X Y (its middle without them)", nullptr},
    {"key", Key, true, "KEY", "presses and lets go a key (arrows, pages, home, end: of the slider with the focus)",
     KeyNames},
    {"focus", Focus, true, "ID", "gives control ID the focus, as a click or Tab does", nullptr},
    {"scroll", Scroll, true, "ID CODE [POS]", "moves the scroll bar ID as its arrows, pages or thumb do",
     ScrollCodes},
    {"wheel", Wheel, true, "ID up|down", "turns the mouse wheel one notch over slider, list or combo box ID",
     nullptr},
    {"select", Select, true, "ID INDEX", "picks line INDEX (from 0) of list or combo box ID", nullptr},
    {"dblclick", DoubleClick, true, "ID INDEX", "double-clicks line INDEX of list box ID", nullptr},
    {"type", Type, true, "ID TEXT", "types TEXT into edit box ID, a character at a time (\\xHH is a byte)",
     nullptr},
    {"clear", Clear, true, "ID", "empties edit box ID", nullptr},
    {"undo", Undo, true, "", "presses Ctrl+Z in the active dialog", nullptr},
    {"redo", Redo, true, "", "presses Ctrl+Y in the active dialog", nullptr},
    {"answer", Answer, false, "BUTTON", "the button the next message box is answered with (else its first)",
     AnswerNames},
    {"synth", Synth, false, "on|off | device 0..15 | damage KIND",
     "switches the simulated TX81Z on or off, moves its device number, damages its next answer", SynthWords},
    {"interface", Interface, false, "present|absent", "puts the MPU-401 at its port or takes it away",
     nullptr},
    {"show", Show, true, "ID", "prints a state: line for control ID", nullptr},
    {"dump", Dump, true, "", "prints state: lines for the active window and each of its controls", nullptr},
};

const VerbEntry* FindVerb(std::string_view word)
{
    for (const VerbEntry& entry : verbs) {
        if (SameWord(entry.name, word))
            return &entry;
    }
    return nullptr;
}

} // namespace

bool IsComment(std::string_view line)
{
    ScriptWords words(line);
    const std::string_view first = words.next();
    return first.empty() || first.front() == '#';
}

LineWork CarryOut(std::string_view line, std::ostream& out)
{
    LineWork work;
    if (IsComment(line))
        return work;
    ScriptWords words(line);
    const std::string_view verbWord = words.next();
    const VerbEntry* entry = FindVerb(verbWord);
    if (!entry) {
        work.error = "unknown verb \"" + std::string(verbWord) + "\"";
        return work;
    }
    Work context{work.steps, out};
    work.error = entry->verb(words, context);
    if (!work.error.empty())
        work.steps.clear();
    return work;
}

namespace {

constexpr std::size_t USAGE_COLUMN = 28;   // where the words of what a line does start
constexpr std::size_t USAGE_WIDTH = 104;   // the longest line a list of words is let run to

// The text starting at the column; on a line of its own when the start runs past it.
void AddColumn(std::string& usage, std::string start, std::string_view text)
{
    if (start.size() >= USAGE_COLUMN) {
        usage += start + '\n';
        start.clear();
    }
    start.resize(USAGE_COLUMN, ' ');
    usage += start + std::string(text) + '\n';
}

// A list of words "A|B|C" under the column, broken after a '|' where it grows too long.
void AddWords(std::string& usage, std::string_view words)
{
    while (!words.empty()) {
        std::size_t cut = words.size();
        if (USAGE_COLUMN + cut > USAGE_WIDTH) {
            cut = words.rfind('|', USAGE_WIDTH - USAGE_COLUMN);
            cut = cut == std::string_view::npos ? words.size() : cut + 1;
        }
        usage += std::string(USAGE_COLUMN, ' ') + std::string(words.substr(0, cut)) + '\n';
        words.remove_prefix(cut);
    }
}

} // namespace

std::string ScriptUsage()
{
    std::string usage;
    for (const VerbEntry& entry : verbs) {
        std::string start = "  " + std::string(entry.name);
        if (!entry.arguments.empty())
            start += " " + std::string(entry.arguments);
        AddColumn(usage, start, entry.does);
        if (entry.words)
            AddWords(usage, entry.words());
    }
    AddColumn(usage, "  # TEXT", "a comment; blank lines are skipped too");
    return usage;
}

bool NeedsNoWindow(std::string_view line)
{
    if (IsComment(line))
        return true;
    ScriptWords words(line);
    const VerbEntry* entry = FindVerb(words.next());
    return entry && !entry->needsWindow;
}
