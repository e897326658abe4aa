#pragma once

// Ids of the program's resources and of the controls in its dialog templates, shared by the
// resource script and the code.

// Strings
#define IDS_ABOUTBOX 101

// Dialog templates
#define IDD_VANTREL_DIALOG 102
#define IDD_EDIT_DIALOG 134

// The main dialog's size in dialog units, for its template and for what measures the dialog by it
#define VANTREL_DIALOG_WIDTH 329
#define VANTREL_DIALOG_HEIGHT 115

// Icons
#define IDR_MAINFRAME 128
#define IDI_FOLDER 132

// Controls of the editor
#define IDC_EDIT_PATH 1000
#define IDC_EDIT_PARAMETER 1001
#define IDC_BUTTON_FILE 1002
#define IDC_BUTTON_FOLDER 1003
#define IDC_STATIC_PATH 1005
#define IDC_STATIC_PARAMETER 1006
#define IDC_STATIC_ERASE 1007
#define IDC_EDIT_NAME 1012
#define IDC_EDIT_HOTKEY 1019
#define IDC_BUTTON_CANCEL 1021
#define IDC_BUTTON_OK 1024

// Controls of the main dialog
#define IDC_LIST_PARAMETER 1010
#define IDC_BUTTON_ADD 1011
#define IDC_BUTTON_REMOVE 1013
#define IDC_STATIC_LIST 1017
#define IDC_BUTTON_EDIT 1023
#define IDC_STATIC_HOTKEY_TEXT 1028
#define IDC_STATIC_NAME_TEXT 1029

// Labels in both dialogs
#define IDC_STATIC_NAME 1014
#define IDC_STATIC_HOTKEY 1025
