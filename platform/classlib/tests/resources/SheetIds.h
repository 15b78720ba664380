// Ids of the property-sheet tests' resources.
#define IDD_PAGE_NAME 500
#define IDD_PAGE_RANGE 501
#define IDD_PAGE_NOTES 502
#define IDD_PAGE_SMALL 503
#define IDD_TOOLS 504
#define IDC_NAME 510
#define IDC_VALUE 511
#define IDC_NOTES 512
#define IDC_PICK 513
#define IDC_TOOL_FIRST 514
#define IDC_TOOL_SECOND 515
#define IDC_SHEET_CHOICE 600
#define IDS_RANGE_CAPTION 520
