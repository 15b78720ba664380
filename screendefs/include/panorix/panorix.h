// PANORIX's exported calls.
#pragma once

#include "panorix/panorixdata.h"
#include "panorix/pxdefdata.h"
#include "panorix/pxlibrary.h"
#include "panorix/pxstrings.h"
#include "panorix/pxsymbols.h"
#include "panorix/pxunits.h"

#include "win/exports.h"

// Start-up: the keyword definitions through KEYVANT, then every definition
// table and the string table. FALSE when any step failed.
MODULE_EXPORT BOOL PXINITALLDATA(int16_t showErrors);
// Replaces every definition table (pointers handed out before are invalid):
// the screens from their cache unless forceText, then units, symbols,
// bitmaps, metafiles and default data; TRUE when every step succeeded.
MODULE_EXPORT BOOL PXREADSCREENDATA(int16_t forceText, int16_t showErrors);

// Lookups into the loaded tables: the first match in file order, null (or
// FALSE, or 0) when nothing matches or nothing is loaded. A sub-screen of -1
// in a window matches every sub-screen asked for.
MODULE_EXPORT CPXDataWin* PXGETDATAWINDOW(int16_t screen, int16_t subScreen);
MODULE_EXPORT CPXDiagWin* PXGETDIAGWINDOW(int16_t screen, int16_t subScreen);
MODULE_EXPORT CPXDataNavWin* PXGETDATANAVWINDOW(int16_t screen);
MODULE_EXPORT CPXMenu* PXGETMENU(int16_t screen);
MODULE_EXPORT CPXNavBar* PXGETNAVBAR(int16_t screen);
MODULE_EXPORT CPXDlgWin* PXGETDLGWINDOW(int16_t id);
// The sheet holding the page; the page; the page at a position of the first
// sheet holding pageId with enough pages; the page's position in its sheet
// (0 also when no sheet holds it).
MODULE_EXPORT CPXTabDlgSheet* PXGETTABDLGWINDOW(int16_t pageId);
MODULE_EXPORT CPXTabDlgPage* PXGETTABDLGPAGE(int16_t pageId);
MODULE_EXPORT CPXTabDlgPage* PXGETTABDLGINDEXPAGE(int16_t pageId, int16_t index);
MODULE_EXPORT int16_t PXGETTABDLGPAGEINDEX(int16_t pageId);
MODULE_EXPORT CPXWeatherArray* PXGETWEATHERARRAY();
MODULE_EXPORT CPXVLEdit* PXGETVLEDIT(int16_t id);
MODULE_EXPORT CPXVLCombo* PXGETVLCOMBO(int16_t id);
MODULE_EXPORT CPXVLMapCombo* PXGETVLMAPCOMBO(int16_t id);
MODULE_EXPORT CPXVLSpread* PXGETVLSPREAD(int16_t id);
MODULE_EXPORT CPXVLSpreadConfig* PXGETVLSPREADCONFIG(int16_t spreadId, int16_t index);
MODULE_EXPORT CPXVLSpreadHeader* PXGETVLSPREADHEADER(int16_t headerType);
MODULE_EXPORT CPXVLTree* PXGETTREECTRL(const char* name);
MODULE_EXPORT CPXVLTreeConfig* PXGETTREECTRLCONFIG(const char* name, int16_t index);
// Tries the entry at position id - 1 first, then searches them all.
MODULE_EXPORT CBtnInstallInfo* PXGETBTNINSTALLINFO(int16_t id);
MODULE_EXPORT CIconCaseArray* PXGETICONCASE(int32_t key);
MODULE_EXPORT CIntArray* PXGETVYNCOMLIST(int16_t listType);
// Over the list types listType, listType + 1, ... while a list is found: the
// first list whose first command is command.
MODULE_EXPORT CIntArray* PXGETVYNPARENTCOMLIST(int16_t listType, int16_t command);
MODULE_EXPORT BOOL PXISINVYNCOMMANDLIST(int16_t listType, int16_t command);
MODULE_EXPORT CPXVYNComKeyCommandArray* PXGETVYNCOMKEYLIST(int16_t listType);
MODULE_EXPORT BOOL PXISINVYNCOMKEYLIST(int16_t listType, int16_t command, int16_t keyword);
MODULE_EXPORT int16_t PXGETVYNKEYINCOMKEYLIST(int16_t listType, int16_t command, int16_t index);

