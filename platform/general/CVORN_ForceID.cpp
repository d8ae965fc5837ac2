/*
 * Turns a stored case reference into report text. inq_name_beam() answers the kinds that beams
 * treat differently and passes the rest to inq_name(), which checks the indices against the force
 * files before it reads a name.
 */
#include "CVORN_ForceID.h"

#include "CKT_ForceFile.h"

void CVORN_ForceID::set(long kind, long file, long load, long station) {
    ml_Type = kind;
    ml_File = file;
    ml_Load = load;
    ml_Loc = station;
}

CString CVORN_ForceID::inq_name(const std::vector<CKT_ForceFile*>& files) const {
    if (ml_Type != 0 && ml_Type != 1 && ml_Type != 3) return CString();
    if (ml_File < 0 || ml_File >= static_cast<long>(files.size()) || !files[ml_File]) return CString("?");
    CKT_ForceFile* file = files[ml_File];
    CString name;
    // ml_File counts from 0 but the printed number from 1: with two files, index 1 gives "2-".
    if (files.size() > 1) name.Format("%ld-", ml_File + 1);
    if (ml_Type == 0) {
        const std::vector<CString>& loads = file->get_moLoadNames_Basic();
        if (ml_Load < 0 || ml_Load >= static_cast<long>(loads.size())) return CString("?");
        return name + loads[ml_Load];
    }
    if (ml_Type == 3 || ml_Load < 0 || ml_Load >= file->get_LoadingCombination_EQ_count()) return CString("?");
    return name + file->get_moLoadNames_Combination(ml_Load);
}

CString CVORN_ForceID::inq_name_beam(const std::vector<CKT_ForceFile*>& files) const {
    if (ml_Type == 2) return ml_Load == 0 ? "韌性.CCW" : "韌性.CW";
    if (ml_Type == 0) return CString();
    return inq_name(files);
}
