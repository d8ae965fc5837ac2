/*
 * Sets the starting values of the drawing parameters, fills the shared lists of choice names and
 * moves the eight fields between the object and one profile section. Constructing a first object
 * fills the lists, so they are ready once an object exists. Choices are stored as numbers, not as
 * names.
 */
#include "CKT_Parameters.h"

#include <cstdlib>
#include <mutex>

#include "KTUI_profile.h"

std::vector<CString> CKT_Parameters::mo_Names_Centering;
std::vector<CString> CKT_Parameters::mo_Names_Summery_Method;
std::vector<CString> CKT_Parameters::mo_Names_Hoop_Type;

namespace {

std::once_flag g_names_once;

// A list that already has entries is left alone. The position of a name is the number kept in the
// profile, so new names belong at the end: one inserted in front would shift the meaning of stored
// values.
void fill_names() {
    if (CKT_Parameters::mo_Names_Centering.empty())
        CKT_Parameters::mo_Names_Centering = {"靠左靠下", "左右置中", "上下置中", "四邊置中"};
    if (CKT_Parameters::mo_Names_Summery_Method.empty())
        CKT_Parameters::mo_Names_Summery_Method = {"依名稱排序",           "依位置排序 一列一梁", "依位置排序 一列多梁",
                                                   "依構架排序 一列一梁", "依構架排序 一列多梁", "不顯示"};
    if (CKT_Parameters::mo_Names_Hoop_Type.empty()) CKT_Parameters::mo_Names_Hoop_Type = {"畫彎鉤", "畫導角", "矩形框"};
}

}  // namespace

CKT_Parameters::CKT_Parameters() : Centering(0), Indent_Top_Down(1.0), Indent_Left_Right(1.0) {
    std::call_once(g_names_once, fill_names);
}

// The constructor doesn't call this but sets the same values itself, so a changed default must be
// changed in both places.
void CKT_Parameters::init_30() {
    Centering = 0;
    Summery_Method = 0;
    Indent_Top_Down = 1.0;
    Indent_Left_Right = 1.0;
}

long CKT_Parameters::profile_io(long flag, const CString& section) {
    const char* s = section.GetString();
    if (flag == 0) {
        // The value is read into a copy, and the field changes just when one number was parsed.
        long n = Centering;
        if (ini_read(s, "Centering", "0", nullptr, "%ld", &n) == 1) Centering = n;
        n = Summery_Method;
        if (ini_read(s, "Summery_Method", "0", nullptr, "%ld", &n) == 1) Summery_Method = n;
        ini_read(s, "Indent_Top_Down", "1.0", nullptr, "%lf", &Indent_Top_Down);
        ini_read(s, "Indent_Left_Right", "1.0", nullptr, "%lf", &Indent_Left_Right);
        ini_read(s, "ml_Type_Stirrup", "0", nullptr, "%ld", &ml_Type_Stirrup);
        ini_read(s, "md_Rebar_Diameter_Scale", "1.0", nullptr, "%lf", &md_Rebar_Diameter_Scale);
        ini_read(s, "md_Rebar_Diameter_Scale_TxtW", "1.0", nullptr, "%lf", &md_Rebar_Diameter_Scale_TxtW);
        ini_read(s, "md_Rebar_Hoop_Clear_Distance", "0.", nullptr, "%lf", &md_Rebar_Hoop_Clear_Distance);
        return 1;
    }
    // The &= doesn't short-circuit: after a failed write the remaining keys are still written, and
    // the result stays 0.
    int ok = 1;
    ok &= ini_write(s, "Centering", nullptr, "%ld", Centering);
    ok &= ini_write(s, "Summery_Method", nullptr, "%ld", Summery_Method);
    ok &= ini_write(s, "Indent_Top_Down", nullptr, "%lf", Indent_Top_Down);
    ok &= ini_write(s, "Indent_Left_Right", nullptr, "%lf", Indent_Left_Right);
    ok &= ini_write(s, "ml_Type_Stirrup", nullptr, "%ld", ml_Type_Stirrup);
    ok &= ini_write(s, "md_Rebar_Diameter_Scale", nullptr, "%lf", md_Rebar_Diameter_Scale);
    ok &= ini_write(s, "md_Rebar_Diameter_Scale_TxtW", nullptr, "%lf", md_Rebar_Diameter_Scale_TxtW);
    ok &= ini_write(s, "md_Rebar_Hoop_Clear_Distance", nullptr, "%lf", md_Rebar_Hoop_Clear_Distance);
    return ok;
}
