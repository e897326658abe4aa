#pragma once

// A window of the dialog layer: the handle of a dialog or of one of its controls, with the text
// operations the program needs. Texts are 8-bit, in the system's ANSI code page.

#include <windows.h>

#include <string>

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    std::string GetWindowText() const;
    void SetWindowText(const std::string& text);
    // Off: changes are not painted until it is switched on again, when the whole window repaints.
    void SetRedraw(bool redraw);

    // Null until the window exists (a dialog) or until it is bound (a control).
    HWND m_hWnd = nullptr;
};

class CEdit : public CWnd {};

class CStatic : public CWnd {};

class CListBox : public CWnd {
public:
    // The new item's index, or LB_ERR / LB_ERRSPACE.
    int AddString(const std::string& text);
    void ResetContent();
    // The selected index, or LB_ERR when nothing is selected.
    int GetCurSel() const;
    // The item's text; empty for an index that does not exist.
    std::string GetText(int index) const;
    int GetCount() const;
};
