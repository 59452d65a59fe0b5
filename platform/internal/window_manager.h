// The windowing layer's own state: every window and control with its text, state, menu and drawing, the queue, focus and the dialog stack.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources.h"
#include "user.h"

enum class WindowKind { TopLevel, Dialog, Control };
enum class ControlKind { None, Button, Static, Edit, ListBox, ComboBox, ScrollBar };

// One thing drawn into a window by the program, in window pixels.
struct Primitive {
    enum class Kind { Line, Rectangle, Ellipse, Text, Bitmap };
    Kind kind = Kind::Line;
    RECT box{};                  // line: from (left, top) to (right, bottom); bitmap: destination
    COLORREF pen = 0;            // pen colour
    int penWidth = 1;
    int penStyle = PS_SOLID;     // PS_NULL draws no outline
    COLORREF brush = 0xFFFFFF;   // fill of rectangles and ellipses
    bool hollow = false;         // no fill
    std::string text;
    UINT format = 0;             // DT_ flags of a text
    COLORREF textColor = 0;
    std::shared_ptr<const Image> image;   // bitmap copied
    POINT source{};              // top-left of the copied part of the bitmap
};

struct ScrollState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
};

struct ListState {
    std::vector<std::string> lines;
    int selection = -1;          // -1: no line selected
};

struct WindowRecord {
    HWND handle = 0;
    WindowKind kind = WindowKind::TopLevel;
    ControlKind control = ControlKind::None;
    std::string className;
    DWORD style = 0;
    std::string text;            // caption, control text, edit contents
    RECT frame{};                // pixels: controls within the parent's client area; others on the screen
    HWND parent = 0;             // a control's dialog; a dialog's owner
    int id = 0;                  // control id
    bool enabled = true;
    bool visible = false;
    std::vector<BYTE> extra;     // window extra bytes
    WindowProc windowProc = nullptr;
    DialogProc dialogProc = nullptr;
    UINT classStyle = 0;
    HMENU menu = 0;
    std::vector<HWND> children;

    // Painting.
    std::vector<Primitive> display;
    bool needsPaint = false;
    bool needsErase = false;

    // Controls.
    int check = 0;               // buttons: 0, 1 (2 for three-state)
    ScrollState scroll;
    ListState list;              // list box lines, combo box lines
    int textLimit = 0;           // edit: 0 = no limit of its own
    int selectionStart = 0;      // edit: selected text
    int selectionEnd = 0;
    bool dropped = false;        // combo box list shown
    std::deque<std::string> typed;   // edit: texts the user typed, waiting for their message

    // Dialogs.
    std::string templateName;
    bool ended = false;
    int result = 0;
    HWND focusBefore = 0;        // focus when the dialog started, given back at its end
    bool modeless = false;       // made by CreateDialog: runs beside the others, its owner stays enabled
};

// The notifications, beyond the classic ones, that carry user input into
// the layer. They are posted to a control or dialog and acted on when the
// program's loop dispatches them, never inside a backend's own handler.
constexpr UINT IM_CLICK = 0x7F00;      // to a button
constexpr UINT IM_SCROLL = 0x7F01;     // to a scroll bar: wParam scroll code, lParam thumb position
constexpr UINT IM_SELECT = 0x7F02;     // to a list or combo box: wParam line, lParam 1 for a double click
constexpr UINT IM_TYPED = 0x7F03;      // to an edit: the next of its typed texts
constexpr UINT IM_FOCUS = 0x7F04;      // to any window: give it the focus
constexpr UINT IM_KEY = 0x7F05;        // to a dialog: wParam VK_RETURN, VK_ESCAPE, or VK_TAB (lParam 1 with Shift)
constexpr UINT IM_CLOSE = 0x7F06;      // to a window: its close box
constexpr UINT IM_DROPDOWN = 0x7F07;   // to a combo box: wParam 1 shows the list, 0 hides it
constexpr UINT IM_WHEEL = 0x7F08;      // to a control under the pointer: wParam notches, signed, > 0 turned up

