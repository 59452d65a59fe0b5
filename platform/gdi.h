// The GDI services the program calls: device contexts, pens, brushes, bitmaps, lines, shapes and text.
#pragma once
#include "win16.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);   // validates the window; erases it first when asked
void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
void ValidateRect(HWND hWnd, const RECT* lpRect);   // a null rectangle: the whole client area

HDC CreateCompatibleDC(HDC hDC);   // a memory context to copy bitmaps from
BOOL DeleteDC(HDC hDC);
// Selects a pen, brush or (into a memory context) bitmap; the object it
// replaces, or 0 when the object cannot be selected there.
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject);
BOOL DeleteObject(HGDIOBJ hObject);   // stock objects are never deleted
HGDIOBJ GetStockObject(int fnObject);
HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF crColor);
HBRUSH CreateSolidBrush(COLORREF crColor);
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName);   // 0 when there is no such bitmap

// Copies w x h pixels from (xSrc, ySrc) of the bitmap selected into the
// memory context hdcSrc to (x, y) of hdcDest. Only SRCCOPY is known.
BOOL BitBlt(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int xSrc, int ySrc, DWORD dwRop);
DWORD MoveTo(HDC hDC, int x, int y);   // the previous position, x in the low word
BOOL LineTo(HDC hDC, int x, int y);
BOOL Rectangle(HDC hDC, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hDC, int left, int top, int right, int bottom);
// Draws nCount characters of lpString (-1: to its terminator) in lpRect; the height drawn.
int DrawText(HDC hDC, LPCSTR lpString, int nCount, RECT* lpRect, UINT uFormat);
BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int nCount);
COLORREF SetTextColor(HDC hDC, COLORREF crColor);
COLORREF SetBkColor(HDC hDC, COLORREF crColor);
int SetBkMode(HDC hDC, int iBkMode);
