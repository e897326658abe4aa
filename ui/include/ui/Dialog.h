#pragma once

// Modal dialogs built from dialog templates of the program's resources.
//
// DoModal runs the dialog's own modal loop: every message taken from the queue first goes to
// PreTranslateMessage, whose base version hands the dialog's messages to the system's dialog
// keyboard handling (Tab, Enter, Escape, mnemonics); what it leaves is translated and dispatched.
// The one dialog procedure finds the object through the window and routes each message through
// the message map; WM_COMMAND from IDOK and IDCANCEL that the map does not take ends in OnOK and
// OnCancel.

#include "ui/MessageMap.h"
#include "ui/Wnd.h"

#include <windows.h>

class CDialog;

// Control binding of DoDataExchange: attaches a wrapper to the dialog's control with that id.
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate)
        : m_pDialog(&dialog), m_bSaveAndValidate(saveAndValidate) {}

    void Bind(int controlId, CWnd& control);
    // False when a bound id named no control of the dialog.
    bool Succeeded() const { return m_bSucceeded; }
    bool SavesAndValidates() const { return m_bSaveAndValidate; }

private:
    CDialog* m_pDialog;
    bool m_bSaveAndValidate;
    bool m_bSucceeded = true;
};

class CDialog : public CWnd {
public:
    // The parent may be null: the dialog is then owned by the application's main window, or by
    // the thread's active window when there is no main window.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // The value given to EndDialog; -1 when the dialog could not be created, or when a quit
    // message ended the loop (the quit message is then posted again for the loops around it).
    INT_PTR DoModal();
    void EndDialog(int result);
    // Runs DoDataExchange in the direction given.
    bool UpdateData(bool saveAndValidate = true);

protected:
    virtual ui::MessageMap GetMessageMap() const;
    virtual void DoDataExchange(CDataExchange& dx);
    // True when the message has been handled and must not be dispatched.
    virtual bool PreTranslateMessage(MSG& message);
    // The base binds the controls; true lets the system focus the first control in tab order.
    virtual bool OnInitDialog();
    // The defaults: OnOK reads the controls back and ends with IDOK; OnCancel ends with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    // The system's default handling of the message being handled now.
    LRESULT Default();

private:
    struct CurrentMessage {
        UINT message = 0;
        WPARAM first = 0;
        LPARAM second = 0;
    };

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM first, LPARAM second);
    INT_PTR Route(UINT message, WPARAM first, LPARAM second);
    [[nodiscard]] bool RouteThroughMap(UINT message, WPARAM first, LPARAM second, LRESULT& result);
    void RunModalLoop();

    UINT m_nTemplateId;
    CWnd* m_pParentWnd;
    INT_PTR m_nModalResult = -1;
    bool m_bEnded = false;
    CurrentMessage m_Current;
};

// The editor's base; it needs nothing beyond CDialog.
using CDialogEx = CDialog;
