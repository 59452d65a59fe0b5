// The driver tests' program: what each control of its PARAMS dialog does is logged or shown, so a script can see it.
#include "test_program.h"

#include <string>
#include <vector>

#include "backend.h"
#include "msgbox.h"
#include "ports.h"
#include "user.h"

namespace {

constexpr const char* RESOURCES = R"(
TESTMENU MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Params...", 100
        MENUITEM "&About...", 101
        MENUITEM "&Help", 102
        MENUITEM "&Never", 103, GRAYED
        MENUITEM "&Fail", 104
    END
END

PARAMS DIALOG 10, 10, 200, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Params"
BEGIN
    PUSHBUTTON "Send", 201, 10, 10, 40, 14
    AUTOCHECKBOX "Sync", 202, 60, 10, 40, 10
    EDITTEXT 203, 10, 30, 80, 12
    COMBOBOX 204, 100, 30, 40, 80, CBS_DROPDOWNLIST | WS_TABSTOP
    LISTBOX 205, 10, 50, 60, 40
    SCROLLBAR 206, 80, 50, 100, 10
    PUSHBUTTON "About...", 207, 10, 100, 40, 14
    PUSHBUTTON "Ask", 208, 60, 100, 40, 14
    LTEXT "", 209, 10, 120, 180, 8
    PUSHBUTTON "Off", 210, 110, 100, 40, 14, WS_DISABLED
    DEFPUSHBUTTON "OK", IDOK, 60, 130, 40, 14
    PUSHBUTTON "Cancel", IDCANCEL, 110, 130, 40, 14
END

ABOUT DIALOG 20, 20, 120, 60
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "About"
BEGIN
    CTEXT "Test program", 301, 10, 10, 100, 8
    DEFPUSHBUTTON "OK", IDOK, 40, 40, 40, 14
END
)";

constexpr unsigned MPU_DATA = 0x330;
constexpr unsigned MPU_COMMAND = 0x331;   // status when read
constexpr int MPU_NOTHING_TO_READ = 0x80;
constexpr int MPU_ACKNOWLEDGE = 0xFE;
constexpr int MPU_RESET = 0xFF;
constexpr int MPU_FORWARD_SYSEX = 0x97;
constexpr int MPU_SEND_SYSEX = 0xDF;
constexpr int POLLS = 100;

bool stubbornMain = false;
std::string controlLog;   // the notifications PARAMS had, shown in its control 209

bool MpuCommand(int code)
{
    outp(MPU_COMMAND, code);
    for (int poll = 0; poll < POLLS; ++poll) {
        if ((inp(MPU_COMMAND) & MPU_NOTHING_TO_READ) == 0)
            return inp(MPU_DATA) == MPU_ACKNOWLEDGE;
    }
    return false;
}

bool SendSysEx(const std::vector<int>& message)
{
    if (!MpuCommand(MPU_SEND_SYSEX))
        return false;
    for (int byte : message)
        outp(MPU_DATA, byte);
    return true;
}

// Asks the instrument on device 0 for its voice edit buffer; the answer's bytes.
std::vector<int> AskVoice()
{
    std::vector<int> answer;
    if (!MpuCommand(MPU_RESET) || !MpuCommand(MPU_FORWARD_SYSEX) || !SendSysEx({0xF0, 0x43, 0x20, 0x03, 0xF7}))
        return answer;
    while ((inp(MPU_COMMAND) & MPU_NOTHING_TO_READ) == 0)
        answer.push_back(inp(MPU_DATA));
    return answer;
}

void Log(HWND hDlg, const std::string& entry)
{
    controlLog += entry + ";";
    SetDlgItemText(hDlg, 209, controlLog.c_str());
}

void Fill(HWND hDlg, int id, UINT addMessage, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        SendDlgItemMessage(hDlg, id, addMessage, 0, line);
}

void Ask(HWND hDlg)
{
    const std::vector<int> answer = AskVoice();
    const std::string text = answer.size() > 2 ? std::to_string(answer.size()) + " bytes from device "
                                                     + std::to_string(answer[2] & 0x0F)
                                               : "No answer";
    MessageBox(hDlg, text.c_str(), "Params", MB_OK);
}

