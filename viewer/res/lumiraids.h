// LUMIRA's resource and command ids; written as #defines so that the
// resource scripts include them too.
#pragma once

// Menus, accelerators, icons and document strings of the two templates.
#define IDR_STANDALONE 2
#define IDR_COMPANION 3
#define IDR_REPORTPAGE 4
#define IDR_HELPMENU 6

// Forms and dialogs.
#define IDD_MAINVIEW 100
#define IDD_ABOUT_LUMIRA 107
#define IDD_ABOUT_VELORA 108
#define IDD_NAVBAR 109
#define IDD_LISTBAR 110
#define IDD_PAGEBAR 112
#define IDD_EDIT_REPORT 125
#define IDD_REPORTVIEW 111
#define IDD_WEATHER_YEAR 127
// The program's Print dialog: "C&urrent Page" as its selection choice.
#define IDD_PRINT 104
// Fix Missing Names: the series' component names not found in the run.
#define IDD_FIX_MISSING_NAMES 123

// The navigation bar's buttons.
#define IDC_NAV_MAIN 310
#define IDC_NAV_LOCATE 311
#define IDC_NAV_BUILDING 312
#define IDC_NAV_CALCULATE 313
#define IDC_NAV_REVIEW 314

// The report-list bar's and the report-page bar's buttons.
#define ID_VIEW_REPORT 408
#define ID_PRINT_REPORT 409
#define ID_EDIT_REPORT 410
#define ID_PAGE_PRINT 411
#define ID_NEW_REPORT 412
#define ID_PAGE_RETURN 534
#define ID_PAGE_NEXT 535
#define ID_PAGE_PREVIOUS 536
#define ID_PAGE_ADD 540
#define ID_FORMAT_GRAPHS 539
#define ID_FORMAT_TABLES 542
#define ID_FORMAT_PAGE 543

// The report list's controls.
#define IDC_REPORT_LIST 500
#define IDC_FILE_CHOICE_FIRST 504
#define IDC_FILE_CHOICE_LAST 511

// Edit Report's edits: the name and the four description lines.
#define IDC_REPORT_NAME 705
#define IDC_REPORT_DESCRIPTION1 706
#define IDC_REPORT_DESCRIPTION2 707
#define IDC_REPORT_DESCRIPTION3 708
#define IDC_REPORT_DESCRIPTION4 709

// The Weather Data Year dialog's edit.
#define IDC_WEATHER_YEAR 743

// The Fix Missing Names dialog's grid.
#define IDC_MISSING_NAMES_GRID 710

// Tools of the companion menu.
#define ID_TOOLS_SCREENDEFS 300
#define ID_TOOLS_WEATHER 301

// Go To: the first and last ids and Review Results.
#define ID_GOTO_MAIN 250
#define ID_GOTO_LOCATE 251
#define ID_GOTO_BLDG_SPR 252
#define ID_GOTO_BLDG_3D 253
#define ID_GOTO_BLDG_FLR 254
#define ID_GOTO_BLDG_FLR_SPC 255
#define ID_GOTO_BLDG_FLR_XW 260
#define ID_GOTO_BLDG_FLR_XW_W 261
#define ID_GOTO_BLDG_FLR_XW_D 262
#define ID_GOTO_BLDG_FLR_IW 263
#define ID_GOTO_BLDG_FLR_IW_W 264
#define ID_GOTO_BLDG_FLR_UW 265
#define ID_GOTO_BLDG_ZON 266
#define ID_GOTO_BLDG_LOP 270
#define ID_GOTO_BLDG_LOP_SCL 272
#define ID_GOTO_BLDG_LOP_ZCL 273
#define ID_GOTO_BLDG_LOP_STMMTR 274
#define ID_GOTO_BLDG_LOP_CHWMTR 275
#define ID_GOTO_BLDG_LOP_CHL 276
#define ID_GOTO_BLDG_LOP_BOI 277
#define ID_GOTO_BLDG_LOP_DWH 278
#define ID_GOTO_BLDG_LOP_HTR 279
#define ID_GOTO_BLDG_LOP_TFC 280
#define ID_GOTO_BLDG_LOP_ELG 281
#define ID_GOTO_BLDG_LOP_STO 283
#define ID_GOTO_BLDG_LOP_GLP 285
#define ID_GOTO_BLDG_SEQ 286
#define ID_GOTO_BLDG_SEQ_ZEQ 287
#define ID_GOTO_BLDG_SRV 288
#define ID_GOTO_CALCULATE 289
#define ID_GOTO_REVIEW 290

