// Ids of the view tests' resources.
#define IDD_SITE_FORM 100
#define IDC_SITE_NAME 101
#define IDC_SITE_FLOORS 102
#define IDC_SITE_APPLY 103
#define IDD_POPUP_FORM 110
#define IDD_BROKEN_FORM 115
#define IDM_VIEWS 200
#define ID_VIEW_COMMAND 201
