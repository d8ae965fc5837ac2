/*
 * Keeps the layout of the one-section-per-span drawing: frame size, anchor points, bar labels and
 * text spacing. profile_io loads or stores these values under the section name it is given, and
 * cal_span_dimension reports the frame as the room a span takes. edit_ui binds its rows to two
 * objects: the first group changes the shared beam parameters passed in, the second changes this
 * record. profile_io here covers only the record, so the shared parameters have to be stored
 * elsewhere.
 */
#include "CVORN_Format_DrawBeams_Section1.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CKT_DrawBeams_Parameters.h"
#include "CVORN_DLGx.h"
#include "KTUI_profile.h"
#include "format_cell_profile.h"

namespace {

// A point "x, y" (", " between); fields not read keep their values.
void read_point(const char* section, const char* key, const char* def, MKT_Vector2d& p) {
    // The array starts with the point's present values, so a coordinate that ini_readPt does not
    // fill goes back unchanged.
    double xy[2] = {p.x, p.y};
    ini_readPt(section, key, xy, 2, def);
    p.set(xy[0], xy[1]);
}

}  // namespace

void CVORN_Format_DrawBeams_Section1::cal_span_dimension(double& width, double& height) const {
    // The frame size is reported even when mb_BBOX_Enable is 0; the switch does not change the
    // space a span takes.
    width = mo_BBOX_BH.x;
    height = mo_BBOX_BH.y;
}

long CVORN_Format_DrawBeams_Section1::profile_io(long flag, const char* s) {
    if (flag == 0) {
        long on = mb_BBOX_Enable;
        if (ini_read(s, "BBOX.m_Enable", "1", nullptr, "%ld", &on) == 1) mb_BBOX_Enable = static_cast<int>(on);
        // The cell must have a size to draw in.
        std::vector<double> bh;
        // The count of 2 matches the two entries, width and height, taken from bh on the next
        // line.
        format_cell_profile::read_sizes(s, "BBOX.m_BH", "150.,200.", 2, bh);
        mo_BBOX_BH.set(bh[0], bh[1]);
        read_point(s, "m_Pt_Section_BM", "0.5, 0.15", m_Pt_Section_BM);
        read_point(s, "m_Pt_Span_Name", "0.5, 0.05", m_Pt_Span_Name);
        // The keys contain the brackets literally, and the writing half must spell them the same
        // way for a label to be found again. The default "TOP " ends in a blank that belongs to
        // the label.
        m_Str_TopBtm[0] = ini_read(s, "m_Str_TopBtm[0]", "TOP ", nullptr);
        m_Str_TopBtm[1] = ini_read(s, "m_Str_TopBtm[1]", "BOT ", nullptr);
        m_Str_Stirrup = ini_read(s, "m_Str_Stirrup", "STIR", nullptr);
        m_Str_Torsion = ini_read(s, "m_Str_Torsion", "WEB", nullptr);
        ini_read(s, "md_H_RebarText", "25.", nullptr, "%lf", &md_H_RebarText);
        ini_read(s, "indent.m_BBOX_Title", "5.", nullptr, "%lf", &md_Indent_BBOX_Title);
        ini_read(s, "indent.m_Title_Rebar", "5.", nullptr, "%lf", &md_Indent_Title_Rebar);
        return 1;
    }
    // Every write is attempted even after a failure; ok only remembers that one of them failed.
    int ok = 1;
    ok &= ini_write(s, "BBOX.m_Enable", nullptr, "%ld", static_cast<long>(mb_BBOX_Enable));
    ok &= ini_write(s, "BBOX.m_BH", nullptr, "%.3lf, %.3lf", mo_BBOX_BH.x, mo_BBOX_BH.y);
    // Copied to an array because ini_writePt takes its coordinates that way. Three decimals are
    // kept, so 0.1234 is stored as 0.123 and reads back as that.
    const double bm[2] = {m_Pt_Section_BM.x, m_Pt_Section_BM.y};
    ok &= ini_writePt(s, "m_Pt_Section_BM", bm, 2, "%.3lf");
    const double name[2] = {m_Pt_Span_Name.x, m_Pt_Span_Name.y};
    ok &= ini_writePt(s, "m_Pt_Span_Name", name, 2, "%.3lf");
    // A label may be empty or end in a blank ("TOP "): kept between quotes
    // would change it, so an empty label keeps the key as it is.
    auto text = [&](const char* key, const CString& value) {
        if (!value.IsEmpty()) ok &= ini_write(s, key, nullptr, "%s", value.GetString());
    };
    // These calls pass through the helper above, so an empty label is not counted as a failed
    // write.
    text("m_Str_TopBtm[0]", m_Str_TopBtm[0]);
    text("m_Str_TopBtm[1]", m_Str_TopBtm[1]);
    text("m_Str_Stirrup", m_Str_Stirrup);
    text("m_Str_Torsion", m_Str_Torsion);
    ok &= ini_write(s, "md_H_RebarText", nullptr, "%lf", md_H_RebarText);
    ok &= ini_write(s, "indent.m_BBOX_Title", nullptr, "%lf", md_Indent_BBOX_Title);
    ok &= ini_write(s, "indent.m_Title_Rebar", nullptr, "%lf", md_Indent_Title_Rebar);
    return ok;
}