// The context-help pop-up and the viewer's own commands.
#define ID_ITEM_HELP 32771
#define ID_TOPIC_HELP 32772
#define ID_VIEW_STATUSBAR 32773
#define ID_VIEW_CONTROLBARS 32774
#define ID_VIEW_100 32775
#define ID_VIEW_200 32776
#define ID_VIEW_75 32777
#define ID_VIEW_BW 32778
#define ID_HELP_SEARCH 32779
#define ID_VIEW_WHOLEPAGE 32780
#define ID_VIEW_PAGEWIDTH 32781
#define ID_FILE_PRINT_BW 32782

// Edit commands of the class library's numbering.
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_UNDO 0xE12B
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151

// Select Non-Hourly Results: the dialog, the static that gives the tree its
// place, the tree, and the tree's pictures of nodes that open and of nodes
// that can be chosen.
#define IDD_SELECT_NONHOURLY 103
#define IDC_NHL_TREE_PLACE 650
#define IDC_NHL_TREE 103
#define IDB_NHL_OPENS 11
#define IDB_NHL_CHOOSABLE 12

// The Data Series page of the format sheets: its template, grid and the
// Edit/View Filter button.
#define IDD_DATA_SERIES 115
#define IDC_DATA_SERIES_GRID 698
#define IDC_EDIT_VIEW_FILTER 752
// The name combo box of Format Graphs and Format Tables.
#define IDC_FORMAT_OBJECT_NAME 600

// Hourly Results Filtering and Save Filter Data: the dialogs, the first
// one's Save Filter and Default buttons and the second one's name edit.
#define IDD_HOURLY_FILTER 101
#define IDD_SAVE_FILTER 102
#define IDC_SAVE_FILTER 647
#define IDC_DEFAULT_FILTER 648
#define IDC_FILTER_FILE_NAME 649

// New Page Layout: the dialog, its layout list, the two title edits, the
// object types grid, the legend check box and position buttons (left,
// right, top, bottom in order), the duplication check box and the component
// type combo box; the two strips of layout pictures.
#define IDD_NEW_PAGE_LAYOUT 126
#define IDC_NEWPAGE_LAYOUTS 651
#define IDC_NEWPAGE_TITLE1 652
#define IDC_NEWPAGE_TITLE2 655
#define IDC_NEWPAGE_TYPES_GRID 714
#define IDC_NEWPAGE_INCLUDE_LEGEND 715
#define IDC_NEWPAGE_LEGEND_LEFT 739
#define IDC_NEWPAGE_LEGEND_RIGHT 740
#define IDC_NEWPAGE_LEGEND_TOP 741
#define IDC_NEWPAGE_LEGEND_BOTTOM 742
#define IDC_NEWPAGE_DUPLICATE 754
#define IDC_NEWPAGE_COMPONENT_TYPE 756
#define IDB_LAYOUTS_FIRST 9
#define IDB_LAYOUTS_SECOND 10

// Position and Alignment: the dialogs, the four edits and the three radio
// groups (left, midpoint, right; bottom, baseline, top; normal, -90, +90).
#define IDD_POSITION 105
#define IDD_ALIGNMENT 106
#define IDC_POSITION_X 672
#define IDC_POSITION_Y 673
#define IDC_POSITION_WIDTH 674
#define IDC_POSITION_HEIGHT 675
#define IDC_ALIGN_LEFT 676
#define IDC_ALIGN_MIDPOINT 677
#define IDC_ALIGN_RIGHT 678
#define IDC_ALIGN_BOTTOM 679
#define IDC_ALIGN_BASELINE 680
#define IDC_ALIGN_TOP 681
#define IDC_ALIGN_NORMAL 682
#define IDC_ALIGN_MINUS90 683
#define IDC_ALIGN_PLUS90 684

