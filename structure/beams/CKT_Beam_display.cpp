// How a beam presents itself: display name, attributes and visibility of its
// parts, text lists, context menu, force listing, frame direction and data
// check.
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "CKT_Beam.h"
#include "member_attributes.h"
#include "member_display_name.h"
#include "CKT_Beam_RC.h"
#include "beam_design.h"
#include "CKT_Column.h"
#include "CKT_Curve.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CKT_Joint.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Model.h"
#include "CKT_Polyline.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Wall.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_SolidModel.h"
#include "class_cast.h"
#include "model_of.h"

namespace {

// Takes colour, line pattern (unless given), line width and layer from the
// controller's entry.
// The story name cut before its first "F" or "f" when that is not its
// first letter: 3F gives 3, B1F gives B1, F2 stays.
CString beam_prefix(const CString& story) {
    const std::string_view name = story.view();
    size_t at = 0;
    while (at < name.size() && name[at] != 'F' && name[at] != 'f') ++at;
    return at > 0 && at < name.size() ? CString(name.substr(0, at)) : story;
}

// The combinations of a force file with their design flag set.
void append_station(CString& out, double loc, double m3, double v2, double t) {
    out.AppendFormat("%9.3f %10.3f %10.3f %10.3f\n", loc / 100.0, m3 / 100000.0, v2 / 1000.0, t / 100000.0);
}

}  // namespace

// ---- display name ------------------------------------------------------------------------------

void CKT_Beam::update_DisplayName() {
    // The walk up finds the story, and goes on from there to the building.
    CKT_Floor* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    CKT_Model* building = model_of(story ? static_cast<CRecord*>(story) : this);
    if (building && !CKT_Drawing_Part::get().DrawCtl_Beam(*building)) return;
    CString floor_text;
    if (building && story) floor_text = beam_prefix(story->get_name());
    CString text = member_display_text(*this, floor_text, "CKT_Beam::update_DisplayName", 685);
    // Most formats have no word left: then there is nothing to look for.
    const bool words_left = text.view().find('%') != std::string_view::npos;
    if (words_left && text.Find("%section%") >= 0) {
        CString section_text;
        if (auto* rect = class_cast<CKT_Frame_Section_Rectangle>(get_pFrame_Section()))
            section_text.Format("%dX%d", static_cast<int>(rect->get_Width() + 0.2),
                                static_cast<int>(rect->get_Depth() + 0.2));
        text.Replace("%section%", section_text);
    }
    CString direction;
    if (CKT_Group* group = get_mpGroup())
        if (group->hitest_member(1, this) >= 0) direction = "→";
    if (words_left) text.Replace("%direction%", direction);
    get_Display_Name()->set_string(text);
}

void CKT_Beam::update_DisplayName_plane() {
    MKT_Vector3d lower0, lower1, upper0, upper1;
    auto* lower = class_cast<CKT_Polyline>(mp_Curve_2D_Lower);
    auto* upper = class_cast<CKT_Polyline>(mp_Curve_2D_Upper);
    if (!lower || !upper || lower->get_count() < 2 || upper->get_count() < 2) return;
    lower0 = lower->inq_data().front();
    lower1 = lower->inq_data().back();
    upper0 = upper->inq_data().front();
    upper1 = upper->inq_data().back();
    MKT_Vector3d t = inq_FrameDirection() ? lower1 - lower0 : upper0 - upper1;
    if (!t.unitize()) return;
    // The name stands at the middle of the beam in plan, reading from the
    // left end to the right end.
    const MKT_Vector3d centre = (lower0 + lower1 + upper0 + upper1) * 0.25;
    MKT_ReferencePlane plane;
    if (!plane.set(centre, t, MKT_Vector3d::kZAxis.cross(t))) return;
    get_Display_Name()->set_plane(plane);
}

// ---- attributes and visibility ------------------------------------------------------------------

