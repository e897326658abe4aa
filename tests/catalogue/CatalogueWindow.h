#pragma once

// The main dialog's part of the catalogue, on a real window of the test process: the list box, the
// hot key display and the name display under the main dialog's control ids, and WM_HOTKEY handed to
// the catalogue as the dialog hands it.

#include "ShortCutCatalogue.h"

#include <windows.h>

#include <string>
#include <vector>

class CatalogueWindow : public ShortCutCatalogue {
public:
    CatalogueWindow();
    ~CatalogueWindow() override;

    HWND Handle() const { return hwnd_; }
    std::vector<std::string> ListItems() const;
    std::string HotKeyDisplay() const;
    void ShowName(const std::string& name);
    std::string ShownName() const { return ShownShortCutName(); }

    // A record for this window, as the dialog makes one.
    ShortCutInfo Record(const std::string& name, const HotKeyValue& hotKey = {}, const std::string& path = "",
                        const std::string& parameter = "") const;

protected:
    HWND ShortCutWindow() const override { return hwnd_; }
    void ClearShortCutListBox() override;
    void AddToShortCutListBox(const std::string& name) override;
    void SetShortCutListRedraw(bool redraw) override;
    void ClearShortCutInfo() override;
    std::string ShownShortCutName() const override;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
};