void CVORN_Format_DrawBeams_Section1::edit_ui(CVORN_DLGx* dlg, CKT_DrawBeams_Parameters& p) {
    if (!dlg) return;
    dlg->dlg_item_group("單斷面:梁參數-A");
    // Limits of -1e300 and 1e300 leave this distance and the next practically unbounded, negative
    // values included.
    dlg->dlg_item_double("高差 梁底到主筋心距", p.md_Cover_SC, -1e300, 1e300, 1);
    dlg->dlg_item_double("層間主筋心距", p.md_Rebar_CC, -1e300, 1e300, 1);
    dlg->dlg_item_double("主筋繪圖斷面放大倍數,>=1.0", p.md_Rebar_Diameter_Scale, 0.2, 5.0, 1);
    dlg->dlg_item_double("主筋與箍筋線淨距 (0.)", p.md_Rebar_Hoop_Clear_Distance, 0.0, 40.0, 1);
    dlg->dlg_item_combo("閉合箍筋型式", CKT_Parameters::mo_Names_Hoop_Type, p.ml_Type_Stirrup, 1);
    dlg->dlg_item_group("單斷面:梁參數-B");
    dlg->dlg_item_checkbox(".1 顯示單跨圖框", mb_BBOX_Enable, 1);
    // The row gets the address of x and edits two numbers, so y must lie right behind x; the two
    // point rows below rely on the same layout.
    dlg->dlg_item_point(".2 單跨外框寬高\nex:200,150", &mo_BBOX_BH.x, "%.3lf,%.3lf", 0, 1);
    // The points are fractions of the frame, so they move with its size: 0.5, 0.15 in a frame of
    // 150 by 200 lies 75 along the width and 30 along the height.
    dlg->dlg_item_point(".3 矩斷面底邊中點\n正規座標\nex:0.5,0.2", &m_Pt_Section_BM.x, "%.3lf,%.3lf", 0, 1);
    dlg->dlg_item_point(".4 梁編號字串中點\n正規座標\nex:0.5,0.05", &m_Pt_Span_Name.x, "%.3lf,%.3lf", 0, 1);
    dlg->dlg_item_text(".5 上層筋標字\n", m_Str_TopBtm[0], 0, 1);
    dlg->dlg_item_text(".6 下層筋標字\n", m_Str_TopBtm[1], 0, 1);
    dlg->dlg_item_text(".7 剪力筋標字\n", m_Str_Stirrup, 0, 1);
    dlg->dlg_item_text(".8 扭力筋標字\n", m_Str_Torsion, 0, 1);
    dlg->dlg_item_double(".9 字串列高度,25.", md_H_RebarText, 0.1, 105.0, 1);
    dlg->dlg_item_double(".10 標籤字串左淨空\nex:5.,標籤字串TOP與斷面之淨空", md_Indent_BBOX_Title, 0.0, 999.0, 1);
    dlg->dlg_item_double(".11 配筋字串左淨空\nex:5.,配筋字串3#8與title之淨空", md_Indent_Title_Rebar, 0.0, 999.0, 1);
}