int CKT_Beam::set_attribute_descendant(CRecord* child) {
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    if (!ctl || !get_curve1()) return 1;
    using E = CKT_DrawCtl_Drawing;
    long line = E::BEAM_1LINE, outline = E::BEAM_2LINE, solid = E::BEAM_3D, name = E::BEAM_TEXT;
    CKT_Group* group = get_mpGroup();
    if (ctl->ml_Mode_Beam_Color == 1 && group) {
        line = E::BEAMGROUP_1LINE, outline = E::BEAMGROUP_2LINE, name = E::BEAMGROUP_TEXT;
        solid = group->hitest_member(0, this) >= 0 ? E::GIRDER_3D : E::BEAM_3D;
    } else if (is_girder()) {
        line = E::GIRDER_1LINE, outline = E::GIRDER_2LINE, solid = E::GIRDER_3D, name = E::GIRDER_TEXT;
    }
    auto wanted = [&](CRecord* r) { return r && (!child || child == r); };
    if (wanted(get_curve1())) member_attribute_line(get_curve1(), ctl->get_entity_attribute(line), line, -1, 1);
    if (wanted(get_Display_Name())) member_attribute_text(get_Display_Name(), ctl->get_entity_attribute(name), name);
    for (CKT_Curve* c : {mp_Curve_2D_Upper, mp_Curve_2D_Lower})
        if (wanted(c)) member_attribute_line(c, ctl->get_entity_attribute(outline), outline, -1, 1);
    if (wanted(SolidModel_get())) member_attribute_line(SolidModel_get(), ctl->get_entity_attribute(solid), outline, -1, 1);
    return 1;
}

// The looks set_attribute_descendant gives replace those it gave earlier in
// full (colour, line pattern and width, layer), but for the name label's text
// size and placement, which an entry without a size the label takes (or
// without a placement code it takes) leaves as they were: looks given before
// the supports are found (a girder then may be a beam at the end, or the
// other way) last only when one of the two name entries gives the label a
// size or a placement and the other does not. Nothing between the two reads
// the looks.
bool CKT_Beam::final_looks_cover_early_ones() const {
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    if (!ctl || !get_curve1()) return true;
    // A beam of a group keeps the group's name entry.
    if (ctl->ml_Mode_Beam_Color == 1 && get_mpGroup()) return true;
    // What member_attribute_text gives the label from an entry.
    auto gives = [&](long entry) {
        const CTALM_Entity_Attribute& a = ctl->get_entity_attribute(entry);
        const bool size = a.mf_TextSize1 > 0 && a.mf_TextSize2 > 0 && CKT_String::is_valid_size(a.mf_TextSize1) &&
                          CKT_String::is_valid_size(a.mf_TextSize2);
        return std::pair{size, CKT_String::is_valid_placement(a.ml_Placement)};
    };
    return gives(CKT_DrawCtl_Drawing::BEAM_TEXT) == gives(CKT_DrawCtl_Drawing::GIRDER_TEXT);
}

void CKT_Beam::set_member_attribute(CKT_DrawCtl_Drawing*) {
    update_DisplayName_plane();
    set_attribute_descendant(nullptr);
}

int CKT_Beam::is_visible_MyChild(CRecord* child) {
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options) return CKT_Member_Line::is_visible_MyChild(child);
    if (!child) return 0;
    if (child == get_curve1()) return options->mbBeam_Line;
    if (child == mp_Curve_2D_Upper || child == mp_Curve_2D_Lower) return options->mbBeam_2D;
    if (child == SolidModel_get()) return options->mbBeam_3D;
    if (child == get_Display_Name()) return options->mbBeam_Name;
    return 0;
}

// ---- text lists -------------------------------------------------------------------------------------

