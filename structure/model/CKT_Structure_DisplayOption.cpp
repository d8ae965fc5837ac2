/*
 * Keeps the display switches of a model view and moves them between the object and its profile
 * section. Loading runs the base part first, then the settings common to all sections, then, for a
 * known view style, a table of switches with defaults for that style; saving writes one fixed list
 * of keys. The rebar-type indices and their name lists are static, so loading any set changes them
 * for all sets. The remaining methods copy a set, find the active one, answer grid events and
 * apply a rebar preset.
 */
#include "CKT_Structure_DisplayOption.h"

#include <mutex>

#include "CVORN_DLGx.h"
#include "KTUI_profile.h"

IMPLEMENT_DYNCREATE(CKT_Structure_DisplayOption, CVORN_DisplayOption)

long CKT_Structure_DisplayOption::mn_Beam_Rebar_Type = 0;
long CKT_Structure_DisplayOption::mn_Column_Rebar_Type = 0;
std::vector<CString> CKT_Structure_DisplayOption::mo_Beam_Rebar_Types;
std::vector<CString> CKT_Structure_DisplayOption::mo_Column_Rebar_Types;

namespace {

// Used for both loading and saving the mark attribute, so the two sides can't drift apart.
const char* const kAttrName = "beam.reduce_End_Moment_Factor.m_Attr";

// A rebar-type index never stored reads as this and means the last type.
constexpr long kRebarTypeUnset = 999;
// Index of the fifth and last name in both rebar-type lists; it has to follow when a name is
// appended.
constexpr long kRebarTypeLast = 4;

// Runs in every constructor; the lock keeps two threads from filling the lists at once, and the
// empty test makes later calls leave them as they are. The order of the names is the meaning of
// the stored index.
void fill_rebar_type_names() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    using T = CKT_Structure_DisplayOption;
    if (T::mo_Beam_Rebar_Types.empty())
        T::mo_Beam_Rebar_Types = {"1.多斷面配筋量-分析程式", "2.三斷面配筋量-分析程式", "3.多斷面配筋量-VORN內力",
                                  "4.群組配筋量", "5.設計配筋量-支數"};
    if (T::mo_Column_Rebar_Types.empty())
        T::mo_Column_Rebar_Types = {"1.多斷面配筋量-分析程式", "2.單斷面配筋量-分析程式", "3.多斷面配筋量-VORN內力",
                                    "4.群組配筋量", "5.設計配筋量-支數"};
}

// Reads "%ld" into a 32-bit switch; a stored text that is no number leaves it.
void load_int(const char* section, const char* key, const char* def, int& field) {
    // "%ld" needs a long as its target, which on some platforms is wider than the int field, so
    // the number goes through a local and is narrowed afterwards.
    long value = field;
    if (ini_read(section, key, def, nullptr, "%ld", &value) == 1) field = static_cast<int>(value);
}

void load_long(const char* section, const char* key, const char* def, long& field) {
    long value = field;
    if (ini_read(section, key, def, nullptr, "%ld", &value) == 1) field = value;
}

// The view styles whose switches the profile keeps, in the column order of
// the defaults below; -1 for any other section.
int view_style(const CString& section) {
    // The result is used directly as the column of ViewSwitch::def. Both elevation views share
    // column 2, and the comparison ignores case, so "view.xoy" gives 1.
    if (section.CompareNoCase("view.ISO") == 0) return 0;
    if (section.CompareNoCase("view.XOY") == 0) return 1;
    if (section.CompareNoCase("view.XOZ") == 0 || section.CompareNoCase("view.YOZ") == 0) return 2;
    return -1;
}

// One switch of a view style: its key, the switch and the defaults of the
// ISO, XOY and XOZ/YOZ styles (null: that style does not read the key).
struct ViewSwitch {
    const char* key;
    int* field;
    const char* def[3];
};

}  // namespace

// The lists get their full size here because profile_io indexes them without checking:
// DrawCtl_Column is 3, so mo_DrawCtl needs four entries.
CKT_Structure_DisplayOption::CKT_Structure_DisplayOption() : mo_DrawCtl(4, 0), mo_Frame(2, 0), mo_Floor(2, 0) {
    fill_rebar_type_names();
}

// The cast gives null both when no set is active and when the active set is of another kind, so
// callers must test the result.
CKT_Structure_DisplayOption* CKT_Structure_DisplayOption::get() {
    return dynamic_cast<CKT_Structure_DisplayOption*>(mp_Active);
}

void CKT_Structure_DisplayOption::copy(CVORN_DisplayOption* other) {
    auto* from = dynamic_cast<CKT_Structure_DisplayOption*>(other);
    // A set of another kind, or null, is left to the base class to handle.
    if (!from) {
        CVORN_DisplayOption::copy(other);
        return;
    }
    if (from != this) *this = *from;
}

