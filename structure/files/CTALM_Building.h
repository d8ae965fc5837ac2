#pragma once
// Another model's text model file read as plain records, without building
// a model: its stories (names, materials, design parameters, floor-group
// numbers) and its beams, columns and braces (end joint coordinates, drawing
// mark, group name). Members are keyed "<story>-<name>".
#include <map>
#include <vector>

#include "CKT_Parameter_RC_Beam.h"
#include "CKT_Parameter_RC_Column.h"
#include "CKT_Parameter_RC_Slab.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_Material_Properties.h"
#include "MKT_Vector3d.h"
#include "std_unique_ptr.h"

class CStdioFile;
class CVORN_Ctl_CStdioFile;

struct CTALM_Floor {
    CString mo_Name;
    CVORN_Material_Properties mo_Material;
    CKT_Parameter_RC_Column mo_Column;
    CKT_Parameter_RC_Beam mo_Beam;
    CKT_Parameter_RC_Beam mo_Girder;
    CKT_Parameter_RC_Slab mo_Slab;
    CVORN_FloorGroupID mo_FloorGroup_Beam;
    CVORN_FloorGroupID mo_FloorGroup_Column;
};

class CTALM_Member {
public:
    virtual ~CTALM_Member() = default;
    CString get_key() const;
    CString mo_Floor;
    CString mo_Name;
    CString mo_Text;  // carried along; no reader sets it
};

class CTALM_Line : public CTALM_Member {
public:
    MKT_Vector3d mo_I;
    MKT_Vector3d mo_J;
    CString mo_Group;
    unsigned mu_Flags = 0;  // bit 0: drawing mark
};

class CTALM_Beam : public CTALM_Line {
public:
    int mi_Reverse = 0;
};
class CTALM_Column : public CTALM_Line {};
class CTALM_Brace : public CTALM_Line {};

class CTALM_Building {
public:
    CTALM_Building();
    ~CTALM_Building();
    CTALM_Building(const CTALM_Building&) = delete;
    CTALM_Building& operator=(const CTALM_Building&) = delete;

    // Reads the file: 1; 0 after a message box saying why (the file cannot
    // be opened, a version before 1.3.0.0, or a section's thrown text).
    int read_talm(const char* path);

    long get_floor_num() const { return static_cast<long>(mo_Floors.size()); }
    void get_floor_names(std::vector<CString>& out) const;
    const std::vector<CTALM_Floor>& get_floors() const { return mo_Floors; }
    const CString& get_version() const { return mo_Version; }

    // The beam (kind 1) or column (kind 0) of that story and name; braces
    // are looked up too (kind 2); null otherwise.
    CTALM_Line* inq_member(long kind, const char* story, const char* name) const;
    CTALM_Beam* inq_beam(const char* story, const char* name) const;
    CTALM_Column* inq_column(const char* story, const char* name) const;
    // Files the record (taken over) under its key; a key already filed
    // throws "NG: meet repeated beam=%s" (column, brace); other kinds are
    // not filed (the record is deleted).
    void ins_member(long kind, CTALM_Line* member);

private:
    void read_talm_header();
    void read_talm_floor();
    void read_talm_floorparam_all();
    void read_talm_FLOOR_GROUP(const char* key, bool beams);
    void read_talm_all_members();
    void read_talm_BEAM_GROUP();
    void read_talm_COLUMN_GROUP();

    std::unique_ptr<CStdioFile> mp_File;
    std::unique_ptr<CVORN_Ctl_CStdioFile> mp_Ctl;
    CString mo_Version;
    std::vector<CTALM_Floor> mo_Floors;
    std::map<CString, std::unique_ptr<CTALM_Line>> mo_Maps[3];  // column, beam, brace
};