class WindowManager {
public:
    static WindowManager& instance();

    WindowRecord* find(HWND handle);
    HWND allocateHandle();
    WindowRecord& add(WindowRecord record);
    void remove(HWND handle);
    std::vector<HWND> windows() const;   // every window, in creation order

    // Classes.
    struct ClassRecord {
        WNDCLASS wc;
        std::string name;
    };
    bool registerClass(const WNDCLASS& wc);
    const ClassRecord* findClass(const std::string& name) const;

    // The queue.
    void post(const MSG& message);
    // A message that carries user input: numbered as a user action when a loop takes it.
    void postInput(const MSG& message);
    void postQuit(int code);
    // The next message for the program's loop, waiting for input when
    // there is none; false with WM_QUIT when the quit message came, or when
    // the backend says no input will ever come again.
    bool next(MSG& message);

    // User actions (see GetUserAction): the number of the input message a
    // loop just took, given once to its dispatch (0 for any other message).
    DWORD takeActionOf(const MSG& message);
    DWORD action() const { return action_; }
    void setAction(DWORD action) { action_ = action; }
    void setActionDoneHook(void (*hook)()) { actionDoneHook_ = hook; }
    // Called each time a loop is about to wait for input, with nothing left
    // in the queue: input from outside the windows (a MIDI keyboard's notes)
    // that came in meanwhile is handled there. nullptr: none.
    void setWaitHook(void (*hook)()) { waitHook_ = hook; }

    // Painting: a window whose update region is not empty.
    void invalidate(HWND handle, bool erase);
    void validate(HWND handle);
    void erase(HWND handle);   // clears the drawing of a window due to be erased
    void draw(HWND handle, Primitive primitive);

    // Focus and activation.
    HWND focus() const;
    HWND setFocus(HWND handle);   // sends the focus messages; the window that had it
    HWND active() const;          // the innermost running dialog, else the first top-level window
    void pushDialog(HWND dialog);
    void popDialog(HWND dialog);
    const std::vector<HWND>& dialogs() const;

    // Tells the backend; every change of a window's state goes through here.
    enum class Change { Text, Enabled, Visible, State, Menu, Drawing, Geometry };
    void changed(HWND handle, Change what);

    void reset();   // forgets every window, class, message and menu (tests)

private:
    std::map<HWND, WindowRecord> records_;
    std::vector<HWND> order_;
    std::vector<ClassRecord> classes_;
    struct Queued {
        MSG message;
        bool input;
    };
    DWORD numberAction(const MSG& message);

    std::deque<Queued> queue_;
    DWORD actions_ = 0;             // user actions numbered so far
    DWORD action_ = 0;              // the one being handled
    MSG taken_{};                   // the input message last taken, and its action
    DWORD takenAction_ = 0;
    bool scrolling_ = false;        // a scroll bar's run of actions is not yet ended
    HWND scrolled_ = 0;
    void (*actionDoneHook_)() = nullptr;
    void (*waitHook_)() = nullptr;
    bool quit_ = false;
    int quitCode_ = 0;
    HWND focus_ = 0;
    std::vector<HWND> dialogStack_;
    WORD nextHandle_ = 0x0100;
};

// Dialog units to pixels: 4 x-units are one average character width, 8
// y-units one character height of the system font, 8 x 16 pixels.
constexpr int DIALOG_BASE_X = 8;
constexpr int DIALOG_BASE_Y = 16;
constexpr int DialogUnitsToPixelsX(int units) { return units * DIALOG_BASE_X / 4; }
constexpr int DialogUnitsToPixelsY(int units) { return units * DIALOG_BASE_Y / 8; }

// Height of a menu bar, taken from the client area of a window that has one.
constexpr int MENU_BAR_HEIGHT = 20;
