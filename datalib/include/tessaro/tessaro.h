// TESSARO: the building-description data library. Its exports, as VELORA,
// PRISMA and the libraries call them.
//
// Commands, keywords and references are int32; flags and positions int16.
// While no model is loaded (GETVYNVALID 0) the queries give their empty
// result. Pointers handed out point into the processor's memory and stay
// valid until the next read, import or clean-up.
#pragma once

#include "tessaro/treenode.h"
#include "win/exports.h"
#include "win/types.h"

// ---------------------------------------------------------------------------
// The processor bridge
// ---------------------------------------------------------------------------
MODULE_EXPORT SHORT TESSAROINITIALIZE();
MODULE_EXPORT SHORT GETVYNVALID();
// The input-file directory, the engine directory and the input file name.
// A name longer than 124 characters is refused: its field is left empty and
// the result is 0; 1 when all three were stored.
MODULE_EXPORT SHORT TESSAROINITFILEDIRINFO(LPCSTR first, LPCSTR second, LPCSTR third);
// Reads the input file as the new model (u = 0, n = 0), starts an empty
// model (u = 0, n != 0) or imports (u != 0). a and b, the high and low words
// of one int32, go to the evaluator's dependency clearing. -1 when the
// processor's entry is missing.
MODULE_EXPORT LONG READQENVYNINPUTFILE(SHORT unitsFlag, SHORT newModel, SHORT a, SHORT b);
MODULE_EXPORT LONG IMPORTQENVYNINPUTFILE(SHORT unitsFlag);
MODULE_EXPORT LONG WRITEVYNSTDFILE();
MODULE_EXPORT SHORT TESSAROINPUTMETRIC();
MODULE_EXPORT LONG VYNRECALCGEOMETRY();
MODULE_EXPORT LONG VYNRECALCGEOMETRYOBJECT(LONG command, LONG reference);
MODULE_EXPORT LONG VYNCLEANUP();
// The library file name; a name longer than 124 characters is refused and
// leaves the field empty.
MODULE_EXPORT void VYNLOADLIBRARYNAME(LPCSTR fileName);
MODULE_EXPORT SHORT VYNLOADLIBRARYENTRY(LONG command, LONG reference, LONG entry);
MODULE_EXPORT LONG VYNDEFAULTFILLOBJECT(LONG command, LONG reference, LONG argument);
MODULE_EXPORT SHORT VYNGETNUMHOURLYREPORTSYMTYPES(LONG* count);
// Rows of two int32: a symbol type and its number of hourly series.
MODULE_EXPORT void* VYNGETPTRHOURLYREPORTSYMTYPES();
MODULE_EXPORT void* GETVYNLIBRARYTABLE();

// ---------------------------------------------------------------------------
// Geometry for the views
// ---------------------------------------------------------------------------
// Polygons are GeometryBlocks in the processor's memory: an int32 point
// count, then float x, y, z per point. Kinds 0..17 name classes of polygons
// (floor, space, shades, walls by surface type, windows, doors and their
// overhangs and fins). A block stays valid until the processor next changes
// the model; callers copy or draw it at once and never free it. What is
// handed out is the geometry of the model as it stands: geometry owed is
// worked out before any is given.
MODULE_EXPORT SHORT TESSARO_GETNUMOBJECTS(SHORT kind);
// *reference (may be null) receives the component at which the walk
// stopped: the one whose polygon this is, or one with an error; 0 when none.
MODULE_EXPORT void* TESSARO_GETGEOMETRY(SHORT kind, SHORT index, LONG* reference);
// By component: the reference minus one and a geometry slot 0..4. The cell
// of the slot as it stands, 0 for a reference or slot outside the model.
MODULE_EXPORT LONG TESSARO_GETGEOMETRYPTRBYREFIDX(SHORT kind, LONG referenceIndex, LONG slot);
MODULE_EXPORT void* TESSARO_GETGEOMETRYBYREFIDX(SHORT kind, LONG referenceIndex, LONG slot);

