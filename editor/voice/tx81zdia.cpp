// The algorithm diagram: operator boxes with wave, frequency, level and envelope, wired as the algorithm says.
#include "tx81zdia.h"

#include <algorithm>

#include "tx81zfil.h"
#include "tx81zvp1.h"
#include "wcl.h"

namespace {

constexpr int ALGORITHMS = 8;
constexpr int WAVES = 8;
constexpr const char* alg_bmp[ALGORITHMS] = {"ALG1", "ALG2", "ALG3", "ALG4", "ALG5", "ALG6", "ALG7", "ALG8"};
constexpr const char* wave_bmp[WAVES] = {"WAVE1", "WAVE2", "WAVE3", "WAVE4", "WAVE5", "WAVE6", "WAVE7", "WAVE8"};

// Top-left corner of each operator's box, OP1..OP4, by algorithm.
constexpr PosXY PosOper[ALGORITHMS][4] = {
    {{440, 105}, {310, 105}, {180, 105}, {50, 105}}, {{440, 105}, {310, 105}, {180, 10}, {180, 200}},
    {{440, 105}, {310, 10}, {180, 10}, {310, 200}},  {{440, 105}, {310, 10}, {310, 200}, {180, 200}},
    {{310, 10}, {180, 10}, {310, 105}, {180, 105}},  {{310, 10}, {310, 105}, {310, 200}, {180, 105}},
    {{310, 10}, {310, 105}, {310, 200}, {180, 200}}, {{250, 10}, {250, 105}, {250, 200}, {250, 295}},
};

// One wire of an algorithm: operator from (1..4) to operator to, or to the output when to is 0.
struct Link {
    int from, to;
};
constexpr int OUT = 0;
constexpr int MAX_LINKS = 6;
// The wires of each algorithm in drawing order; unused entries have from 0.
constexpr Link Links[ALGORITHMS][MAX_LINKS] = {
    {{4, 3}, {3, 2}, {2, 1}, {1, OUT}},
    {{4, 2}, {3, 2}, {2, 1}, {1, OUT}},
    {{4, 1}, {3, 2}, {2, 1}, {1, OUT}},
    {{4, 3}, {3, 1}, {2, 1}, {1, OUT}},
    {{4, 3}, {2, 1}, {3, OUT}, {1, OUT}},
    {{4, 1}, {4, 2}, {4, 3}, {3, OUT}, {2, OUT}, {1, OUT}},
    {{4, 3}, {3, OUT}, {2, OUT}, {1, OUT}},
    {{4, OUT}, {3, OUT}, {2, OUT}, {1, OUT}},
};

void DrawLeft(HDC hDC, const char* text, int left, int top, int right, int bottom, UINT align)
{
    RECT box{left, top, right, bottom};
    DrawText(hDC, text, -1, &box, align);
}

void CopyBitmap(HDC hDC, HDC hMemoryDC, const char* name, int x, int y, int width, int height)
{
    const HBITMAP hBitmap = LoadBitmap(Main::hInstance, name);
    if (!hBitmap)
        return;
    if (const HGDIOBJ hOld = SelectObject(hMemoryDC, hBitmap)) {
        BitBlt(hDC, x, y, width, height, hMemoryDC, 0, 0, SRCCOPY);
        SelectObject(hMemoryDC, hOld);
    }
    DeleteObject(hBitmap);
}

} // namespace

OperDiag::OperDiag(HDC Init_hDC, HDC Init_hMemoryDC, PosXY Init_pos, int op, int wave, const char* freqstr, int level)
    : pos(Init_pos), hDC(Init_hDC), hMemoryDC(Init_hMemoryDC)
{
    const int x = pos.x;
    const int y = pos.y;
    const HBRUSH hBrush = CreateSolidBrush(RGB(255, 255, 255));
    const HPEN hPen = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    const HGDIOBJ hOldBrush = hBrush ? SelectObject(hDC, hBrush) : 0;
    const HGDIOBJ hOldPen = hPen ? SelectObject(hDC, hPen) : 0;
    Rectangle(hDC, x, y, x + xsz, y + ysz);
    if (hPen) {
        SelectObject(hDC, hOldPen);
        DeleteObject(hPen);
    }
    const char digit[2] = {static_cast<char>('1' + op), '\0'};
    DrawLeft(hDC, digit, x + 1, y + 1, x + 15, y + 15, DT_LEFT);
    DrawLeft(hDC, freqstr, x + xsz / 2 - 5, y + 1, x + xsz - 3, y + 15, DT_LEFT);
    char text[16];
    wsprintf(text, "OUT=%u", static_cast<unsigned>(level));
    DrawLeft(hDC, text, x + xsz / 2 - 5, y + 16, x + xsz - 3, y + 32, DT_LEFT);
    if (wave >= 0 && wave < WAVES)
        CopyBitmap(hDC, hMemoryDC, wave_bmp[wave], x + 12, y + 5, 40, 20);
    if (hBrush) {
        SelectObject(hDC, hOldBrush);
        DeleteObject(hBrush);
    }
}

