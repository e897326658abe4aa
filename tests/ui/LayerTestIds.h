/*
 * Resource ids for a test dialog, which tests open by number.
 */
#pragma once

#define IDD_LAYER_TEST 200
#define IDC_LAYER_EDIT 300
#define IDC_LAYER_PRESS 301
