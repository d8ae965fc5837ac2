#pragma once
// The building's link to the analysis program: the program's id, name and
// version, the folder of the model and the names of its model, force and
// rebar files, the force files (owned, in order), whether the members' rebar
// positions are set up, and the version of the model file the building was
// read from.
//
// Program ids: 0 none (drawing-only text model files), 3 ETABS 7, 4 ETABS 8,
// 5 ETABS 9, 6 ETABS 2013, 8 rebar not read; the readers of the force files
// and the members test ml_Program directly.
//
// The force files are numbered from 0 in the order they were added; each
// knows where its basic loads begin in a member's force table (the sum of
// the basic-load counts of the files before it), which add_forcefile and
// update_forcefile_offsets keep right.
//
// Stored form: program name, program version, model, force and rebar file
// names (strings); the program id (int32); the rebar-ready flag (int32); the
// force files (int32 count, then each as an object). The folder is not
// stored: it is where the model file is found, set when the file is opened.
//
// Text model file: write_control_data writes the section "POSTPROCESSOR
// FILES" with the keys "TYPE=" (program id), "FILE VERSION=",
// "PROGRAM NAME=", "PROGRAM VERSION=", "MODEL=", "FORCE=", "REBAR=",
// "COMMENT-0=" to "COMMENT-2=", "FLOOR_NUM=" and the force files' own lines;
// the file version is the project's. read_control_data reads the keys back.
#include <vector>

#include "CObject.h"
#include "CString.h"
#include "CVORN_Version.h"

class CArchive;
class CKT_ForceFile;
class CVORN_Ctl_CStdioFile;

class CKT_Database_Channel : public CObject {
    DECLARE_SERIAL(CKT_Database_Channel)

public:
    // The name of the control section of the text model file.
    static const char* const CONTROL_SECTION;

    CKT_Database_Channel() = default;
    // Closes and deletes the force files.
    ~CKT_Database_Channel() override;
    CKT_Database_Channel(const CKT_Database_Channel&) = delete;
    CKT_Database_Channel& operator=(const CKT_Database_Channel&) = delete;

    const CString& get_AnalyzingProgram_Name() const { return mo_Program_Name; }
    const CString& get_AnalyzingProgram_Version() const { return mo_Program_Version; }
    // The folder of the model files, as set (see get_filepath of the building
    // for the folder with its separator).
    const CString& get_filepath() const { return mo_FilePath; }
    const CString& get_filename_model() const { return mo_Filename_Model; }
    const CString& get_filename_force() const { return mo_Filename_Force; }
    const CString& get_filename_rebar() const { return mo_Filename_Rebar; }
    const CVORN_Version& get_FileVersioni() const { return mo_FileVersion; }

    void set_AnalyzingProgram_Name(const char* name) { mo_Program_Name = name; }
    void set_AnalyzingProgram_Version(const char* version) { mo_Program_Version = version; }
    void set_filepath(const char* folder) { mo_FilePath = folder; }
    void set_filename_model(const char* name) { mo_Filename_Model = name; }
    void set_filename_force(const char* name) { mo_Filename_Force = name; }
    void set_filename_rebar(const char* name) { mo_Filename_Rebar = name; }
    // The version of the model file the building was read from (the readers
    // of the classes ask the read's own context: FileVersioni below).
    void set_FileVersioni(const CVORN_Version& version) { mo_FileVersion = version; }

    long get_program_id() const { return ml_Program; }
    void set_program_id(long id) { ml_Program = id; }
    int rebarfiles_are_ready() const { return mb_Rebar_Ready; }

    // ---- force files --------------------------------------------------------
    // Takes the force file over (appended last) and sets its first-basic-load
    // index; null is ignored.
    void add_forcefile(CKT_ForceFile* file);
    std::vector<CKT_ForceFile*>& get_forcefile_array() { return mo_ForceFiles; }
    // Force file i; null for an index outside the list (reported).
    CKT_ForceFile* get_forcefile(long i);
    // Closes and deletes every force file.
    void del_forcefiles();
    // Recomputes each file's first-basic-load index, after basic loads were
    // added to a file that is not the last.
    void update_forcefile_offsets();
    // The combination equations of every force file (see
    // CKT_ForceFile::output_combo_eq), each block headed by
    // "ForceFile-<n> = <file name>" when there is more than one file.
    void output_combo_eq(long only_designed, CString& text) const;

    // ---- text model file ----------------------------------------------------
    // Writes the control section through the bound file control; floor_count
    // is the number of stories the file holds.
    void write_control_data(CVORN_Ctl_CStdioFile& ctl, long floor_count);
    // Reads the control section of an indexed file: program id, file version
    // text, the program's name and version and the file names (keys absent
    // leave their values). Answers 0 when the file has no control section or
    // no "TYPE=", else 1; version_text and floor_count get what the file says.
    int read_control_data(CVORN_Ctl_CStdioFile& ctl, CString& version_text, long& floor_count);

    // Forgets the link: every text empty, no force files, program id 0, rebar
    // not ready, the file version 0.0.0.0.
    void empty();

    void Serialize(CArchive& ar) override;

    // Version of the model file being read through the archive or the text
    // file control, for the readers of the classes whose stored form changed
    // between versions: the version of the read's context (see
    // CVORN_ReadContext); the project's for an archive that carries none
    // (snapshots and copies are in this program's form).
    static const CVORN_Version& FileVersioni(const CArchive& ar);
    static const CVORN_Version& FileVersioni(const CVORN_Ctl_CStdioFile& ctl);

    // Read and written directly by the force files and the member readers.
    long ml_Program = 0;
    // 0 while the members' rebar positions are being set up, 1 when done.
    int mb_Rebar_Ready = 0;

private:
    CString mo_Program_Name;
    CString mo_Program_Version;
    CString mo_FilePath;
    CString mo_Filename_Model;
    CString mo_Filename_Force;
    CString mo_Filename_Rebar;
    CVORN_Version mo_FileVersion;
    std::vector<CKT_ForceFile*> mo_ForceFiles;
};