// ---------------------------------------------------------------------------
// Commands, components, symbols and keyword definitions
// ---------------------------------------------------------------------------
MODULE_EXPORT SHORT ISVALIDVYNCOMMAND(LONG command);
MODULE_EXPORT LONG GETVYNCOMMANDFROMREFERENCE(LONG reference);
// An unknown keyword gives the last command.
MODULE_EXPORT LONG GETVYNCOMMANDFROMKEYWORD(LONG keyword);
MODULE_EXPORT LONG GETVYNCOMMANDFROMSYMBOLTYPE(LONG symbolType);
MODULE_EXPORT LONG GETVYNCOMMANDFROMSYMBOLIDX(LONG symbol);
MODULE_EXPORT LONG GETSYMBOLTYPEFROMVYNCOMMAND(LONG command);
MODULE_EXPORT LONG GETVYNFIRSTREFERENCEINDEX(LONG command);
MODULE_EXPORT LONG GETNUMKEYWORDSFROMVYNCOMMAND(LONG command);
MODULE_EXPORT LONG VYNGETTYPECOMMANDKEYWORDIDX(LONG command);
MODULE_EXPORT LONG GETFIRSTVYNKEYWORD(LONG command, LONG reference);
MODULE_EXPORT LONG GETCOMMANDTYPEOFFSETKEYWORDINDEX(LONG command, LONG keyword, LONG reference);

MODULE_EXPORT LONG GETVYNREFIDXFROMCOMSYMIDXS(LONG command, LONG symbol);
MODULE_EXPORT SHORT CREATEVYNREFERENCELIST(LONG command, LONG typeValue);
MODULE_EXPORT void DELETEVYNREFERENCELIST();
MODULE_EXPORT LONG GETVYNREFERENCEINLIST(SHORT position);
MODULE_EXPORT LONG GETVYNPARENTREFIDX(LONG reference);
MODULE_EXPORT LONG GETVYNREFERRORFLAG(LONG reference);
// The second form, exported under its decorated name: a reference, or a
// position (with the list flag), 0 or -1 resolved for the command.
__attribute__((visibility("default"))) LONG GETVYNREFERRORFLAG(LONG command, LONG referenceOrPosition,
                                                               SHORT listFlag);
MODULE_EXPORT LONG VYNREFERRORFLAGRESET(LONG reference, LONG flag);

MODULE_EXPORT SHORT ISVALIDVYNSYMBOL(LONG symbol);
MODULE_EXPORT LONG VYNSYMBOLINDEXTOVALUE(LONG symbol);
MODULE_EXPORT LONG VYNSYMBOLINDEXTOTYPE(LONG symbol);
// `out` receives at most 32 characters and a NUL.
MODULE_EXPORT SHORT VYNSYMBOLINDEXTONAME(LONG symbol, LPSTR out);
MODULE_EXPORT LONG VYNSYMBOLNAMETOINDEX(LPCSTR name, LONG symbolType);
MODULE_EXPORT LONG VYNSYMBOLVALUETYPETOINDEX(LONG value, LONG symbolType);
MODULE_EXPORT LONG VYNCOMREFTOSYMBOLINDEX(LONG command, LONG reference, SHORT listFlag, LONG hop,
                                          LONG keyword, SHORT element, SHORT listElement);
MODULE_EXPORT SHORT ISVYNUSERSYMBOL(LONG command, LONG reference, SHORT listFlag, LONG hop, LONG keyword,
                                    SHORT element, SHORT listElement);

MODULE_EXPORT LONG VYNGETKEYTYPE(LONG keyword);
MODULE_EXPORT LONG VYNGETKEYVALUELENGTH(LONG keyword);
MODULE_EXPORT float VYNGETKEYMINVALUE(LONG keyword);
MODULE_EXPORT float VYNGETKEYMAXVALUE(LONG keyword);
MODULE_EXPORT LONG VYNGETKEYSYMBOLTYPE(LONG keyword);
MODULE_EXPORT LONG VYNGETKEYUNITSINDEX(LONG keyword);
MODULE_EXPORT LONG VYNGETKEYVALUEPOS(LONG keyword);
MODULE_EXPORT SHORT VYNCANLOADFROMLIBRARY(LONG keyword);
MODULE_EXPORT LONG GETSYMBOLTYPEFROMVYNKEYWORD(LONG keyword);
// 0 in range; data type 1: 3 below the minimum, 4 above the maximum; other
// types 1 below, 2 above; the violated limit goes to *limit.
MODULE_EXPORT SHORT VYNRANGECHECK(LONG keyword, float value, float* limit);

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------
MODULE_EXPORT SHORT VYNCANCREATEANOTHER(LONG command);
// The new component's reference, or 0. A U-name longer than 32 characters is
// refused.
MODULE_EXPORT LONG VYNCREATEOBJECT(LONG command, LONG parentReference, LPCSTR uName);

