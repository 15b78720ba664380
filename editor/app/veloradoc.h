// The editor's one document: the project's own settings (title, creation
// time, user library, input file, site and map, diagram and dialog settings),
// while the building model itself lives in TESSARO. Screens bind controls to
// the settings by a numeric project-data id: they read through
// GetProjectDataPtr (whose storage has the type GetProjectDataType names)
// and write through SetProjectData, which checks ranges and marks the
// document modified when the project file keeps the setting. The settings
// are saved in the project file (.vlp) beside the input file it names.
#pragma once

#include "base/textrecordfile.h"
#include "classlib.h"
#include "screens/frameservices.h"

#include <cstdint>

class CVeloraDoc;
class CView;
class CWnd;

// The document for code that has none at hand: the main frame's active one
// (else its active view's); the view's; the one of the window's parent (a
// view's, a frame's active one, or its parent frame's). Each falls back on
// the last document found and remembers what it returns.
CVeloraDoc* GetCurrentDoc();
CVeloraDoc* GetViewDoc(CView* view);
CVeloraDoc* GetWindowDoc(CWnd* window);

// The type of the storage behind a project-data id.
enum class ProjectDataType : int16_t { None, Short, Long, Float, Double, String };

// The project file's directory ("C:\VELORA\PROJECTS\OFFICE\") and its name
// without directory and extension ("OFFICE").
extern CString& ProjectDirectory;
extern CString& ProjectName;
// Set to 1 when loading is to stop and the program to end.
extern int16_t& AbortProjectLoad;
// One setting kept outside the document (id 9991), not saved.
extern int16_t& OutsideProjectSetting;
// Counts the changes of the component tree since it was last built.
extern int32_t& ComponentTreeChangeCounter;

// The project's settings, in declared order, with their values in a new
// project.
struct ProjectSettings {
    CString m_strProjectTitle;
    int32_t m_lCreationTime = 0;
    int16_t m_nMaxExprDependencies = 12;
    int16_t m_nSpareSetting = 0;
    CString m_strWeatherFile;
    CString m_strWeatherLocation;
    float m_fLatitude = 0;
    float m_fLongitude = 0;
    int16_t m_nTimeZone = 0;
    int16_t m_nSelectedMap = 0;
    int32_t m_lMapEast = 0;
    int32_t m_lMapNorth = 0;
    int32_t m_lMapWest = 0;
    int32_t m_lMapSouth = 0;
    int16_t m_nBuildingMenu = 0;
    int16_t m_nComponentList = 0;
    int16_t m_n3DAzimuth = 10;
    int16_t m_n3DElevation = 80;
    int16_t m_n3DViewAngle = 10;
    int16_t m_n3DDistance = 2000;
    int16_t m_n3DRenderMode = 0;
    int16_t m_n3DDisplay[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}; // ids 345 to 445
    int16_t m_n3DSelectionMode = 0;
    int16_t m_nPlanSwitch[6] = {0, 1, 0, 1, 1, 0}; // ids 501, 505, 511, 515, 525, 535
    int16_t m_nPlanAzimuth = 10;
    int16_t m_nPlanElevation = 80;
    int16_t m_nPlanViewAngle = 10;
    int16_t m_nPlanDistance = 2000;
    int16_t m_nPlanRenderMode = 0;
    int16_t m_nZoneLoads[2] = {0, 1}; // ids 701, 705
    int16_t m_nWallGraphMode = 0;
    int16_t m_nBuildingLoop = 0;
    int16_t m_nDialogSettings[8] = {}; // ids 901 to 971
    int16_t m_nDialogSetting = 0;      // id 1001
    int16_t m_nCompareWeeks[2] = {};   // ids 1601, 1611
    int16_t m_nScheduleMonth = 0;      // 0 is January
    int16_t m_nScheduleDay = 1;
    int16_t m_nUtilityRate = 0;
    CString m_strInputFile;
    CString m_strInputDir;
    int16_t m_nAddressOnly[4] = {}; // ids 1260, 1262, 1263, 1264
    CString m_strUserLibrary;
    int16_t m_nUserLibraryIndex = 0;
    int16_t m_bNewProject = 0;
    int16_t m_nSnapToGrid = 1;
    double m_dCurPolySnapRadius = 5.5;
    double m_dBckPolySnapRadius = 4.5;
};

