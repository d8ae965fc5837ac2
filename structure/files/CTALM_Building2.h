#pragma once
// A merge of one model into another: the open building (the destination),
// the building read from the other file (the source), the source's file
// name and what the merge matched: source beams and columns to destination
// ones, and what it could not match (listed in the report).
#include <map>
#include <vector>

#include "CString.h"

class CKT_Beam;
class CKT_Beam_RC;
class CKT_Model;
class CKT_Column;
class CKT_Column_RC;
class CKT_Floor;

class CTALM_Building2 {
public:
    CTALM_Building2() = default;
    CTALM_Building2(CKT_Model* destination, CKT_Model* source, const char* source_file)
        : mp_Destination(destination), mp_Source(source), mo_Source_File(source_file) {}

    CKT_Model* mp_Destination = nullptr;  // not owned
    CKT_Model* mp_Source = nullptr;       // not owned
    CString mo_Source_File;
    CString mo_Destination_File;
    std::map<CKT_Beam*, CKT_Beam*> mo_Beams;
    std::map<CKT_Column*, CKT_Column*> mo_Columns;
    // What was left: "story member" texts, and the source stories that the
    // destination has no story of the same name for.
    std::vector<CString> mo_Unmatched_Beams;
    std::vector<CString> mo_Unmatched_Columns;
    std::vector<CString> mo_Unmatched_Stories;

    CKT_Beam* convert_2_des(CKT_Beam* beam) const;
    CKT_Column* convert_2_des(CKT_Column* column) const;
    // The destination story of the source story's name, or null.
    CKT_Floor* convert_2_des(CKT_Floor* story) const;
    CKT_Floor* convert_src_2_des_floor(CKT_Floor* story) const { return convert_2_des(story); }
    void convert_src_2_des_beams(const std::vector<CKT_Beam_RC*>& source, std::vector<CKT_Beam_RC*>& out) const;
    void convert_src_2_des_columns(const std::vector<CKT_Column_RC*>& source, std::vector<CKT_Column_RC*>& out) const;
    // Appends the merge report: "異動資訊:", the two file names, the numbers
    // of matched beams and columns, then what was left unmatched.
    void inq_info(CString& text) const;
};
