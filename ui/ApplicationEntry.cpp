// The program's entry point: the application object's start-up is the whole run.
#include "ui/WinApp.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CWinApp* app = CWinApp::Instance();
    if (!app) {
        return 1;
    }
    app->InitInstance();
    return 0;
}
