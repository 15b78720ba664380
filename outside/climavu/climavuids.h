// Ids of CLIMAVU's menu, dialog and controls.
#pragma once

#define IDM_CLIMAVU 1

#define IDD_IMPORT 100
#define IDC_IMPORT_SOURCE 101
#define IDC_IMPORT_DIRECTORIES 102
#define IDC_IMPORT_NAME 103
#define IDC_IMPORT_EXTENSION 104

#define IDC_WEATHER_LIST 200

#define ID_FILE_IMPORT 1001
#define ID_FILE_EXIT 1003