// The Titles page: per title its edit and its Font, Position and Alignment
// buttons, and the third title's label.
#define IDD_TITLES 113
#define IDC_TITLE1_TEXT 652
#define IDC_TITLE1_FONT 653
#define IDC_TITLE1_POSITION 654
#define IDC_TITLE1_ALIGNMENT 660
#define IDC_TITLE2_TEXT 655
#define IDC_TITLE2_FONT 656
#define IDC_TITLE2_POSITION 657
#define IDC_TITLE2_ALIGNMENT 663
#define IDC_TITLE3_TEXT 659
#define IDC_TITLE3_FONT 662
#define IDC_TITLE3_POSITION 665
#define IDC_TITLE3_ALIGNMENT 667
#define IDC_TITLE3_LABEL 716

// The Legend page: Draw Legend, the style boxes, the rows, Font, Position
// and the label grid.
#define IDD_LEGEND 114
#define IDC_LEGEND_DRAW 661
#define IDC_LEGEND_BORDER 664
#define IDC_LEGEND_COLORED_TEXT 666
#define IDC_LEGEND_BACKGROUND 668
#define IDC_LEGEND_LINE_PATTERNS 669
#define IDC_LEGEND_SYMBOLS 670
#define IDC_LEGEND_ROWS 671
#define IDC_LEGEND_FONT 653
#define IDC_LEGEND_POSITION 654
#define IDC_LEGEND_LABELS 696

// The graph pages of Format Graphs: Styles (type box, Position button,
// series grid) and the three Axis pages with their captions, the "Auto"
// heading, the value edits and their Auto boxes.
#define IDD_GRAPH_STYLES 116
#define IDC_GRAPH_TYPE 658
#define IDC_OBJECT_POSITION 654
#define IDC_STYLES_GRID 702
#define IDD_AXIS 117
#define IDS_X_AXIS 117
#define IDS_Y_AXIS 119
#define IDS_Y2_AXIS 121
#define IDC_AXIS_AUTO_HEADING 750
#define IDC_AXIS_MINIMUM 731
#define IDC_AXIS_MAXIMUM 733
#define IDC_AXIS_MAJOR 734
#define IDC_AXIS_MINOR 735
#define IDC_AXIS_MINIMUM_AUTO 744
#define IDC_AXIS_MAXIMUM_AUTO 745
#define IDC_AXIS_MAJOR_AUTO 746
#define IDC_AXIS_MINOR_AUTO 747

// The table pages of Format Tables: Labels (two grids and two font
// buttons), Lines (five rows of a check box with a width and a colour box)
// and Styles (transposition, grand total, body font, Position).
#define IDD_TABLE_LABELS 118
#define IDC_ROW_LABELS_FONT 656
#define IDC_COLUMN_LABELS_FONT 653
#define IDC_ROW_LABELS_GRID 697
#define IDC_COLUMN_LABELS_GRID 717
#define IDD_TABLE_LINES 120
#define IDC_LINE_OUTLINE 718
#define IDC_LINE_DATA_GRID 719
#define IDC_LINE_UNDER_TITLES 720
#define IDC_LINE_RIGHT_OF_TITLES 721
#define IDC_LINE_GRAND_TOTAL 722
#define IDC_OUTLINE_WIDTH 723
#define IDC_OUTLINE_COLOR 724
#define IDC_DATA_GRID_WIDTH 725
#define IDC_DATA_GRID_COLOR 726
#define IDC_UNDER_TITLES_WIDTH 728
#define IDC_UNDER_TITLES_COLOR 730
#define IDC_RIGHT_OF_TITLES_WIDTH 732
#define IDC_RIGHT_OF_TITLES_COLOR 734
#define IDC_GRAND_TOTAL_WIDTH 735
#define IDC_GRAND_TOTAL_COLOR 737
#define IDD_TABLE_STYLES 124
#define IDC_BODY_FONT 653
#define IDC_TRANSPOSE 736
#define IDC_GRAND_TOTAL 738
#define IDC_TOTAL_SUM 727
#define IDC_TOTAL_AVERAGE 729
#define IDC_TOTAL_MINIMUM 731
#define IDC_TOTAL_MAXIMUM 733
#define IDC_TOTAL_EXTREME 753