// The parameter's 1-based index, or 0: bad arguments, a name longer than 32
// characters, a text longer than 32, a number text that is not a number, or
// a full parameter table.
MODULE_EXPORT LONG VYNCREATEPARAMETER(LPCSTR name, LONG valueType, LPCSTR value, LONG* counter);
// Gives every list keyword of a new component fresh list space: 1 when all
// got it, 0 at the first failure.
MODULE_EXPORT SHORT VYNPOSTCREATEOBJECT(LONG command, LONG reference);

// ---------------------------------------------------------------------------
// The component tree and active components
// ---------------------------------------------------------------------------
// A CommandList: int32 count, then that many int32 command indexes.
MODULE_EXPORT void INITVYNTREECOMMANDS(const LONG* commandList);
MODULE_EXPORT void CREATEVYNTREE(LONG* counter);
MODULE_EXPORT SHORT GETVYNTREENUMNODES();
MODULE_EXPORT CVYNTreeNode* GETVYNTREENODEBYINDEX(SHORT i);
MODULE_EXPORT CVYNTreeNode* GETVYNTREENODEBYPOSITION(POSITION position);
MODULE_EXPORT CVYNTreeNode* GETFIRSTVYNNODEBYCOMMAND(LONG command);
MODULE_EXPORT CVYNTreeNode* GETVYNNODEBYREFERENCE(LONG reference);
MODULE_EXPORT CVYNTreeNode* GETVYNNODEBYCOMMANDREFERENCE(LONG command, LONG n);
MODULE_EXPORT SHORT ISVYNRELATED(LONG a, LONG b);
MODULE_EXPORT SHORT GETNUMVYNCHILDRENINLIST(LONG parentReference, const LONG* commandList);
MODULE_EXPORT SHORT GETNUMVYNOBJECTSINLIST(const LONG* commandList);
MODULE_EXPORT CVYNTreeNode* GETNTHVYNOBJECTINLIST(SHORT n, const LONG* commandList);
MODULE_EXPORT SHORT INSERTVYNTREENODE(LONG parentReference, LONG command, LONG reference, LONG* counter);
MODULE_EXPORT LONG CHECKVYNTREECONTENTS(LONG command, LONG* counter, SHORT followFlag);
MODULE_EXPORT SHORT HAVEVYNREFSTOCHECKFORREQKEYS();
MODULE_EXPORT LONG GETNEXTVYNREFTOCHECKREQKEYSOF();
// 1 when the component moved; 0 when refused: the new parent is the child or
// one of its descendants, or not of the child's parent type.
MODULE_EXPORT SHORT VYNREASSIGNCHILD(LONG childReference, LONG parentSymbol);
MODULE_EXPORT SHORT SETACTIVEVYNREFERENCE(LONG reference, SHORT keywordsOnly, SHORT freshWalk);
MODULE_EXPORT LONG GETACTIVEVYNREFERENCE(LONG command);

// ---------------------------------------------------------------------------
// Keyword values
// ---------------------------------------------------------------------------
// The status of the value read (1..10; 11 for a U-name or a parent; 5 or 6
// for a parameter), 0 when nothing was found. A text goes out as at most 143
// characters and a NUL.
MODULE_EXPORT SHORT VYNRETRIEVEDATA(LONG command, LONG keyword, void* out, LONG reference, SHORT element,
                                    SHORT listElement, SHORT listFlag, LONG secondCommand, LONG secondKeyword,
                                    SHORT secondElement, SHORT secondListElement, SHORT secondListFlag,
                                    SHORT block);
