// Every text of the program's dialogs fits its control: measured with the font the control really
// uses, against the room its client area gives, under the code page and at the screen resolution of
// the run. A text wider than its static control wraps and loses its last words; one wider than its
// button runs over the button's frame.
#include "TextFit.h"
#include "Conversion.h"
#include "Driver.h"
#include "OpenTemplate.h"
#include "ShortCutCatalogue.h"
#include "orvo/HotKey.h"
#include "orvo/ScopedOwners.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every control of the dialog that shows a text (a blank stands for none).
void ExpectEveryTextFits(HWND dialog) {
    int measured = 0;
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        const std::wstring text = ui_test::ShownText(control);
        if (text.find_first_not_of(L' ') == std::wstring::npos) {
            continue;
        }
        const ui_test::TextMeasure measure = ui_test::MeasureText(control, text);
        EXPECT_TRUE(measure.Fits()) << ui_test::Describe(control, text, measure);
        ++measured;
    }
    EXPECT_GT(measured, 0) << "the dialog shows no text";
}

TEST(TextFit, RunsAtTheResolutionItWasMeantFor) {
    const char* wanted = std::getenv("VANTREL_DPI");
    ASSERT_NE(wanted, nullptr) << "the run names no resolution";
    const Orvo::ScopedWindowDC screen(nullptr);
    const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    EXPECT_EQ(dpi, std::atoi(wanted));
}

TEST(TextFit, MainDialogTextsFitTheirControls) {
    OpenTemplate main(IDD_VANTREL_DIALOG, L"Vantrel");
    ASSERT_NE(main.Window(), nullptr);
    ExpectEveryTextFits(main.Window());
}

TEST(TextFit, EditorTextsFitTheirControls) {
    OpenTemplate editor(IDD_EDIT_DIALOG, L"Edit Shortcut");
    ASSERT_NE(editor.Window(), nullptr);
    ExpectEveryTextFits(editor.Window());
}

// The capture takes any key but the modifiers themselves, held with any of the four modifiers: the
// display shows the longest such combination whole, working or held by another program.
TEST(TextFit, HotKeyDisplayHoldsEveryCombinationWorkingOrHeldElsewhere) {
    OpenTemplate main(IDD_VANTREL_DIALOG, L"Vantrel");
    ASSERT_NE(main.Window(), nullptr);
    HWND display = GetDlgItem(main.Window(), IDC_STATIC_HOTKEY_TEXT);
    constexpr UINT kEveryModifier = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;
    std::wstring widest;
    ui_test::TextMeasure widestMeasure;
    for (UINT key = 1; key <= 0xFE; ++key) {
        const std::string working = Orvo::HotKey::ValueToString({kEveryModifier, key});
        for (const std::string& shown : {working, ShortCutCatalogue::MarkedAsHeldElsewhere(working)}) {
            const std::wstring text = Text::AnsiToWide(shown);
            const ui_test::TextMeasure measure = ui_test::MeasureText(display, text);
            if (measure.extent.cx > widestMeasure.extent.cx) {
                widest = text;
                widestMeasure = measure;
            }
        }
    }
    SetWindowTextW(display, widest.c_str());
    EXPECT_TRUE(widestMeasure.Fits()) << ui_test::Describe(display, widest, widestMeasure);
    gui::SaveScreenshot(main.Window(), L"main-dialog-widest-hot-key.png");
}

} // namespace