// The text with its double quotes made apostrophes: a double quote would end
// a text field of the project file when it is read back.
CString WithoutDoubleQuotes(const CString& text);

class CVeloraDoc : public CDocument, public ProjectSettings {
    DECLARE_DYNCREATE(CVeloraDoc)
public:
    CVeloraDoc();
    ~CVeloraDoc() override;

    static constexpr int16_t ProjectFileVersion = 4;
    // The characters of a text (the title, a file's name, the weather
    // location) the project file keeps: what reopening shows.
    static constexpr int KeptTextLength = velora::QuotedTextLimit;

    void* GetProjectDataPtr(int16_t id);
    static ProjectDataType GetProjectDataType(int16_t id);
    // `value` points to a value of the setting's type (a CString for texts).
    // 1 when stored or when the id stores nothing; 0 when unchanged or refused.
    // A store marks the document modified when the project file keeps the
    // setting; any other takes effect and leaves nothing to save.
    int16_t SetProjectData(const void* value, int16_t id);
    static BOOL IsDiagramSettingId(int32_t id);
    // Whether the project file keeps the text whole; else says so in a
    // message box, naming what the text is ("weather file"), and FALSE:
    // the caller keeps what the project had.
    static BOOL FitsProjectFile(const CString& text, const char* what);

    // Makes `name` the user library (null: the current one again) and finds
    // its index in PANORIX's library list; asks first when components are
    // linked to entries of the library being replaced, and refuses a name
    // longer than the project file keeps.
    void SetUserLibrary(const char* name);
    // Makes the weather file the project's, with its site: location,
    // latitude, longitude and time zone. Marks the document only when a
    // field the project file keeps became other than it was, so the file
    // chosen again leaves nothing to save.
    void SetWeatherFile(const CString& file, const CString& location, float latitude, float longitude,
                        int16_t timeZone);
    // Whether [paths] QENZPath + the user library's file name can be opened.
    BOOL UserLibraryFileExists() const;

    void RotateView(int16_t delta);
    void TiltView(int16_t delta);
    void ChangeViewAngle(int16_t delta);
    void ChangeViewDistance(int16_t delta);

    // Modified when a setting marked it, or when the model's content is
    // other than when the project was last opened, saved or made new (or
    // declared unmodified): the model keeps a fingerprint of its content,
    // whichever screen or dialog changed it.
    BOOL IsModified() const override;
    // Clearing the flag takes the model as it stands as the saved one.
    void SetModifiedFlag(BOOL modified = TRUE) override;

    // A checkpoint for what may be cancelled (a dialog with a Cancel): the
    // settings, whether the project is modified, and a checkpoint of the
    // model. Ended by EndCheckpoint, the last taken first.
    struct Checkpoint;
    Checkpoint* TakeCheckpoint();
    // With `giveBack`, the settings, the modified state and the model become
    // what they were when the checkpoint was taken, and the frame's title,
    // the geometry, the 3-D data and the active view show them; otherwise
    // what changed stays (a checkpoint taken before can still give it back).
    // The checkpoint is gone either way; a document that is no longer the
    // current one, or whose model another project's replaced meanwhile (one
    // opened in the dialog), is not touched.
    static void EndCheckpoint(Checkpoint* checkpoint, BOOL giveBack);

    // The values of a new project; the user library, its index, the input
    // file's directory and the address-only settings keep theirs.
    BOOL OnNewDocument() override;

    // Opens the project file and loads it with its input file: 0 with the
    // document unchanged when the file cannot be read whole or the input file
    // is missing.
    BOOL OnOpenDocument(const char* path) override;
    // Saves the project file and its input file; 0 when either failed, the
    // old project file then left as it was. A template or the default
    // project is saved through Save As instead: 1 when Save As saved it or
    // the person chose to go on without saving, 0 when Save As was cancelled.
    BOOL OnSaveDocument(const char* path) override;
    // Empties the document: the values of a new project (the new-project
    // flag kept).
    void DeleteContents() override;

