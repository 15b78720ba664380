// Ids of the About box, the development-team list, the license text and
// the pictures they and the splash window show.
#define IDD_ABOUTBOX 100
#define IDC_DEVTEAM 108
#define IDD_DEVTEAM 109
#define IDC_VIEWLICENSE 110
#define IDD_LICENSETEXT 111
#define IDC_LICENSETEXT 112
#define IDB_BUILDING 150
#define IDB_BANNER 151
// The license agreement, one line an entry.
#define IDS_LICENSE_FIRST 431
#define IDS_LICENSE_LAST 570