void OperDiag::PutFB(int fb)
{
    char text[16];
    wsprintf(text, "FB=%d", fb);
    DrawLeft(hDC, text, pos.x + xsz / 2 - 5, pos.y + 32, pos.x + xsz - 3, pos.y + 46, DT_RIGHT);
}

void OperDiag::PutEG(int ar, int d1r, int d1l, int d2r, int rr)
{
    const int x0 = pos.x + 3;
    MoveTo(hDC, x0, pos.y + ysz - 3);
    const int x1 = x0 + (31 - ar);
    const int y1 = pos.y + ysz / 2;
    LineTo(hDC, x1, y1);
    const int t = (2 * (31 - d1r) * d1l) / ysz;
    const int x2 = x1 + (31 - d1r) - t;
    const int y2 = pos.y + ysz - (ysz * d1l) / 30;
    LineTo(hDC, x2, y2);
    const int x3 = x2 + 50;
    const int y3 = std::min(y2 + d2r, pos.y + ysz);
    LineTo(hDC, x3, y3);
    const int x4 = std::min(x3 + 2 * (15 - rr), pos.x + xsz);
    LineTo(hDC, x4, pos.y + ysz);
}

void OperDiag::LinkTo(OperDiag& Op)
{
    const int outx = GetOutletX();
    const int outy = GetOutletY();
    if (&Op != this) {
        MoveTo(hDC, outx, outy);
        LineTo(hDC, Op.GetInletX(), Op.GetInletY());
        return;
    }
    const int inx = GetInletX();
    const int iny = GetInletY();
    MoveTo(hDC, outx, outy);
    LineTo(hDC, outx + 5, outy + 5);
    LineTo(hDC, outx + 5, outy + ysz * 3 / 4);
    LineTo(hDC, inx - 5, outy + 60);
    LineTo(hDC, inx - 5, iny + 5);
    LineTo(hDC, inx, iny);
}

void OperDiag::LinkTo()
{
    MoveTo(hDC, GetOutletX(), GetOutletY());
    LineTo(hDC, GetOutletX() + 10, GetInletY());
}

void ShowAlgorithm(HDC hDC, HDC hMemoryDC, int alg)
{
    if (alg >= 0 && alg < ALGORITHMS)
        CopyBitmap(hDC, hMemoryDC, alg_bmp[alg], 10, 10, 72, 72);
}

void MyPaint(HWND hWnd)
{
    const HDC hDC = GetDC(hWnd);
    const HDC hMemoryDC = CreateCompatibleDC(hDC);
    const int algor = vb.alg;
    ShowAlgorithm(hDC, hMemoryDC, algor);
    // An algorithm outside the table has no layout: its boxes stand where ALG 1's do, unwired.
    const int layout = algor >= 0 && algor < ALGORITHMS ? algor : 0;
    OPPage1* panels[4] = {&v1->op1, &v1->op2, &v1->op3, &v1->op4};
    OperDiag* boxes[4] = {};
    for (int k = 0; k < 4; ++k) {
        const int slot = fix(k);
        boxes[k] = new OperDiag(hDC, hMemoryDC, PosOper[layout][k], k, ab.op[slot].opw,
                                panels[k]->FreqValue.AskValue(), vb.op[slot].out);
    }
    boxes[3]->PutFB(vb.fbl);
    for (int k = 0; k < 4; ++k) {
        const VCED_OP& op = vb.op[fix(k)];
        boxes[k]->PutEG(op.ar, op.d1r, op.d1l, op.d2r, op.rr);
    }
    if (vb.fbl != 0)
        boxes[3]->LinkTo(*boxes[3]);
    if (layout == algor) {
        for (const Link& link : Links[algor]) {
            if (link.from == 0)
                break;
            if (link.to == OUT)
                boxes[link.from - 1]->LinkTo();
            else
                boxes[link.from - 1]->LinkTo(*boxes[link.to - 1]);
        }
    }
    for (OperDiag* box : boxes)
        delete box;
    DeleteDC(hMemoryDC);
    ValidateRect(hWnd, nullptr);
    ReleaseDC(hWnd, hDC);
}

namespace {

// "Algorithm Diagram: ALG 5 [DynomiteEP]": what the window shows, and of which voice.
void Retitle(HWND hDlg)
{
    char title[64];
    if (vb.alg >= 0 && vb.alg < ALGORITHMS)
        wsprintf(title, "Algorithm Diagram: ALG %d [%-10.10s]", vb.alg + 1, vb.voicename);
    else
        wsprintf(title, "Algorithm Diagram [%-10.10s]", vb.voicename);
    SetWindowText(hDlg, title);
}

} // namespace

BOOL DIAGRAM_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM)
{
    switch (mess) {
    case WM_PAINT:
        MyPaint(hDlg);
        return FALSE;
    case WM_INITDIALOG:
        Retitle(hDlg);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, 1);
            return TRUE;
        }
        return FALSE;
    case WM_RBUTTONDOWN:
        EndDialog(hDlg, 1);
        return TRUE;
    default: return FALSE;
    }
}

void ShowDiagram(HWND hDlg) { ModalDialog("BLANK", DIAGRAM_DIAL, hDlg); }
