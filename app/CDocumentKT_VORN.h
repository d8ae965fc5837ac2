#pragma once
// The program's one document: it holds the building, the root of the model
// (a new one for every new document; opening a file refills it through the
// open command), the file it came from and whether it changed since.
//
// Files are read and written by the file commands ("Import_VORN_TALM",
// "Export_VORN_TALM binary=yes;", the commands of the file-type rows): the
// path goes to them as a CKTUI_FilePath argument object, never inside the
// command text, and their own report decides the outcome. A failed open or
// save says so and why; a failed save leaves the document marked changed.
// An open reads into a new building that replaces the document's only on
// success: a failed open leaves the building, its file and its changed
// state as they were, so a later save cannot write a half-read model over
// the user's file.
//
// The document keeps the building's settings: each building it makes loads
// them from the profile (and writes them back at once); the building it lets
// go of (a new or opened model, the program's end) saves them. A building
// read in vain goes without a word to the profile.
#include "std_function.h"

#include "CString.h"
#include "afx_types.h"

class CKTUI_FilePath;
class CKT_Building;
class CRecord;

class CDocumentKT_VORN {
public:
    CDocumentKT_VORN();
    ~CDocumentKT_VORN();
    CDocumentKT_VORN(const CDocumentKT_VORN&) = delete;
    CDocumentKT_VORN& operator=(const CDocumentKT_VORN&) = delete;

    // A fresh building replaces the current one (the running commands end
    // first); TRUE when it was made.
    BOOL OnNewDocument();
    // Reads the model file into the building; TRUE when the open command
    // reported success.
    BOOL OnOpenDocument(const char* path);
    // Writes the binary model file; TRUE when the save command reported
    // success.
    BOOL OnSaveDocument(const char* path);
    // An empty path asks for a name and type ("CCmd3File_SaveAs"); any
    // other path saves there. The replace flag is not used.
    BOOL DoSave(const char* path, BOOL replace = TRUE);
    // Saves to the document's own file, or asks for one.
    BOOL DoFileSave();
    // Saves through the command of a "FileSave" row. The binary model file
    // makes path the document's file; the text model file and the other
    // exports write a copy and leave the document as it is (its file, its
    // changed state), so a later save never puts the text form over the
    // model. The text form over the document's own file is refused.
    BOOL save_as_type(const char* path, const char* command, const char* options);
    // Reads another program's model through its import command (a
    // "FileOpen" row, the ETABS text model): the document then has no file
    // of its own and counts as changed.
    BOOL import_model(const char* path, const char* command);

    // Runs a file command (command name, its own options such as
    // "binary=yes;") on path. TRUE when it reported success; otherwise
    // reason says why.
    BOOL run_file_command(const char* command, const char* options, const char* path, CString& reason);
    // The command's name: the first word of a command text.
    static CString command_name(const char* text);
    // Whether a command of that name is registered or loaded.
    static bool command_available(const char* command);

    // Before the model is replaced or the program closes: ends the running
    // commands (end_commands), then asks whether to save a changed document;
    // true when the caller may go on (saved, or the user chose not to),
    // false when the user cancelled, kept a command's input or the save
    // failed.
    bool SaveModified();
    // Ends the running commands, so that none outlives the building it
    // works on; a command holding input not yet applied is named and the
    // user asked whether to let it go. False (nothing ended) when the user
    // keeps it or a command's own code is running; what the ended commands
    // changed marks the document.
    bool end_commands();

    // Marks the document changed when a command that changes the model has
    // ended since the document was last opened, saved or told.
    void note_command_changes();

    CRecord* get_database() const;
    bool IsModified() const { return mb_Modified; }
    void SetModifiedFlag(bool modified = true);
    const CString& GetPathName() const { return mo_PathName; }
    void SetPathName(const char* path);
    // The file name of the document, or "未命名" while it has none.
    CString GetTitle() const;
    // The imported file the model was read from (empty when it was opened
    // or is new); cleared once the model has a file of its own.
    const CString& imported_path() const { return mo_ImportedPath; }
    // The model's folder: its file's, else the imported file's; empty for a
    // new model. The file dialogs open here.
    CString model_folder() const;

    // Told (on the GUI thread) when the building was replaced or refilled,
    // when the title or changed state moved, and of every file opened or
    // saved as the document's file (the recent-file list).
    std::function<void()> on_model_changed;
    std::function<void()> on_title_changed;
    std::function<void(const CString& path)> on_file_used;
    // Runs every open, import and save (what: "開啟", "讀入" or "存檔" and the
    // path); the window shows the busy cursor around it and reports it in
    // the output pane. Unset: the operation just runs.
    std::function<bool(const CString& what, const std::function<bool()>& run)> file_operation;

    // Whether a file command runs on the progress dialog's worker: it ends
    // and is freed there, so the GUI thread leaves it alone meanwhile.
    static bool command_on_worker();

private:
    void model_changed();
    // Runs an open or import command on a new building and makes it the
    // document's only when the command reported success; otherwise the
    // building shown stays and reason says why.
    BOOL read_into_fresh_building(const char* command, const char* path, CString& reason);
    BOOL as_file_operation(const char* verb, const char* path, const std::function<BOOL()>& run);
    // Runs the file command text with its file argument on the progress
    // dialog's worker; answers the command's status.
    static long run_long(const CString& text, CKTUI_FilePath& file);

    CKT_Building* mp_Building = nullptr;
    CString mo_PathName;
    CString mo_ImportedPath;
    bool mb_Modified = false;
    unsigned long ml_SeenChanges = 0;  // the UI manager's count of model changes already counted
};
