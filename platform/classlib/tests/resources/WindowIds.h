// Ids of the window tests' resources.
#define IDD_NUMBER 100
#define IDC_YEAR 101
#define IDC_SHARE 102
#define IDC_CHECK 103
#define IDC_FIRST 104
#define IDC_SECOND 105
#define IDD_TOOL 200
#define IDM_LEVELS 300
#define ID_VIEW_LEVEL 1001
#define ID_DOCUMENT_LEVEL 1002
#define ID_TEMPLATE_LEVEL 1003
#define ID_FRAME_LEVEL 1004
#define ID_APP_LEVEL 1005
#define ID_NOBODY 1006
#define IDR_NOTES 400