MODULE_EXPORT SHORT VYNRETRIEVEDEFAULT(SHORT secondPair, LONG command, LONG keyword, void* out, SHORT element,
                                       LONG reference, LONG typeValue);
MODULE_EXPORT SHORT GETVYNDATATYPE(LONG command, LONG keyword, SHORT element, LONG reference, SHORT listFlag);
MODULE_EXPORT SHORT ISVYNRESERVEDVALUE(float value);
// Only the lists kept in the list space (not texts or integers) move.
MODULE_EXPORT SHORT VYNRELOCATEOPTIONALLIST(LONG command, LONG keyword, LONG reference, LONG growth,
                                            SHORT listFlag, SHORT freshFlag);
// A defined count set above the capacity is kept; reads never go past the
// capacity.
MODULE_EXPORT LONG VYNARRAYORLISTMAXORNUMDEFINED(LONG command, LONG keyword, LONG reference, SHORT maxFlag,
                                                 SHORT listFlag, LONG newCount, SHORT cellFlag);
MODULE_EXPORT SHORT VYNOKTOADDLISTELEMENT(LONG command, LONG keyword, LONG reference, SHORT listFlag);
MODULE_EXPORT LONG GETNUMVYNARRAYELEMS(LONG command, LONG keyword, LONG reference);

// ---------------------------------------------------------------------------
// Arrays, lists and symbol lists
// ---------------------------------------------------------------------------
// The caller's symbol list: 900 entries of 38 bytes (the name, at most 32
// characters and a NUL; the int32 symbol index at byte 34), then the int32
// entry count at byte 34200. Filling never goes past the 900th entry.
constexpr int VynSymbolListCapacity = 900;
constexpr int VynSymbolListEntrySize = 38;
constexpr int VynSymbolListNameLength = 32;
constexpr int VynSymbolListIndexOffset = 34;
constexpr int VynSymbolListCountOffset = 34200;
constexpr int VynSymbolListSize = 34204;

// The reference of the element-th node of the target command that the
// element's value designates, 0 when none.
MODULE_EXPORT LONG VYNGETARRAYORLISTREFERENCEINDEX(LONG command, LONG keyword, LONG reference,
                                                   LONG targetCommand, SHORT element, SHORT listFlag);
// values: room for three int32.
MODULE_EXPORT SHORT VYNGETSUBTYPEVALUES(LONG keyword, LONG* values);
MODULE_EXPORT SHORT VYNSYMBOLISSUBTYPECOMPATIBLE(LONG keyword, LONG value);
// The list's entry count after filling.
MODULE_EXPORT SHORT VYNLOADSYMBOLLIST(void* symbolList, LONG symbolType, SHORT clearFlag, LONG keyword,
                                      LONG command, LONG reference, SHORT listFlag, LONG subtypeValue,
                                      SHORT resolveFlag);
MODULE_EXPORT SHORT VYNLOADCOMMANDSYMBOLLIST(void* symbolList, LONG command, SHORT clearFlag, LONG keyword,
                                             LONG subtypeValue, LONG secondCommand, LONG reference,
                                             SHORT listFlag);
MODULE_EXPORT SHORT VYNLOADSYMBOLLISTFROMREF(void* symbolList, LONG symbolType, SHORT command, LONG reference,
                                             SHORT clearFlag);
// keywords: an int16 count, then that many keyword indexes.
MODULE_EXPORT LONG GETVYNREFOFNEXTASSIGNMENT(SHORT command, const SHORT* keywords, LONG symbol,
                                             LONG startReference);
// The cells that storage slot `slot` of the component points to; null when
// the slot holds no cell.
MODULE_EXPORT void* VYNGETAAPTRVIANSAVE(LONG command, SHORT slot, LONG reference, SHORT listFlag);
// *out receives a new int32 array (from index 0) of the component names the
// keyword holds, to be released with DELETETESSARODATAPTR; *count goes up by
// their number (the caller sets it first). 1 when at least one was found;
// otherwise *out is null.
MODULE_EXPORT SHORT GETVYNCOMMANDREFERENCE(LONG command, LONG keywordPosition, LONG reference, LONG** out,
                                           SHORT* count);
