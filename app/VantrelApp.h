#pragma once

// The application object: one copy of the program per user, which runs the main dialog for the
// whole of its life.

#include "ui/WinApp.h"

class CVantrelApp : public CWinApp {
public:
    // A second start brings the running copy forward and ends; the first runs the main dialog.
    // False in every case: there is no message loop after it.
    bool InitInstance() override;
};