// The caller's symbol list: 900 records of 38 bytes (the name cut to 32
// characters and NUL-terminated, the value as int32 at byte 34), then the
// record count as int32 at byte 34200.
inline constexpr int SymbolListCapacity = 900;
inline constexpr int SymbolListRecordSize = 38;
inline constexpr int SymbolListNameLength = 32;
inline constexpr int SymbolListCountOffset = 34200;
// Copies the name of the symbol whose type is the key's low word and whose
// value is its high word into name, which holds SymbolNameLength characters
// and a NUL; FALSE when there is none.
MODULE_EXPORT BOOL PXGETSYMBOL(int32_t key, char* name);
// Fills the list with the symbols of the type (count 0 when there are none,
// at most the list's capacity); a null list is left alone.
MODULE_EXPORT void PXLOADSYMBOLLIST(void* table, int16_t symbolType);

// The units label of a units index (1 to the number of labels): the metric
// one when metric is nonzero, else the English one; null outside the range.
MODULE_EXPORT const CString* PXGETUNITSSTRING(int16_t index, int16_t metric);
// Reads the units file into the table and rewrites its cache.
MODULE_EXPORT BOOL PXREADUNITSDATA(int16_t showErrors);

// The string, bitmap and metafile tables: each read replaces the table
// whole, from its cache while that is current, else from its text file.
MODULE_EXPORT BOOL PXREADSTRINGDATAARRAY(int16_t showErrors);
MODULE_EXPORT BOOL PXREADBITMAPDATAARRAY(int16_t showErrors);
MODULE_EXPORT BOOL PXREADMETAFILEDATAARRAY(int16_t showErrors);
// The text of a string id; null when there is none. The string file lists
// its ids in ascending order (unsigned): the search ends at a greater id.
MODULE_EXPORT const char* PXGETSTRING(int16_t id);
// The file name of the first entry with the id; null when there is none.
MODULE_EXPORT const CString* PXGETBITMAP(int32_t id);
MODULE_EXPORT const CString* PXGETMETAFILE(int32_t id);

// The default data of every keyword, checked against the loaded keyword
// definitions when read from text.
MODULE_EXPORT BOOL PXREADDEFAULTDATAARRAY(int16_t showErrors);
// The record of a keyword index; null when there is none.
MODULE_EXPORT CPXDefData* PXGETDEFAULTDATA(int16_t keyword);

// The free ids of every id range, at most maxConsecutive in a row and
// absoluteMax in all per range (limits of 0 or less never stop a range),
// and the listing of where the screens use each command and keyword. FALSE
// when there are no definitions or the file cannot be written.
MODULE_EXPORT BOOL PXWRITEDATAWINIDFILE(int16_t maxConsecutive, int16_t absoluteMax);
MODULE_EXPORT BOOL PXWRITECOMKEYLISTING();

// The component-library catalogue. INITLIBRARYDATA builds it from its cache
// and the library files of [libraries] (force: read every file again);
// PXINITLIBDATA is the start-up's build without force.
MODULE_EXPORT BOOL INITLIBRARYDATA(int16_t force, int16_t showErrors);
MODULE_EXPORT BOOL PXINITLIBDATA(int16_t showErrors);
// Writes the catalogue's cache, with refreshTimes first taking each library
// file's time and size; FALSE when there is no catalogue or no cache file.
MODULE_EXPORT BOOL PXSAVELIBRARYBINFILE(int16_t refreshTimes);
// Catalogues an entry appended to a library file; FALSE for a library
// position outside the catalogue.
MODULE_EXPORT BOOL PXSAVETOLIBRARY(int16_t library, int16_t commandType, int32_t lineNumber,
                                   int32_t symbolType, const char* uName, const char* categoryText,
                                   const char* description1, const char* description2);
MODULE_EXPORT int16_t PXGETNUMBEROFLIBRARIES();
// The library at the position; with a command type above 0 only when it
// holds entries of that type.
MODULE_EXPORT CVYNLibrary* PXGETLIBRARY(int16_t index, int16_t commandType);
MODULE_EXPORT int16_t PXGETNUMLIBCATEGORIES(int16_t commandType);
MODULE_EXPORT CVYNComLibCatArray* PXGETLIBCATEGORYARRAY(int16_t commandType);
MODULE_EXPORT BOOL PXLIBCATEGORYHASENTRIES(int16_t commandType, int16_t category);
MODULE_EXPORT BOOL PXUNAMEINLIBRARY(const char* uName, int16_t commandType, int16_t library);