// A new CVYNOptionList (tessaro/optionlist.h), or null when the command has
// no option-list keyword.
MODULE_EXPORT void* GETNUMBERVYNOPTIONLISTS(LONG command);
MODULE_EXPORT void DELETETESSARODATAPTR(void* data);

// ---------------------------------------------------------------------------
// Required data and creation checks
// ---------------------------------------------------------------------------
// Only a command with several keyword sets (TYPE indicator below -1) takes
// its keywords and defaults from the set of its TYPE; a keyword's default is
// its user default when one is set, else the processor's.
MODULE_EXPORT SHORT VYNDEFAULTEQUALSREQUIRED(LONG command, LONG keyword, SHORT element, LONG reference,
                                             SHORT listFlag, SHORT allTypes);
// typeSymbol: the TYPE symbol index, 0 when none is known.
MODULE_EXPORT SHORT VYNGETNUMREQUIREDKEYWORDS(LONG command, LONG typeSymbol);
// 1 and the i-th (0-based) required keyword element (-1 for a single
// value); 0 and the outputs untouched when there is none.
MODULE_EXPORT SHORT VYNGETREQUIREDKEYWORD(LONG command, LONG typeSymbol, SHORT i, LONG* keyword,
                                          SHORT* element);
MODULE_EXPORT SHORT VYNAREANYREQUIREDDATAUNDEFINED(LONG command, LONG typeSymbol, LONG reference);
MODULE_EXPORT SHORT VYNGETREQUIREDVALUEDATA(LONG command, LONG reference, SHORT countOnly, SHORT i,
                                            LONG* keyword, SHORT* element);
// 0 when creation may go ahead; c when a component of command c must exist
// first; -c when one of command c without a parent must.
MODULE_EXPORT SHORT VYNOKTOCREATE(LONG command, LONG typeSymbol);
MODULE_EXPORT LONG GETNUMVYNCOMMANDOCCURENCES(LONG command);
MODULE_EXPORT SHORT VYNOBJECTISLINKED(LONG command, LONG reference, SHORT listFlag);
// The references of at most 100 invalid components, overwritten by each
// call; null (and *count 0) when there is none.
MODULE_EXPORT LONG* VYNCHECKCOMPONENTS(SHORT* count);
MODULE_EXPORT LONG VYNPARAMETERNAMETOINDEX(LPCSTR name);
// 0 when no symbol but the own one (-1: none) has the name; else that
// symbol's index, negated for a predefined one.
MODULE_EXPORT LONG VYNISDUPSYMTABLEUNAME(LPCSTR name, LONG ownSymbol);
MODULE_EXPORT LONG VYNISCOMMANDNAME(LPCSTR name);
MODULE_EXPORT LONG VYNGETPREDEFINEDSYMTABLEIDX(LONG symbol);
MODULE_EXPORT SHORT VYNNEGATEPREDEFINEDSYMTABLEIDX(LONG symbol);

// ---------------------------------------------------------------------------
// Evaluation, modifications and errors (EXPRIVA's lists, read in place)
// ---------------------------------------------------------------------------
// `out` holds at least ExpressionTextCapacity (4096) bytes.
MODULE_EXPORT LONG TESSAROGETEXPRESSIONTEXT(LONG command, LONG keyword, LONG element, LONG reference,
                                            LPSTR out, LONG status, LONG typeValue);
MODULE_EXPORT void* TESSAROGETVYNMODS();
MODULE_EXPORT void TESSARORESETMODSTRUCT();
MODULE_EXPORT void TESSAROINSTALLVALUES(SHORT flag);
MODULE_EXPORT LONG TESSAROGETNUMVYNERRORS();
MODULE_EXPORT void* TESSAROGETVYNERRORSTRUCT();
MODULE_EXPORT void TESSAROCLEAREXPDATA(SHORT a, SHORT b);
MODULE_EXPORT LONG TESSAROEVALALLDEPENDENCIES(SHORT a1, SHORT a2, SHORT a3, SHORT a4, SHORT a5, SHORT a6,
                                              SHORT a7, SHORT a8);