void Send(HWND hDlg)
{
    const int value = GetScrollPos(GetDlgItem(hDlg, 206), SB_CTL);
    if (!SendSysEx({0xF0, 0x43, 0x10, 0x12, 0x27, value, 0xF7}))
        MessageBox(hDlg, "MPU-401 does not answer", "Params", MB_OK | MB_ICONSTOP);
}

BOOL AboutProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(hDlg, static_cast<int>(wParam));
        return TRUE;
    }
    return FALSE;
}

void Command(HWND hDlg, WPARAM id, WORD code)
{
    const std::string n = std::to_string(id);
    switch (id) {
    case 201:
        Send(hDlg);
        break;
    case 203: {
        char text[64];
        GetDlgItemText(hDlg, 203, text, sizeof text);
        if (code == EN_CHANGE)
            SetWindowText(hDlg, (std::string("Params: ") + text).c_str());
        else if (code == EN_SETFOCUS || code == EN_KILLFOCUS)
            Log(hDlg, code == EN_SETFOCUS ? "efocus" : "eblur");
        break;
    }
    case 204:
        if (code == CBN_DROPDOWN || code == CBN_CLOSEUP)
            Log(hDlg, code == CBN_DROPDOWN ? "drop" : "closeup");
        else if (code == CBN_SELCHANGE)
            Log(hDlg, "csel " + std::to_string(SendDlgItemMessage(hDlg, 204, CB_GETCURSEL, 0, 0)));
        break;
    case 205:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
            Log(hDlg, (code == LBN_DBLCLK ? "ldbl " : "lsel ")
                          + std::to_string(SendDlgItemMessage(hDlg, 205, LB_GETCURSEL, 0, 0)));
        break;
    case 207:
        DialogBox(0, "ABOUT", hDlg, AboutProc);
        break;
    case 208:
        Ask(hDlg);
        break;
    case IDOK:
    case IDCANCEL:
        EndDialog(hDlg, static_cast<int>(id));
        break;
    default:
        break;
    }
}

BOOL ParamsProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        controlLog.clear();
        Fill(hDlg, 204, CB_ADDSTRING, {"One", "Two", "Three"});
        SendDlgItemMessage(hDlg, 204, CB_SETCURSEL, 0, 0);
        Fill(hDlg, 205, LB_ADDSTRING, {"A", "B", "C"});
        SetScrollRange(GetDlgItem(hDlg, 206), SB_CTL, 0, 31, FALSE);
        return TRUE;
    case WM_COMMAND:
        Command(hDlg, wParam, HIWORD(lParam));
        return TRUE;
    case WM_HSCROLL:
        Log(hDlg, "scroll " + std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)));
        if (wParam == SB_THUMBPOSITION)
            SetScrollPos(GetDlgItem(hDlg, 206), SB_CTL, LOWORD(lParam), TRUE);
        return TRUE;
    case WM_RBUTTONDOWN: {
        const std::string text = "Right click at " + std::to_string(LOWORD(lParam)) + ","
            + std::to_string(HIWORD(lParam)) + ". Close?";
        if (MessageBox(hDlg, text.c_str(), "Params", MB_YESNO) == IDYES)
            EndDialog(hDlg, 42);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

LRESULT MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        if (wParam == 100)
            DialogBox(0, "PARAMS", hWnd, ParamsProc);
        else if (wParam == 101)
            DialogBox(0, "ABOUT", hWnd, AboutProc);
        else if (wParam == 102)
            CurrentBackend().showHelp("/help/pages/testhelp.html");
        else if (wParam == 104)
            PostQuitMessage(3);
        return 0;
    case WM_CLOSE:
        if (!stubbornMain && MessageBox(hWnd, "Quit?", "Test", MB_YESNO) == IDYES)
            DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

} // namespace

const char* TestProgramResources()
{
    return RESOURCES;
}

void SetTestProgramStubborn(bool stubborn)
{
    stubbornMain = stubborn;
}

int TestProgram()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = "TestMain";
    RegisterClass(&wc);
    const HWND main = CreateWindow("TestMain", "Test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0,
                                   LoadMenu(0, "TESTMENU"), 0, nullptr);
    if (!main)
        return 1;
    ShowWindow(main, SW_SHOW);
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return static_cast<int>(message.wParam);
}