// Loading overwrites the fields in place, and its result is that of the base part alone: a key
// that is missing or can't be parsed doesn't make it 0. When saving, a single failed write does.
long CKT_Structure_DisplayOption::profile_io(const char* section, long mode) {
    if (!section) return 0;
    long ok = CVORN_DisplayOption::profile_io(section, mode);
    if (mode == 0) {
        load_int(section, "mbLine_Release", "1", mbLine_Release);
        load_long(section, "mn_Beam_Rebar_Type", "999", mn_Beam_Rebar_Type);
        load_long(section, "mn_Column_Rebar_Type", "999", mn_Column_Rebar_Type);
        // With no stored key the default "999" is read and becomes 4, the last type; a stored 2
        // stays 2. The replacement happens before any label can use 999 as a list index.
        if (mn_Beam_Rebar_Type == kRebarTypeUnset) mn_Beam_Rebar_Type = kRebarTypeLast;
        if (mn_Column_Rebar_Type == kRebarTypeUnset) mn_Column_Rebar_Type = kRebarTypeLast;

        const int style = view_style(section);
        if (style >= 0) {
            // The table holds pointers to this object's own fields, so it is built anew on each
            // load. A new stored switch needs a row here and a matching put() in the save part.
            // Example: in "view.XOY" without stored keys, mbColumn_2D becomes 1 and mbColumn_Line
            // 0; in "view.ISO" it is the other way round.
            const ViewSwitch table[] = {
                {"ID_DrawCtl_Column", &mo_DrawCtl[DrawCtl_Column], {"0", "1", "0"}},
                {"ID_DrawCtl_Beam", &mo_DrawCtl[DrawCtl_Beam], {"0", "1", "0"}},
                {"Frame_Geometry", &mo_Frame[Geometry], {"1", "0", "1"}},
                {"Floor_Geometry", &mo_Floor[Geometry], {"1", "1", "0"}},
                {"mbBeam_Line", &mbBeam_Line, {"1", "1", "1"}},
                {"mbBeam_2D", &mbBeam_2D, {"0", "0", "0"}},
                {"mbBeam_3D", &mbBeam_3D, {"0", "0", "0"}},
                {"mbBeam_Name", &mbBeam_Name, {"0", "0", "0"}},
                {"beam.rebar.on", &beam.rebar.on, {"0", "0", "0"}},
                {"mbBeam_Mark_DrawBeams", &mbBeam_Mark_DrawBeams, {"1", "1", "0"}},
                {"beam.IJ.direction", &beam.IJ.direction, {nullptr, "0", nullptr}},
                {"mbColumn_Line", &mbColumn_Line, {"1", "0", "1"}},
                {"mbColumn_2D_Higher_Floor", &mbColumn_2D_Higher_Floor, {"0", "0", "0"}},
                {"mbColumn_2D", &mbColumn_2D, {"0", "1", "0"}},
                {"mbColumn_3D", &mbColumn_3D, {"0", "0", "0"}},
                {"mbColumn_Name", &mbColumn_Name, {"0", "0", "0"}},
                {"mbColumn_Rebar", &mbColumn_Rebar, {"0", "0", "0"}},
                {"column.material.on_RC", &column.material.on_RC, {nullptr, "1", nullptr}},
                {"column.material.on_ST", &column.material.on_ST, {nullptr, "1", nullptr}},
                {"mbBrace_Line", &mbBrace_Line, {"1", "0", "1"}},
                {"mbBrace_2D", &mbBrace_2D, {"0", "0", "1"}},
                {"mbBrace_3D", &mbBrace_3D, {"0", "0", "0"}},
                {"mbBrace_Name", &mbBrace_Name, {"0", "0", "0"}},
                {"joint.point", &joint.point, {"0", "0", "0"}},
                {"joint.model", &joint.model, {"0", "0", "0"}},
                {"joint.girder", &joint.girder, {"0", "0", "0"}},
                {"joint.column_up", &joint.column_up, {"0", "0", "0"}},
                {"joint.column_down", &joint.column_down, {"0", "0", "0"}},
                {"joint.beams_IEnd", &joint.beams_IEnd, {"0", "0", "0"}},
                {"joint.beams_JEnd", &joint.beams_JEnd, {"0", "0", "0"}},
                {"mbObjectEdge", &mbObjectEdge, {"1", "1", "1"}},
                {"mbExtrusion", &mbExtrusion, {"0", "0", "0"}},
                {"UShear_Plastic_Hinge.on", &UShear_Plastic_Hinge.on, {"1", "1", "1"}},
            };
            // A null default skips the key, so the field keeps its current value:
            // beam.IJ.direction and the two column materials are read for the plan view only.
            for (const ViewSwitch& s : table)
                if (s.def[style]) load_int(section, s.key, s.def[style], *s.field);
            // The plan view always starts with the story beam and column
            // numbers off, whatever the profile holds.
            if (style == 1) {
                // Neither key has a row in the table, so in the other styles these two switches
                // keep the value they had before loading.
                beam.group.on = 0;
                column.group.on = 0;
            }
        }

        // From here on the settings are loaded for every section, including those that are no view
        // style.
        load_int(section, "beam.union_.member", "0", beam.union_.member);
        load_int(section, "beam.reduce_End_Moment_Factor.on", "0", beam.reduce_End_Moment_Factor.on);
        ini_read(section, "beam.reduce_End_Moment_Factor.dx", "72.", nullptr, "%lf", &beam.reduce_End_Moment_Factor.dx);
        beam.reduce_End_Moment_Factor.m_Attr.profile_io(0, section, kAttrName);
        return ok;
    }
    // Modes other than 0 and 1 end here with the result of the base part.
    if (mode != 1) return ok;

    // Clears ok when a write fails but lets the following keys still be written. The long
    // parameter matches "%ld" for the int switches and the long indices alike.
    auto put = [&](const char* key, long value) { ok &= ini_write(section, key, nullptr, "%ld", value); };
    put("mbLine_Release", mbLine_Release);
    put("mn_Beam_Rebar_Type", mn_Beam_Rebar_Type);
    put("mn_Column_Rebar_Type", mn_Column_Rebar_Type);
    put("ID_DrawCtl_Column", mo_DrawCtl[DrawCtl_Column]);
    put("ID_DrawCtl_Beam", mo_DrawCtl[DrawCtl_Beam]);
    put("Frame_Geometry", mo_Frame[Geometry]);
    put("Floor_Geometry", mo_Floor[Geometry]);
    put("mbBeam_Line", mbBeam_Line);
    put("mbBeam_2D", mbBeam_2D);
    put("mbBeam_3D", mbBeam_3D);
    put("mbBeam_Name", mbBeam_Name);
    put("beam.rebar.on", beam.rebar.on);
    put("beam.reduce_End_Moment_Factor.on", beam.reduce_End_Moment_Factor.on);
    ok &= ini_write(section, "beam.reduce_End_Moment_Factor.dx", nullptr, "%lf", beam.reduce_End_Moment_Factor.dx);
    // The result is reduced to 1 or 0 first, since &= works on bits and a nonzero result such as 2
    // would otherwise clear ok.
    ok &= beam.reduce_End_Moment_Factor.m_Attr.profile_io(1, section, kAttrName) ? 1 : 0;
    put("mbBeam_Mark_DrawBeams", mbBeam_Mark_DrawBeams);
    put("beam.union_.member", beam.union_.member);
    put("beam.group.on", beam.group.on);
    put("beam.IJ.direction", beam.IJ.direction);
    put("mbColumn_Line", mbColumn_Line);
    put("mbColumn_2D_Higher_Floor", mbColumn_2D_Higher_Floor);
    put("mbColumn_2D", mbColumn_2D);
    put("mbColumn_3D", mbColumn_3D);
    put("mbColumn_Name", mbColumn_Name);
    put("mbColumn_Rebar", mbColumn_Rebar);
    put("column.group.on", column.group.on);
    put("column.material.on_RC", column.material.on_RC);
    put("column.material.on_ST", column.material.on_ST);
    put("mbBrace_Line", mbBrace_Line);
    put("mbBrace_2D", mbBrace_2D);
    put("mbBrace_3D", mbBrace_3D);
    put("mbBrace_Name", mbBrace_Name);
    put("joint.point", joint.point);
    put("joint.model", joint.model);
    put("joint.girder", joint.girder);
    put("joint.column_up", joint.column_up);
    put("joint.column_down", joint.column_down);
    put("joint.beams_IEnd", joint.beams_IEnd);
    put("joint.beams_JEnd", joint.beams_JEnd);
    put("mbObjectEdge", mbObjectEdge);
    put("mbExtrusion", mbExtrusion);
    put("UShear_Plastic_Hinge.on", UShear_Plastic_Hinge.on);
    return ok;
}

// Rows are recognised by the address of the variable they are bound to, not by an identifier. A
// row bound to the same switch in another set therefore gives 0, as does a row bound to nothing.
long CKT_Structure_DisplayOption::OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item) {
    if (!dlg || code != 20) return 0;
    const void* bound = dlg->dlg_itemget_obj(dlg->dlg_getItemID(item));
    return bound && (bound == &mbBeam_Mark_DrawBeams || bound == &beam.IJ.direction) ? 1 : 0;
}

// Changes just the switches listed, in memory; rebar, brace and joint switches keep their values,
// and nothing reaches the profile until the set is saved.
void CKT_Structure_DisplayOption::UI_switch_for_rebar() {
    mbLine_Release = 1;
    mbBeam_Line = 1;
    mbBeam_2D = 0;
    mbBeam_3D = 0;
    mbBeam_Name = 1;
    mbColumn_Line = 1;
    mbColumn_2D = 1;
    mbColumn_2D_Higher_Floor = 1;
    mbColumn_3D = 0;
    mbColumn_Name = 1;
}