MODULE_EXPORT LONG TESSAROEVALALLCOMPONENTS(LONG value);
MODULE_EXPORT LONG TESSARODUMPEXPDEPLIST();
MODULE_EXPORT LONG TESSAROTAGCOMPFORREEVAL(LONG command, LONG reference, SHORT a, SHORT b);
MODULE_EXPORT void TESSAROSETEXPERRFILEFLAGS(SHORT a, SHORT b);
MODULE_EXPORT LONG TESSAROCOPYCOMPONENT(LONG command, LONG sourceReference, LONG newReference);
MODULE_EXPORT LONG TESSAROEVALTAGGEDDEPENDENCIES(SHORT a, SHORT b, LONG symbol);

namespace tessaro::internal {
// For VELORA's edit commit: 1 when the current edit (since the modification
// list was last reset or its values installed) left a value or a name of
// the model other than it was, 0 when what it stored was already there.
// Changes TESSARO makes outside the evaluator (a parent, a linkage, a list's
// count, a component created or deleted) are not seen here.
extern "C" INTERNAL_API std::int32_t TessaroEditChangedModel() noexcept;
// For VELORA's project: a 64-bit fingerprint of the model's content, what
// its input file holds, which VELORA compares with the one at the last open
// or save. Every change of the content moves it: a value, a name, a parent,
// a linkage, a list's count, a component, parameter or library link created
// or deleted, a library entry loaded, a model read. It depends on what the
// words hold, not on the road they took: a value stored again or the same
// parent chosen again leave it as it was, a rolled-back edit puts it back,
// and what is only worked out from the content (geometry, the tree, values
// evaluated as they were) leaves it. A change of many words at once (a
// component created or deleted) takes a mark of its own, so that the
// fingerprint does not come back to one it had before.
extern "C" INTERNAL_API std::uint64_t TessaroContentFingerprint() noexcept;
// For VELORA's views: the count of changes of the model's geometry. It
// moves when what the geometry gives the views (each kind's components,
// their parents and the points of their polygons) is other than when it was
// last asked for, whichever export changed the model: a value, a parent, a
// component created or deleted, a rollback, a model read. Geometry owed is
// worked out first, so a view that builds again when the count moved
// builds from the geometry as it is. A change that leaves every polygon
// where it was (a value the geometry does not read) leaves it.
extern "C" INTERNAL_API std::uint64_t TessaroGeometryChanges() noexcept;
// For PRISMA's scene: the model's change count. Every write of the model
// moves it (a value stored or put back by a rollback, a component created,
// deleted or given another parent, geometry recalculated, a model read or
// released), so that what was worked out from the model and kept still
// shows the model while the count stands where it stood. Geometry owed since
// a load is worked out before the count is given.
extern "C" INTERNAL_API std::uint64_t TessaroModelChanges() noexcept;
// For VELORA's load: the whole model's geometry is recalculated when it is
// first asked for (a polygon, a count of polygons, a geometry slot, or a
// component's own recalculation), not now. A whole recalculation, a model
// read in place of this one or a clean-up drops what is owed; an import
// adds its components to it. Once the whole model's geometry has been
// worked out, it is owed again whenever the model's content moves from what
// it was worked out from, and worked out again when next asked for.
extern "C" INTERNAL_API void TessaroRecalculateGeometryWhenAsked() noexcept;
// For VELORA's save over an input file read with errors: the lines of the
// file the last READQENVYNINPUTFILE or IMPORTQENVYNINPUTFILE refused, which
// the model does not hold, each counted once (all the lines of a statement
// refused whole). The errors it returned count
// notices too (a component kept without the parent it would have had),
// whose lines the model holds. -1 when the processor cannot say.
extern "C" INTERNAL_API std::int32_t TessaroInputLinesRefused() noexcept;
// For VELORA's dialogs that may be cancelled: a checkpoint of the model, of
// which the last begun ends first. While it is open every change of the
// model's content is kept so that it can be given back: the words changed
// (values, names, parents, linkages, list counts, library links), or, from
// the first change of many words at once (a component created or deleted,
// a library entry loaded, a model read) on, the model as it was when the
// checkpoint began, written to `snapshotPath` (a DOS path; its directory is
// made then) before that change. Begin gives the checkpoint's depth (1 the
// outermost), 0 when it could not be taken. End with `giveBack` 0 keeps what
// changed (an outer checkpoint can still give it back): 0, 2 when the
// snapshot was written, -1 when it could not be. With `giveBack` 1: 0 when nothing changed, 1 when
// the words were put back (the fingerprint, the tree and the geometry owed
// follow them), 2 when the model is to be read back from the snapshot, -1
// when the snapshot could not be written, 3 when another model was read in
// place of the one it began with (a project opened: nothing is written, and
// nothing is given back). A snapshot written, or begun and not finished
// (-1), is the caller's to read and remove.
extern "C" INTERNAL_API std::int32_t TessaroBeginCheckpoint(const char* snapshotPath) noexcept;
extern "C" INTERNAL_API std::int32_t TessaroEndCheckpoint(std::int32_t giveBack) noexcept;
} // namespace tessaro::internal

