#pragma once

// The program's main window: the list of shortcuts with the name, hot key and icon of the one
// selected, the Add, Remove and Edit buttons, the tray icon, and every message from outside (hot
// keys, the tray, dropped files).

#include "ShortCutCatalogue.h"
#include "orvo/Popup.h"
#include "ui/Dialog.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

class CVantrelDlg : public CDialog, public ShortCutCatalogue {
public:
    explicit CVantrelDlg(CWnd* parent = nullptr);
    ~CVantrelDlg() override;

    // Runs the editor on the record and checks what the user confirmed. The record takes the edited
    // values only when they pass, so a refused edit leaves it as it was.
    bool EditShortCut(ShortCutInfo& record);
    void ShowShortCutInfo(const ShortCutInfo& record);
    void ClearShortCutInfo() override;
    void DrawShortCutIcon();

    // The quit question; ends the dialog on Yes.
    LRESULT OnClose(WPARAM first = 0, LPARAM second = 0);
    // The tray menu's "&Exit": ends the run at once, without a question.
    bool OnMenuExit();

    // Repaints the icon area, then binds or reads back the controls.
    bool UpdateData(bool saveAndValidate = true);

protected:
    ui::MessageMap GetMessageMap() const override;
    void DoDataExchange(CDataExchange& dx) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnInitDialog() override;

    HWND ShortCutWindow() const override { return m_hWnd; }
    void ClearShortCutListBox() override { m_ShortCutListBox.ResetContent(); }
    void AddToShortCutListBox(const std::string& name) override { m_ShortCutListBox.AddString(name); }
    void SetShortCutListRedraw(bool redraw) override { m_ShortCutListBox.SetRedraw(redraw); }
    std::string ShownShortCutName() const override { return m_NameText.GetWindowText(); }

private:
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon() { return m_hIcon; }
    void OnLbnSelchangeListParameter();
    void OnBnClickedAdd();
    void OnBnClickedRemove();
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    // The session ends: the system ends the process once this has answered.
    LRESULT OnEndSession(WPARAM ending, LPARAM lParam);
    void OnHotKeyMessage(WPARAM nHotKeyId, UINT nKey1, UINT nKey2) {
        OnHotKey(static_cast<UINT>(nHotKeyId), nKey1, nKey2);
    }
    void OnLbnDblclkList();
    void OnBnClickedEdit();
    void OnTimer(UINT_PTR timerId);
    // The catalogue's hot keys, registered once the window has shown itself with its list.
    void RegisterPendingHotKeys();
    void OnDropFiles(HDROP hDropInfo);
    LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
    // Tells the user once what the load found: a file that could not be read, or whose text could
    // not be kept as it stands, and where it will be kept.
    LRESULT OnLoadNotice(WPARAM wParam, LPARAM lParam);
    // Vantrel's window is activated from another program: hot keys that were held elsewhere are
    // tried again.
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);

    // Where the current shortcut's icon is drawn, in client pixels.
    RECT ShortCutIconRect() const;
    void HideToTray();
    void RestoreFromTray();
    bool AddTrayIcon();
    void RemoveTrayIcon();
    void ShowAboutBox();
    // Inserts a confirmed new record, rebuilds the list and saves.
    void AddShortCut(const ShortCutInfo& record);
    // Saves the catalogue and tells the user when the file could not be written.
    void SaveShortCutListOrWarn();

    CListBox m_ShortCutListBox;
    int m_bTray;
    Orvo::Popup m_Popup;
    HICON m_hIcon;
    CStatic m_HotKeyText;
    CStatic m_NameText;
    bool m_HotKeysPending = false;
};
