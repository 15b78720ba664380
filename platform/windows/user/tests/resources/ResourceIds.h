// Ids shared by the resource tests' script and their C++ code.
#pragma once

#define IDD_FORM 100
#define IDD_EVERY (IDD_FORM + 1)
#define IDM_MAIN 200
#define IDA_MAIN 300
#define IDB_SMALL 400
#define IDC_POINTER 401

#define IDC_LABEL 1000
#define IDC_ALPHA 1001
#define IDC_RED 1002
#define IDC_GREEN 1003
#define IDC_EDIT 1004
#define IDC_LIST 1005
#define IDC_COMBO 1006
#define IDC_SCROLL 1007
#define IDC_PICTURE 1008
#define IDC_CUSTOM 1009
#define IDC_GROUP 1010

#define IDM_OPEN 2000
#define IDM_EXIT 2001
#define IDM_HELP 2002
#define IDM_SEARCH 2003
#define IDM_CLOSE 0xF060 /* the system menu's Close */

#define IDS_PROGRAM 1
#define IDS_SHARED 2
#define IDS_ESCAPES 17
#define IDS_LONGEST 18
#define IDS_ONLY_LIBRARY 3
#define IDS_SECOND_SCRIPT 40

#ifndef RC_INVOKED
// C++ alone: the compiler reads a header's directives only.
inline constexpr int LongestStringLength = 255;
#endif