namespace {

CString support_text(const CVORN_Support& s, int girder_as_wall) {
    CString text;
    CRecord* member = s.get_member();
    const CString name = member ? member->get_name() : CString("?");
    switch (s.get_type()) {
    case CVORN_Support::TYPE_C: {
        CString service;
        if (auto* column = dynamic_cast<CKT_Column*>(member)) service = column->get_type_name();
        text.Format("col:  %s %s w=%.0lf", name.GetString(), service.GetString(), double(s.get_width1()));
        break;
    }
    case CVORN_Support::TYPE_G:
        if (girder_as_wall)
            text.Format("beam: %s, w=%.0lf", name.GetString(), double(s.get_width1()));
        else
            text.Format("beam: %s, bxh=%.0lfx%.0lf", name.GetString(), double(s.get_width1()),
                        double(s.get_width2()));
        break;
    case CVORN_Support::TYPE_W:
        text.Format("beam: %s, w=%.0lf", name.GetString(), double(s.get_width1()));
        break;
    case CVORN_Support::TYPE_X:
        text = "nil";
        break;
    default:
        break;
    }
    CString padded;
    padded.Format("%-20s", text.GetString());
    return padded;
}

void list_body(CKT_Beam& beam, CString& out, int girder_as_wall) {
    auto* story = static_cast<CKT_Floor*>(beam.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    out.AppendFormat("name=%s;\n", beam.get_GroupName_or_name().GetString());
    out.AppendFormat("floor=%s;\n", story ? story->get_name().GetString() : "");
    out.AppendFormat("rebar.direction=%ld;\n", 1L);
    out.AppendFormat("SolidModel.type=%s;\n", "CVORN_SolidModel_Extrude");
    out += "mp_Section_SolidModel=\n{";
    const double b = beam.get_b(), h = beam.get_h();
    if (b >= 0.0 && h >= 0.0) {
        out += "class=CRX_Section_Rectangle;\n";
        out.AppendFormat("dx=%lf;\n", b);
        out.AppendFormat("dy=%lf;\n", h);
    }
    out += "};\n";
    const char* titles[2] = {"mp_Curve_2D_Upper=\n{", "mp_Curve_2D_Lower=\n{"};
    for (long k = 0; k < 2; ++k) {
        out += titles[k];
        if (CKT_Curve* curve = beam.get_Curve_2D(k))
            curve->list_2_string(out);
        else
            out += "?\n";
        out += "};\n";
    }
    if (auto* lower = dynamic_cast<CKT_Polyline*>(beam.get_Curve_2D(1)); lower && lower->get_count() >= 2) {
        const MKT_Vector3d p = lower->inq_data()[0];
        const MKT_Vector3d q = lower->inq_data()[1];
        double degrees = std::atan2(q.y - p.y, q.x - p.x) * 180.0 / std::numbers::pi;
        if (degrees < 0.0) degrees += 360.0;
        out.AppendFormat("下線起點座標=%.6lf, %.6lf, %.6lf;\n", p.x, p.y, p.z);
        out.AppendFormat("下線起點角度=%.6lf;\n", degrees);
    }
    out += "\n";
    if (auto* rc = dynamic_cast<CKT_Beam_RC*>(&beam)) {
        const double* cover = rc->get_cover_TBLR();
        out.AppendFormat("cover.T=%.3lf;\n", cover[0]);
        out.AppendFormat("cover.B=%.3lf;\n", cover[1]);
        out.AppendFormat("cover.L=%.3lf;\n", cover[2]);
        out.AppendFormat("cover.R=%.3lf;\n", cover[3]);
    }
    out.AppendFormat("joint.I= %s\n", beam.get_endi() ? beam.get_endi()->get_name().GetString() : "");
    out.AppendFormat("joint.J= %s\n", beam.get_endj() ? beam.get_endj()->get_name().GetString() : "");
    out += "支撐訊息:\n";
    out += "  UD  Left:               Right:\n";
    out += CString('-', 46) + "\n";
    const char* rows[2] = {"Up", "Dn"};
    for (long level = 0; level < 2; ++level) {
        out.AppendFormat("  %s  ", rows[level]);
        for (long side = 0; side < 2; ++side) out += support_text(beam.inq_support(1, side, level), girder_as_wall);
        out += "\n";
    }
}

}  // namespace

void CKT_Beam::list_2_string(CString& out) {
    out.AppendFormat("class=%s;\n", "CKT_Beam");
    out.AppendFormat("type0=%s;\n", GetRuntimeClass()->m_lpszClassName);
    list_body(*this, out, 0);
}

void CKT_Beam::list_2_string_by_groupname(CString& out) {
    out.AppendFormat("class=%s;\n", "CKT_Beam");
    cal_supports();
    list_body(*this, out, 1);
}

// ---- menu -------------------------------------------------------------------------------------------

long CKT_Beam::Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    CRecord* father = get_father();
    const long id = get_fieldid();
    CVORN_MenuItem item;
    item.mo_Label.Format("%s,%s, %ld-%ld, %s,L=%.0lf", story ? story->get_name().GetString() : "",
                         get_name().GetString(), father ? father->get_fieldcount() : 0L, id,
                         get_dimension().GetString(), inq_c2c_length());
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    for (const char* key : {"SEPARATOR", "list", "TreeNode_Expand2", "SEPARATOR"}) {
        item.reset();
        if (Menuitem_append1(key, item)) items.push_back(item);
    }
    auto own = [&](const char* command, const char* caption, const char* arguments, CRecord* target, int grey,
                   const char* reason = "") {
        CVORN_MenuItem it(caption, command, arguments);
        it.mp_Record = target;
        if (grey) {
            it.mu_State |= CVORN_MenuItem::STATE_GREY;
            it.mo_Reason = reason;
        }
        items.push_back(it);
    };
    own("talm.read.forces", "檢視內力", "", nullptr, 0);
    for (const char* key : {"goTree", "visible.only", "invisible.only"}) {
        item.reset();
        if (Menuitem_append1(key, item)) items.push_back(item);
    }
    own("goFrame", "goFrame", "", this, get_frame() ? 0 : 1, "此梁不在任何構架線上");
    own("del2", "del", "dlg.LineWidth=yes;", nullptr, 0);
    own("CRecords.sorting", "排序", "class=CKT_Beam", nullptr, 0);
    CKT_Member_Line::Menuitem_append(manager, items);
    return id;
}

