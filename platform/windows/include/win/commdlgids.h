// The numbers of the common dialogs' templates and of the controls in them,
// shared by the templates' script and the code: a program's own template
// for a common dialog keeps these ids for the controls it keeps.
#pragma once

// Templates
#define FILEOPENORD 1536
#define MULTIFILEOPENORD 1537
#define PRINTDLGORD 1538
#define PRNSETUPDLGORD 1539
#define FINDDLGORD 1540
#define REPLACEDLGORD 1541
#define FONTDLGORD 1542
#define FORMATDLGORD31 1543

// Push buttons, check boxes, radio buttons, group boxes
#define psh1 0x0400
#define psh2 0x0401
#define psh3 0x0402
#define psh14 0x040d
#define psh15 0x040e
#define psh16 0x040f
#define pshHelp psh15
#define chx1 0x0410
#define chx2 0x0411
#define rad1 0x0420
#define rad2 0x0421
#define rad3 0x0422
#define rad4 0x0423
#define grp1 0x0430
#define grp2 0x0431
#define grp3 0x0432
#define grp4 0x0433

// Static texts, list boxes, combo boxes, edits
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define stc5 0x0444
#define stc6 0x0445
#define lst1 0x0460
#define lst2 0x0461
#define cmb1 0x0470
#define cmb2 0x0471
#define cmb3 0x0472
#define cmb4 0x0473
#define edt1 0x0480
#define edt2 0x0481
#define edt3 0x0482