// ---------------------------------------------------------------------------
// Linkages, children, keyword assignments and recreation
// ---------------------------------------------------------------------------
// RecreationInfo: five int32: the related component's command and
// reference, the keyword that names it (0 for a child), the element, and the
// reference it relates to.
constexpr int RecreationInfoSize = 20;
// KeywordAssignment, record i at byte 22 i: int16 required flag, int16
// replaceable flag, int16 command, int32 keyword, int16 element, int32
// reference of the referring component, three int16 subtype values.
constexpr int KeywordAssignmentSize = 22;

MODULE_EXPORT SHORT ISVYNCOMPONENTLINKABLE(LONG command, LONG reference);
// target -1 reads the linkage; 0 clears it. The reference after a set, 0 when
// refused.
MODULE_EXPORT LONG VYNGETSETLINKAGE(LONG command, LONG target, LONG reference);
// Writes references (only the int32 at byte 34 of each entry) into the
// symbol list: the followers, or with the flag the components the followers
// may be linked to without a loop.
MODULE_EXPORT SHORT VYNGETNUMLINKAGES(LONG command, LONG reference, SHORT* followerCount, LONG* linkage,
                                      void* symbolList, SHORT candidatesFlag);
MODULE_EXPORT SHORT VYNGETNUMCHILDRENANDORASSIGNMENTS(LONG command, LONG reference, SHORT recordFlag,
                                                      SHORT childrenFlag, SHORT assignmentsFlag);
MODULE_EXPORT SHORT VYNGETCHILDREFS(LONG command, SHORT capacity, LONG* references, LONG reference);
MODULE_EXPORT LONG VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(LONG command, LONG reference, SHORT childrenFlag,
                                                             SHORT assignmentsFlag, LONG* childCount,
                                                             LONG* assignmentCount);
MODULE_EXPORT SHORT VYNGETCHILDANDORASSIGNMENTRECREATIONINFO(SHORT index, SHORT* isChild, void* info);
// 0 done, 1 more assignments than the capacity, 2 invalid.
MODULE_EXPORT SHORT VYNGETNUMKEYWORDASSIGNMENTS(LONG command, LONG reference, SHORT* referringComponents,
                                                SHORT* required, SHORT* notRequired,
                                                SHORT* requiredNotReplaceable,
                                                SHORT* notRequiredNotReplaceable, void* records,
                                                SHORT capacity);

// ---------------------------------------------------------------------------
// Editing and deletion
// ---------------------------------------------------------------------------
// On the command's active component. Operation 1 sets the vertex, 0 inserts
// before it, others remove it. 0 done; 1 the vertex is not in use; 2 no room
// to insert; 3 fewer than four vertices to remove from; 4 a coordinate is
// -99999.
MODULE_EXPORT SHORT VYNINSERTADDORREMOVEPOLYGONVERTEX(LONG command, LONG vertexKeyword, SHORT operation,
                                                      SHORT evaluateFlag, float x, float y);
MODULE_EXPORT SHORT COPYOPTIONALLISTELEMENT(LONG command, LONG keyword, SHORT from, SHORT to, LONG reference,
                                            SHORT flag);
