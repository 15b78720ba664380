// Ids of the class library's demo.
#define IDM_DEMO 1
#define IDD_SETTINGS 100
#define IDC_YEAR 101
#define IDC_SHARE 102
#define IDC_METRIC 103
#define IDD_TOOL 200
#define IDC_TOOL_NOTE 201
#define ID_SETTINGS 1001
#define ID_TOOL 1002
#define ID_METRIC 1003
#define ID_APP_EXIT 0xE141
#define IDD_DEMOBAR 300
#define ID_DEMOBAR 0xE805
