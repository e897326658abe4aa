#pragma once

// The shortcut editor: a modal dialog that fills in or changes one shortcut record (name, path,
// parameters, hot key). It writes into the record only when the user confirms with "&Ok". Its hot
// key field takes no typed text: the keys pressed while it has the focus become the working hot key.

#include "ShortCutCatalogue.h"
#include "ShortCutInfo.h"
#include "orvo/HotKey.h"
#include "ui/Dialog.h"

#include <windows.h>

#include <bitset>
#include <cstdint>
#include <string>

class CEditDlg : public CDialogEx {
public:
    // The record and the catalogue stay the caller's; the catalogue is only read, to refuse a
    // combination that a shortcut already uses.
    CEditDlg(ShortCutInfo* pShortCutInfo, const ShortCutCatalogue::ShortCutMap* pShortCutMap,
             CWnd* pParent = nullptr);
    ~CEditDlg() override;

protected:
    ui::MessageMap GetMessageMap() const override;
    void DoDataExchange(CDataExchange& dx) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnInitDialog() override;

private:
    void OnBnClickedFile();
    void OnBnClickedFolder();
    void OnBnClickedOk();
    void OnBnClickedCancel();
    void OnEnChangeHotKey();

    static int CALLBACK BrowseCallbackProc(HWND hwnd, UINT message, LPARAM parameter, LPARAM data);

    // Erases the working hot key and the field.
    void ClearHotKey();
    // Puts the working hot key's display text into the field.
    void ShowWorkingHotKey();
    bool IsHeldByCatalogue(const HotKeyValue& combination) const;

    ShortCutInfo* m_pShortCutInfo;
    CEdit m_EditName;
    CEdit m_EditPath;
    CEdit m_EditParameter;
    CEdit m_EditHotKey;
    Orvo::HotKey m_HotKey;
    const ShortCutCatalogue::ShortCutMap* m_pShortCutMap;
    // What the field was last given to show: the working hot key's display text.
    std::string m_ShownHotKey;
    // The keys whose press the field has seen and whose release has not come yet.
    std::bitset<256> m_KeysDownInField;
};