long CKT_Beam::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    const CString& command = item.mo_Command;
    if (command == "goFrame") {
        if (CKT_Frame* frame = get_frame()) frame->TreeNode_set_FirstVisible();
        return 1;
    }
    if (command == "id.CKT_Beam.cal_supports") {
        for (CRecord* r : selected)
            if (auto* beam = dynamic_cast<CKT_Beam*>(r)) beam->cal_supports();
        return 1;
    }
    return CKT_Member_Line::Menuitem_execute(item, selected);
}

// ---- force listing ------------------------------------------------------------------------------------

void CKT_Beam::append_ductile_Vp(CString& out, const CString& dashes) {
    auto* rc = dynamic_cast<CKT_Beam_RC*>(this);
    if (!rc || !is_girder()) return;
    vorn::beam_design::BeamDesign design;
    if (!rc->whole_design(design)) return;
    const vorn::ductile::SeismicShear& s = design.seismic;
    const std::vector<double>& locs = *get_Loc_array();
    const size_t n = static_cast<size_t>(get_Loc_count());
    if (s.Vp_CCW.size() != n || s.Vp_CW.size() != n || locs.size() < n) return;
    out += "\n";
    for (int cw = 0; cw < 2; ++cw) {
        if (cw) out += "\n";
        out += cw ? "CW:\n" : "CCW:\n";
        const double m1 = cw ? s.Mpr1_CW : s.Mpr1_CCW, m2 = cw ? s.Mpr2_CW : s.Mpr2_CCW;
        out.AppendFormat(cw ? "   (Mpr1, Mpr2)    = %10.3lf, %10.3lf\n" : "   (Mpr1, Mpr2)    = %10.3lf %10.3lf\n",
                         m1 / 100000.0, m2 / 100000.0);
        out.AppendFormat("    Ln             = %10.3lf\n", design.input.net_length);
        out.AppendFormat("   (Mpr1+ Mpr2)/Ln = %10.3lf\n", (cw ? s.Shear_Seismic_CW : s.Shear_Seismic_CCW) / 1000.0);
        out += "       ductile Vp    Loc         M          V          T\n";
        out += dashes;
        out.AppendFormat(" %8s      ", cw ? "Vp.CW" : "Vp.CCW");
        const std::vector<double>& vp = cw ? s.Vp_CW : s.Vp_CCW;
        for (size_t k = 0; k < n; ++k) {
            if (k > 0) out.AppendFormat("%9s      ", " ");
            append_station(out, locs[k], 0.0, vp[k], 0.0);
        }
    }
}