    // Stores when the file is open for writing, loads when it is open for
    // reading; a short or unreadable file raises the file's exception.
    virtual void SerializeProject(velora::CTextRecordFile& file);
    // Reads the leading fields only: 1 when the input file exists, else 0
    // after the notice; the file is rewound either way.
    int16_t PreScanProjectFile(velora::CTextRecordFile& file);
    // File Save As: runs the Save As dialogs.
    afx_msg void OnFileSaveAs();
    // File Close: the default project opened in place of this one, after
    // the save prompt; the frame and the program stay.
    afx_msg void OnFileClose();
    BOOL DoSave(const char* path, BOOL replace = TRUE) override;
    // The input file's path: a relative name lies beside the project file.
    static CString InputFilePath(const CString& projectPath, const CString& inputName);
    // Shows a text in the first pane of the main window's status bar, at
    // once, when that bar is shown; else nothing.
    static void ShowStatusText(const char* text);
    // After the model was read or imported: the component tree, the
    // expression dependencies, the geometry when asked, the 3-D data and the
    // lookup caches made again, with their status texts.
    static void RebuildFromModel(BOOL recalculateGeometry);

private:
    // The project file's sections and fields in their order, exchanged with
    // `file`: the text record file, read or written, or a list that notes
    // which fields the file keeps.
    template <typename File> void ExchangeProjectFields(File& file);
    // Whether the project file keeps the setting at `setting` (a field of
    // this document, or storage elsewhere): it is among the fields
    // ExchangeProjectFields exchanges.
    BOOL ProjectFileKeeps(const void* setting);
    int16_t& ViewSetting(int16_t threeD, int16_t plan);
    BOOL CheckScheduleMonth(int16_t month) const;
    BOOL CheckScheduleDay(int16_t day) const;
    void BringLoadedValuesIntoRange();
    void WriteInputFile();
    void LoadModel(const CString& projectPath);
    void ActOnInputErrors(int16_t count);
    // Before the first save over an input file whose lines were refused when
    // it was read: asks, and keeps the file's bytes as <name>.BAK beside it
    // (<name>.BK1 for a file that is itself a .BAK). FALSE when
    // the person cancelled or the copy could not be made (said); nothing is
    // written then.
    BOOL KeepInputReadWithErrors();
    BOOL ConfirmInputFileOutside(const char* projectPath) const;
    static void RememberAsLastFound(CVeloraDoc* document);
    static int RunInputErrorNotice(int16_t count, BOOL continueIsDefault, const char* first,
                                   const char* second);
    void SetPolygonSettingsFromIni();
    int RunSaveAs();
    // EndCheckpoint's giving back, with what the model's checkpoint said.
    void GiveBack(const Checkpoint& checkpoint, int32_t model);
    // The model read back from the picture a checkpoint wrote of it, the
    // active component of each type kept by its name; FALSE when the
    // picture could not be read as it was written (the model then holds
    // what was read of it).
    BOOL ReadModelBack(const CString& snapshot);
    // Where the checkpoint of that depth has its picture of the model written
    // when a change needs one: a directory of this running editor's own
    // among the system's temporary files, one file per depth, so that a
    // picture a crash left behind is written over by the next. Removed with
    // what reading it back left beside it, and the directories once empty.
    static CString SnapshotPath(int32_t depth);
    static void RemoveSnapshot(const CString& snapshot);

    // The path of the input file the last load read with errors, whose
    // dropped lines a save would lose; empty once a copy of it is kept.
    CString m_strInputReadWithErrors;
    // How many lines of it the reader refused.
    int32_t m_nInputLinesRefused = 0;
    // The model's content fingerprint when the project was last opened,
    // saved or made new, or declared unmodified.
    uint64_t m_nSavedContent;

    DECLARE_MESSAGE_MAP()
};