// count -1: the list's defined count. A shift that would move an element
// before the first is refused at that element.
MODULE_EXPORT SHORT SHIFTOPTIONALLIST(LONG command, LONG keyword, SHORT first, SHORT shift, SHORT count,
                                      LONG reference, SHORT flag);
// Deletes the component (-1: the command's active one) with its children,
// resets the keyword values that name it and clears the linkages and
// parent fields that named it. 0 when deleted; -1 when refused (not a
// component of the command, or a parameter), with nothing changed.
MODULE_EXPORT SHORT DELETEVYNCOMPONENT(LONG command, LONG reference);

// ---------------------------------------------------------------------------
// Input files, library entries and links
// ---------------------------------------------------------------------------
// Writes the whole model to the input file `path` (replaced whole, never
// half written): 1 when written, 0 when the file could not be created or
// written, the old file then left as it was.
MODULE_EXPORT SHORT WRITEVYNTOFILE(LPCSTR path);
// Appends component `reference` (1-based) to an existing library file as
// an entry named `entryName` (at most 32 characters, no quote or line end).
// The 1-based line of the entry's header; 0 when nothing was written (no
// value of a chosen status, a refused name, no room for more lines);
// minus the file exception's cause when the file cannot be opened or
// written, and minus CFileException::invalidFile when the library is in
// other units than the model (nothing is written to it). The own option
// list (GETNUMBERVYNOPTIONLISTS) is destroyed here, always.
MODULE_EXPORT SHORT VYNLIBRARYWRITE(LPCSTR path, LONG command, LONG reference, LPCSTR entryName,
                                    LPCSTR category, LPCSTR comment1, LPCSTR comment2, SHORT entered,
                                    SHORT userDefault, SHORT linked, SHORT library, SHORT children,
                                    SHORT referenceFlag, void* ownOptionList, void* parentOptionList);
// With a name: a new link record (a name the input file could not quote is
// refused); without: the link and the component's library values go.
MODULE_EXPORT SHORT VYNSTORELIBLINKDATA(LONG command, LONG reference, LPCSTR entryName, SHORT userLibrary,
                                        SHORT includeType);
MODULE_EXPORT SHORT VYNGETNUMORRESETUSERLIBLINKS(SHORT countFlag);
MODULE_EXPORT LONG VYNGETLIBLINKINDEX(LONG command, LONG reference);

// ---------------------------------------------------------------------------
// Exports of the later parts of the library: the tree, relations and
// evaluation.
// ---------------------------------------------------------------------------
// *position (may be null) receives the int32 position of the child's command
// in the command list.
MODULE_EXPORT CVYNTreeNode* GETNTHVYNCHILDINLIST(LONG parentReference, SHORT n, const LONG* commandList,
                                                 LONG* position);
MODULE_EXPORT LONG TESSAROADDVYNMOD(LONG command, LONG keyword, LONG element, LONG reference, LONG a, LONG b);
// Callers that wrote the tracking value as two 16-bit halves pass it here as
// one int32.
MODULE_EXPORT LONG TESSAROEVALUATEENTIRECOMMAND(LONG command, LONG reference, LONG trackingValue, SHORT p,
                                                SHORT q);
// The fifteen words after the reference: TESSARO itself reads the list
// flag; the rest go to the evaluator (see outside/expriva/value-storage.txt).
// Keyword 20000 takes the U-name symbol of the new parent: 3 when the
// component moved, 0 when the move was refused. The int32 value kind and the
// int32 text length travel as high and low words; the float flag says the
// value is a float32 (otherwise a value of kind 5 or 7 is a text,
// NUL-terminated without a length, or a symbol keyword's symbol index).
MODULE_EXPORT SHORT VYNSETDATA(LONG command, LONG keyword, void* value, LONG reference, SHORT reserved1,
                               SHORT reserved2, SHORT trackingFlag, SHORT element, SHORT kindHigh,
                               SHORT kindLow, SHORT listFlag, SHORT evaluatorFlag, SHORT lengthHigh,
                               SHORT lengthLow, SHORT reserved3, SHORT reserved4, SHORT valueIsFloat,
                               SHORT recordModification, SHORT finalFlag);
