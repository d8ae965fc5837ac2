#pragma once
// The building's link to the analysis program: the program's name and
// version, the folder of the model and the names of its model, force and
// rebar files, and the version of the model file the building was read
// from. The force files themselves come with the analysis-results work.
//
// Stored form: program name, program version, model, force and rebar file
// names as strings. The folder is not stored: it is where the model file is
// found, set when the file is opened.
#include "CObject.h"
#include "CString.h"
#include "CVORN_Version.h"

class CArchive;

class CKT_Database_Channel : public CObject {
    DECLARE_SERIAL(CKT_Database_Channel)

public:
    CKT_Database_Channel() = default;
    ~CKT_Database_Channel() override = default;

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
    // The version of the model file read; also becomes the version the
    // class readers of that file test (mo_FileVersioni).
    void set_FileVersioni(const CVORN_Version& version);

    // Forgets the link: every text empty, the file version 0.0.0.0.
    void empty();

    void Serialize(CArchive& ar) override;

    // Version of the model file being read, process-wide, for the readers of
    // the classes whose stored form changed between versions.
    static CVORN_Version mo_FileVersioni;

private:
    CString mo_Program_Name;
    CString mo_Program_Version;
    CString mo_FilePath;
    CString mo_Filename_Model;
    CString mo_Filename_Force;
    CString mo_Filename_Rebar;
    CVORN_Version mo_FileVersion;
};
