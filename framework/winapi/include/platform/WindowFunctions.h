// The window system's plain functions where the platform has none, over the window driver of the
// running application.
#pragma once

#include "framework/core/GdiObject.h"
#include "framework/core/Types.h"
#include "framework/wnd/Msg.h"
#include "framework/wnd/WindowConstants.h"

// Queues a message for an own window. For another process's window only WM_CLOSE can be
// posted; it arrives there as WM_CLOSE. FALSE for a window that does not exist or a full queue.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
// The platform's default processing of a message.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// WM_TIMER for hWnd every uElapse ms. Returns the identifier, or 0 when the platform refuses it.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// SM_CXSCREEN, SM_CYSCREEN: the primary screen. 0 for any other index.
int GetSystemMetrics(int nIndex);
// NULL hides the pointer over this process's windows. Returns the previous cursor.
HCURSOR SetCursor(HCURSOR hCursor);

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
// Copies at most nMaxCount - 1 bytes of the title and a NUL; the number of bytes copied.
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);

// With neither class nor title: the first top-level window, in stacking order from the top.
HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);

// GW_HWNDNEXT: the top-level window below hWnd, 0 at the end of the list. GW_HWNDFIRST: the top.
HWND GetWindow(HWND hWnd, UINT uCmd);

// (0, 0, width, height) of the client area of any window, own or foreign; FALSE (and an empty
// rectangle) once the window is gone, which is also how a preview learns that its host window
// has been closed.
BOOL GetClientRect(HWND hwnd, RECT* rect);