int CKT_Beam::output_forces(CString& out, int basic, int combinations, int ductile, long) {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    const CString names = CString(story ? story->get_name() : CString()) + ", " + get_name();
    out += "unit= ton-m\n";
    out.AppendFormat("begin of beam = %s  ", names.GetString());
    out += CString('*', 84) + "\n";
    auto* building = model_of(this);
    CKT_Database_Channel* channel = building ? building->get_database_channel() : nullptr;
    const std::vector<CKT_ForceFile*> files = channel ? inq_ForceFiles() : std::vector<CKT_ForceFile*>();
    const std::vector<double>& locs = *get_Loc_array();
    const long n = get_Loc_count();
    const CString dashes = "       --------------------------------------------------\n";
    CString folder = channel ? channel->get_filepath() : CString();
    // The folder is kept with or without its separator.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\') folder += "/";
    for (size_t f = 0; f < files.size(); ++f) {
        CKT_ForceFile* file = files[f];
        if (f > 0) out += "\n";
        std::vector<long> designed, off;
        file->get_LoadingCombination_EQs2(designed, off);
        out.AppendFormat("       ForceFile-%d = %s%s\n", static_cast<int>(f + 1), folder.GetString(),
                         file->get_filename().GetString());
        out.AppendFormat("       Combo Load  = %3lu (不含關閉數%lu)\n", static_cast<unsigned long>(designed.size()),
                         static_cast<unsigned long>(off.size()));
        out.AppendFormat("       Basic Load  = %3ld\n", file->get_basic_load_count());
        out.AppendFormat("       Locations   = %3ld\n", n);
        if (basic) {
            out += "       unit: ton-m\n";
            out += "       Basic-Load    Loc         M          V          T\n";
            out += dashes;
            const long loads = file->get_basic_load_count();
            for (long b = 0; b < loads; ++b) {
                out.AppendFormat(" %14s", file->get_moLoadNames_Basic()[static_cast<size_t>(b)].GetString());
                for (long k = 0; k < n; ++k) {
                    if (k > 0) out.AppendFormat("%9s      ", " ");
                    const CVORN_Force* force = get_basic_force(static_cast<long>(f), b, k);
                    append_station(out, locs[static_cast<size_t>(k)], force ? force->md_M3 : 0.0,
                                   force ? force->md_V2 : 0.0, force ? force->md_T : 0.0);
                }
                if (b + 1 < loads) out += "\n";
            }
        }
        if (combinations) {
            out += "\n";
            out += "       Combo-Load    Loc         M          V          T\n";
            out += dashes;
            const long count = file->get_LoadingCombination_EQ_count();
            for (long c : designed) {
                out.AppendFormat(" %8s      ", file->get_moLoadNames_Combination(c).GetString());
                for (long k = 0; k < n; ++k) {
                    if (k > 0) out.AppendFormat("%9s      ", " ");
                    double m3 = 0.0, v2 = 0.0, t = 0.0;
                    try {
                        cal_combination_force(static_cast<long>(f), c, k, m3, v2, t);
                    } catch (const CString&) {
                        m3 = v2 = t = 0.0;
                    }
                    append_station(out, locs[static_cast<size_t>(k)], m3, v2, t);
                }
                if (c + 1 < count) out += "\n";
            }
        }
        // The capacity shears of an RC girder, from its last ductile design
        // (the probable moments of the bars it ended with): none without one.
        if (ductile) append_ductile_Vp(out, dashes);
    }
    out.AppendFormat("end of beam = %s\n", names.GetString());
    return 1;
}

// ---- frame and data check --------------------------------------------------------------------------------

int CKT_Beam::cal_FrameDirection() {
    CKT_Frame* frame = get_frame();
    if (!frame || !get_endi() || !get_endj()) return 0;
    MKT_Vector3d u;
    frame->get_UVW(&u, nullptr, nullptr);
    set_FrameDirection(is_reverse(u) ? 0 : 1);
    return 1;
}

double CKT_Beam::cal_frame_degree() {
    if (!get_endi() || !get_endj()) return 0.0;
    MKT_Vector3d a, b;
    get_ends_IJ(a, b);
    double degrees = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi;
    if (degrees < 0.0) degrees += 360.0;
    return degrees;
}

int CKT_Beam::validate_data(double, const char*, CString& report) {
    report.Empty();
    if (!get_endi() || !get_endj()) {
        report = "梁長極短,0.0";
        return 0;
    }
    MKT_Vector3d a, b;
    get_ends_IJ(a, b);
    const MKT_Vector3d d = b - a;
    if (d.dot(d) < 25.0) report.AppendFormat("梁長極短,%.1lf", std::sqrt(d.dot(d)));
    return report.IsEmpty() ? 1 : 0;
}
