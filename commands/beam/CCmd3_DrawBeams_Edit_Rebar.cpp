// "CKT_DrawBeams.edit.rebar": the bars, stirrups, waist bars, number,
// section and origin of the current span, the geometry of its continuous
// beam; the end-moment command (the geometry alone).
#include "CCmd3_DrawBeams_Edit_Rebar.h"

#include <algorithm>
#include <cstdlib>

#include "CAttribute_Obj.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CRecordP.h"
#include "CKT_Model.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "string_helpers.h"

// Runs the property dialog through which the bars, stirrups, waist bars, number, section and
// origin of the current span are edited, along with the geometry of its continuous beam. DLG binds
// the rows to member texts, refresh_rows fills those texts from the span, and OnGridNotify sends a
// changed row to its edit function. An edit opens an undo step, keeps the old state, writes the
// new one, then either ends the step or drops it when the text is refused. The end-moment command
// reuses this machinery with a shorter dialog.
IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Edit_Rebar, CCmd3_DrawBeams_Span_Editor)
IMPLEMENT_DYNCREATE(CCmd3_BeamRC_Set_Factor_Reduction_End_Moment, CCmd3_DrawBeams_Edit_Rebar)

namespace {

const char* const kRequiredCaption =
    "需要量\n1.依據分析程式計算結果(配筋方法為分析程式配筋時)\n2.依據內力計算結果(配筋方法為內力配筋時)";
const char* const kNumberCaption = "5.1 編號\n可於此同步更改梁跨編號(即配筋跨編號)\n空字串表示取消編號";
const char* const kGroupingCaption =
    "7.3 異動配筋與編號\n1.不新增編號,要異動同編號各配筋跨,def\n2.要新增編號,然後只異動本配筋跨";
const char* const kAdjustCaption = "7.4 自動主筋支數\n1.依據每層最大支數自動調整\n2.依據輸入值,不自動調整def";
const char* const kDepthMessage = "NG: 最小深度 > 最大深度 或深度太小\n\tgood samples : \n\t 2#4 \n\t 2#4 90 150";
// The index of a caption is the row number that edit_geometry and rebuild_geometry_row switch on,
// so reordering the captions means reordering both switches. Rows 0 and 2 are the outer spans and
// take a pair of values; row 7 takes letters instead of numbers.
const char* const kGeometryCaptions[8] = {
    "6.1 左外跨心長,梁深", "6.2 各跨心長", "6.3 右外跨心長,梁深", "6.4 各跨頂高程",
    "6.5 上柱寬度",        "6.6 支撐寬度", "6.7 支撐深度",        "6.8 支撐類型,CGBX",
};

// The three values stand for the left, middle and right zones of the span, in the order of
// mo_Core[0] to mo_Core[2]. The format must therefore hold exactly three floating-point fields.
CString three(const char* format, double a, double b, double c) {
    CString t;
    t.Format(format, a, b, c);
    return t;
}

// Tokens split at blanks, commas and tabs.
std::vector<CString> tokens_of(const CString& text) {
    std::vector<CString> out;
    string_2_tokens(text.GetString(), out, " ,\t");
    return out;
}

// Tests the form alone and discards the value; callers parse the token again once all their tokens
// have passed.
bool is_number(const CString& token) {
    double v = 0.0;
    return text_to_double(token.str(), v);
}

// The span's waist bars as one value.
CTeam_Rebar waist_of(const CKT_DrawSpan& span) {
    CTeam_Rebar t;
    t.ml_Size = span.get_rebar().ml_Torsion_Size;
    t.ml_Num = span.get_rebar().ml_Torsion_Num;
    return t;
}

// Having no waist bars is stored in one form, size -1 and count 0, whatever size came with the
// empty value. A team of size 4 and count 0 becomes -1 and 0, which refresh_rows recognises by its
// test for a size of at least 0.
void set_waist(CKT_DrawSpan& span, const CTeam_Rebar& t) {
    span.get_rebar().ml_Torsion_Size = t.ml_Num > 0 ? t.ml_Size : -1;
    span.get_rebar().ml_Torsion_Num = t.ml_Num > 0 ? t.ml_Num : 0;
}

}  // namespace

CCmd3_DrawBeams_Edit_Rebar::CCmd3_DrawBeams_Edit_Rebar() {
    profile_io(0);
}

// The base constructor has already run and read its own settings. The section name is changed
// first and the profile is read a second time, so this command's values replace those just loaded.
CCmd3_BeamRC_Set_Factor_Reduction_End_Moment::CCmd3_BeamRC_Set_Factor_Reduction_End_Moment() {
    mo_Profile_Section = "CCmd3_BeamRC_Set_Factor_Reduction_End_Moment";
    profile_io(0);
}

// The write is named with its class because a virtual call made in a destructor would not reach a
// derived class anyway. The end-moment command passes through here as well when it is destroyed.
// The highlight is taken back before the redraw, so that the views show the beams in their normal
// look.
CCmd3_DrawBeams_Edit_Rebar::~CCmd3_DrawBeams_Edit_Rebar() {
    if (mb_Full_Settings) CCmd3_DrawBeams_Edit_Rebar::profile_io(1);
    restore_highlight();
    redraw_all_views(1);
}

// With io 0 it reads the settings and forces each index into the range of its combo; with another
// value it writes them. Reading ends with the highlight looks and writing begins with them. The
// warning switch is absent here, since DLG takes it from the design controller.
void CCmd3_DrawBeams_Edit_Rebar::profile_io(long io) {
    const char* s = section();
    if (io == 0) {
        ini_read(s, "ml_Which_ViewMethod", "0", nullptr, "%ld", &ml_Which_ViewMethod);
        ini_read(s, "ml_Export_Range_ID", "0", nullptr, "%ld", &ml_Export_Range_ID);
        ini_read(s, "mb_Export_Comment", "1", nullptr, "%ld", &mb_Export_Comment);
        ini_read(s, "mb_Edit_Geometry", "1", nullptr, "%ld", &mb_Edit_Geometry);
        ini_read(s, "ml_Export_Format_ID", "0", nullptr, "%ld", &ml_Export_Format_ID);
        ini_read(s, "ml_Import_Option_ID", "0", nullptr, "%ld", &ml_Import_Option_ID);
        ini_read(s, "md_Tol_RebarArea", "0.001", nullptr, "%lf", &md_Tol_RebarArea);
        ini_read(s, "m_CurrentType", "0", nullptr, "%ld", &m_CurrentType);
        ini_read(s, "mb_Append_Group_Infomation", "0", nullptr, "%ld", &mb_Append_Group_Infomation);
        ini_read(s, "mo_Grouping_Method", "0", nullptr, "%ld", &ml_Grouping_Method);
        ini_read(s, "mo_Auto_Adjust_Main", "1", nullptr, "%ld", &ml_Auto_Adjust_Main);
        clamp_view();
        if (m_CurrentType < 0 || m_CurrentType > 2) m_CurrentType = 0;
        if (ml_Export_Range_ID < 0 || ml_Export_Range_ID > 2) ml_Export_Range_ID = 0;
        if (ml_Import_Option_ID < 0 || ml_Import_Option_ID > 2) ml_Import_Option_ID = 0;
        // The format combo has a single entry, so any other stored index would point past its
        // list.
        if (ml_Export_Format_ID != 0) ml_Export_Format_ID = 0;
        if (ml_Grouping_Method < 0 || ml_Grouping_Method > 1) ml_Grouping_Method = 0;
        if (ml_Auto_Adjust_Main < 0 || ml_Auto_Adjust_Main > 1) ml_Auto_Adjust_Main = 1;
        // The range test is written in the positive and then negated, so that a value which is not
        // a number also falls back to 0.001. Testing for below 0 or above 0.5 would let it
        // through, because both comparisons are false for it.
        if (!(md_Tol_RebarArea >= 0.0 && md_Tol_RebarArea <= 0.5)) md_Tol_RebarArea = 0.001;
        look_io(0);
        return;
    }
    look_io(1);
    ini_write(s, "ml_Which_ViewMethod", nullptr, "%ld", ml_Which_ViewMethod);
    ini_write(s, "ml_Export_Range_ID", nullptr, "%ld", ml_Export_Range_ID);
    ini_write(s, "mb_Export_Comment", nullptr, "%ld", mb_Export_Comment);
    ini_write(s, "mb_Edit_Geometry", nullptr, "%ld", mb_Edit_Geometry);
    ini_write(s, "ml_Export_Format_ID", nullptr, "%ld", ml_Export_Format_ID);
    ini_write(s, "ml_Import_Option_ID", nullptr, "%ld", ml_Import_Option_ID);
    ini_write(s, "md_Tol_RebarArea", nullptr, "%.6lf", md_Tol_RebarArea);
    ini_write(s, "m_CurrentType", nullptr, "%ld", m_CurrentType);
    ini_write(s, "mb_Append_Group_Infomation", nullptr, "%ld", mb_Append_Group_Infomation);
    ini_write(s, "mo_Grouping_Method", nullptr, "%ld", ml_Grouping_Method);
    ini_write(s, "mo_Auto_Adjust_Main", nullptr, "%ld", ml_Auto_Adjust_Main);
}

// Both dialogs call this for the same four rows. They are bound to the same arrays and widths that
// look_io stores, and OnGridNotify redraws the highlight when one of them changes.
void CCmd3_DrawBeams_Edit_Rebar::look_rows() {
    ml_Id_Main_Color = dlg_item_colorbox("主跨", mf_Main, 1);
    ml_Id_Main_Width = dlg_item_long("主跨 線寬", ml_Main_Width, 1, 20, 1);
    ml_Id_Other_Color = dlg_item_colorbox("他跨", mf_Other, 1);
    ml_Id_Other_Width = dlg_item_long("他跨 線寬", ml_Other_Width, 1, 20, 1);
}

// Passes each look through a temporary attribute object, which does the reading or writing under
// its key. The object is first loaded with the current colour and width; on reading, the result is
// copied back to the members.
void CCmd3_DrawBeams_Edit_Rebar::look_io(long io) {
    // The two highlight looks as attributes 3 (main span) and 4 (other spans).
    struct Look {
        const char* key;
        float* rgb;
        long* width;
    } looks[] = {{"attribute.3", mf_Main, &ml_Main_Width}, {"attribute.4", mf_Other, &ml_Other_Width}};
    for (const Look& l : looks) {
        CAttribute_Obj a;
        a.set_RGBA(l.rgb[0], l.rgb[1], l.rgb[2], 1.0f);
        // The width is narrowed to a byte here, so it is limited to 1 to 255 before the cast; 300
        // would otherwise wrap to 44. On reading, the tighter limit of 20 applies, which is the
        // maximum of the width rows, so a stored 40 comes back as 20.
        a.set_mmLineWidth(static_cast<BYTE>(std::clamp(*l.width, 1L, 255L)));
        a.profile_io(io, section(), l.key);
        if (io != 0) continue;
        l.rgb[0] = a.get_mfRed(), l.rgb[1] = a.get_mfGreen(), l.rgb[2] = a.get_mfBlue();
        *l.width = std::clamp(static_cast<long>(a.get_mmLineWidth()), 1L, 20L);
    }
}

// ---- dialog -------------------------------------------------------------------------

long CCmd3_DrawBeams_Edit_Rebar::DLG() {
    // The dialog is rebuilt whole, since its combos hold copies of the lists. A displayed dialog
    // of this type must go first, before dlg_init starts the new one. All row ids are assigned
    // again below, and ids held from the earlier dialog must not be used after this.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get();
    // The design controller owns this switch; the row edits a copy, which OnGridNotify writes
    // back. Without a controller the warning starts switched off.
    mb_Warning = design ? design->mb_Rebar_Edit_Check : 0;
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "UNDO", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 配筋位置");
    ml_Id_FloorGroup = dlg_item_combo("1.1 樓群", mo_FloorGroups, ml_FloorGroup, 1);
    ml_Id_Beam = dlg_item_combo("1.2 單跨", mo_BeamLabels, ml_Beam, ml_Beam >= 0);
    // The last argument enables the row. An index of -1 means that nothing is selected, so the
    // combo stays disabled until a selection exists; refresh_rows applies the same condition to
    // the open dialog.
    ml_Id_Span = dlg_item_combo("1.3 配筋", mo_SpanLabels, ml_Span, ml_Span >= 0);
    dlg_item_buttons("Prev 1/tNext 1/t? 1", 0, 5, &ml_Id_Prev, &ml_Id_Next, &ml_Id_Help, nullptr);
    dlg_item_group("2. 主筋");
    dlg_item_text("實配量", mo_Top_Provided, 0, 0);
    dlg_item_text(kRequiredCaption, mo_Top_Required, 0, 0);
    ml_Id_Text[0] = dlg_item_text("2.1 Top外", mo_Text[0], 0, 1);
    ml_Id_Text[1] = dlg_item_text("2.2 Top內", mo_Text[1], 0, 1);
    ml_Id_Text[2] = dlg_item_text("2.3 Btm內", mo_Text[2], 0, 1);
    ml_Id_Text[3] = dlg_item_text("2.4 Btm外", mo_Text[3], 0, 1);
    dlg_item_text("實配量", mo_Btm_Provided, 0, 0);
    dlg_item_text(kRequiredCaption, mo_Btm_Required, 0, 0);
    dlg_item_group("3. 箍筋");
    ml_Id_Stirrup = dlg_item_text("LMR (左,中,右)", mo_Stirrup, 0, 1);
    dlg_item_text("實配量", mo_Stirrup_Provided, 0, 0);
    dlg_item_text("需要量", mo_Stirrup_Required, 0, 0);
    dlg_item_text("設計訊息", mo_Design_Message, 0, 0);
    dlg_item_group("4. 縱向扭力筋");
    ml_Id_Waist = dlg_item_text("腰E.F", mo_Waist, 0, 1);
    dlg_item_text("需要量", mo_Waist_Check, 0, 0);
    dlg_item_group("5. 編號斷面");
    ml_Id_Number = dlg_item_text(kNumberCaption, mo_Number, 0, 1);
    ml_Id_Section = dlg_item_text("5.2 斷面", mo_Section, 0, 1);
    ml_Id_Origin = dlg_item_text("5.3 X,Y", mo_Origin, 0, 1);
    dlg_item_group("6. 連續梁幾何");
    for (int i = 0; i < 8; ++i) ml_Id_Geometry[i] = dlg_item_text(kGeometryCaptions[i], mo_Geometry[i], 0, 1);
    ml_Id_Upper = dlg_item_button("6.9.1 指定支撐類型為上柱", 1);
    ml_Id_Lower = dlg_item_button("6.9.2 指定支撐類型為下柱", 1);
    dlg_item_group("7. 工具");
    ml_Id_View = dlg_item_combo("7.1 畫面", mo_Views, ml_Which_ViewMethod, 1);
    ml_Id_Warning = dlg_item_checkbox("7.2 異常警告,y", mb_Warning, 1);
    ml_Id_Grouping = dlg_item_combo(kGroupingCaption, std::vector<CString>{"1.不新增編號", "2.要新增編號"},
                                    ml_Grouping_Method, 1);
    ml_Id_Adjust = dlg_item_combo(kAdjustCaption, std::vector<CString>{"1.要自動調整", "2.不自動調整"},
                                  ml_Auto_Adjust_Main, 1);
    look_rows();
    dlg_item_group("8. 檔案編輯");
    ml_Id_Format = dlg_item_combo("8.1.1 輸出格式", std::vector<CString>{"simple"}, ml_Export_Format_ID, 1);
    ml_Id_Range = dlg_item_combo("8.1.2 輸出範圍", std::vector<CString>{"本台(連續梁)", "本張梁圖", "全部梁圖"},
                                 ml_Export_Range_ID, 1);
    ml_Id_Group_Table = dlg_item_checkbox("8.1.3 編號對照表\ndef=n", mb_Append_Group_Infomation, 1);
    ml_Id_Write = dlg_item_button("8.1 Write", 1);
    ml_Id_Option = dlg_item_combo("8.2.1 Read Option", std::vector<CString>{"取代", "取大值", "取小值"},
                                  ml_Import_Option_ID, 1);
    ml_Id_Tol = dlg_item_length("8.2.2 鋼筋面積精度,.001 cm2", md_Tol_RebarArea, 0.0, 0.5, 1);
    ml_Id_Geometry_Check = dlg_item_checkbox("8.2.3 更新幾何,y", mb_Edit_Geometry, 1);
    ml_Id_Read = dlg_item_button("8.2 Read", 1);
    mb_Ready_Rows = 1;
    // This must be cleared before refresh_rows runs below, because refresh_rows calls DLG again
    // whenever the flag is set. Left set, the two would call each other without end.
    mb_Lists_Changed = false;
    dlg_item_expand();
    dlg_display();
    refresh_rows();
    return 1;
}

// Builds the shorter dialog of the end-moment command: floor group, continuous beam geometry,
// tools and highlight looks. Notifications and refreshes still run through the base class code,
// which is why the ids of the rows left out have to be reset first.
long CCmd3_BeamRC_Set_Factor_Reduction_End_Moment::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    // The rows this dialog does not make have no id.
    ml_Id_Beam = ml_Id_Span = ml_Id_Prev = ml_Id_Next = ml_Id_Help = -1;
    // The value -1 has two readers: OnGridNotify compares an id only with rows of at least 0, and
    // refresh_rows skips negative ids when it enables rows. A stale id here could match a
    // different row of this dialog and send its text to the wrong edit.
    for (long& id : ml_Id_Text) id = -1;
    ml_Id_Stirrup = ml_Id_Waist = ml_Id_Number = ml_Id_Section = ml_Id_Origin = -1;
    ml_Id_Upper = ml_Id_Lower = -1;
    ml_Id_Format = ml_Id_Range = ml_Id_Group_Table = ml_Id_Write = -1;
    ml_Id_Option = ml_Id_Tol = ml_Id_Geometry_Check = ml_Id_Read = -1;
    CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get();
    mb_Warning = design ? design->mb_Rebar_Edit_Check : 0;
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "UNDO", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 配筋位置");
    ml_Id_FloorGroup = dlg_item_combo("1.1 樓群", mo_FloorGroups, ml_FloorGroup, 1);
    dlg_item_group("6. 連續梁幾何");
    for (int i = 0; i < 8; ++i) ml_Id_Geometry[i] = dlg_item_text(kGeometryCaptions[i], mo_Geometry[i], 0, 1);
    dlg_item_group("7. 工具");
    ml_Id_View = dlg_item_combo("7.1 畫面", mo_Views, ml_Which_ViewMethod, 1);
    ml_Id_Warning = dlg_item_checkbox("7.2 異常警告,y", mb_Warning, 1);
    ml_Id_Grouping = dlg_item_combo(kGroupingCaption, std::vector<CString>{"1.不新增編號", "2.要新增編號"},
                                    ml_Grouping_Method, 1);
    ml_Id_Adjust = dlg_item_combo(kAdjustCaption, std::vector<CString>{"1.要自動調整", "2.不自動調整"},
                                  ml_Auto_Adjust_Main, 1);
    look_rows();
    mb_Ready_Rows = 1;
    mb_Lists_Changed = false;
    dlg_item_expand();
    dlg_display();
    refresh_rows();
    return 1;
}

// ---- rows from the span -------------------------------------------------------------

void CCmd3_DrawBeams_Edit_Rebar::refresh_rows() {
    // Works in two stages. First the member texts are filled from the selected span and its
    // drawing, or emptied if either is absent; this happens even with no dialog on screen. Then,
    // if the dialog is displayed, it is either rebuilt or its rows are enabled and flushed. Edit
    // functions also call this after a refusal, to replace the typed text with the stored state.
    CKT_DrawSpan* span = mo_Pos.mp_DrawSpan;
    CKT_DrawBeams* drawing = mo_Pos.mp_DrawBeams;
    if (span && drawing) {
        CVORN_MemberRebar_BeamRC& r = span->get_rebar();
        // The bars' areas, read without writing them over the areas the
        // design asked for (cal_area would).
        double top[3], btm[3];
        for (int i = 0; i < 3; ++i) {
            top[i] = r.mo_Core[i].mo_Group[CKT_Beam_Section_Rebar_Core::TOP].inq_area();
            btm[i] = r.mo_Core[i].mo_Group[CKT_Beam_Section_Rebar_Core::BOTTOM].inq_area();
        }
        mo_Top_Provided = three("%.2lf, %.2lf, %.2lf", top[0], top[1], top[2]);
        mo_Top_Required = three("%.2lf, %.2lf, %.2lf", r.mo_Core[0].md_As_Top, r.mo_Core[1].md_As_Top,
                                r.mo_Core[2].md_As_Top);
        mo_Btm_Provided = three("%.2lf, %.2lf, %.2lf", btm[0], btm[1], btm[2]);
        mo_Btm_Required = three("%.2lf, %.2lf, %.2lf", r.mo_Core[0].md_As_Bot, r.mo_Core[1].md_As_Bot,
                                r.mo_Core[2].md_As_Bot);
        for (CString& t : mo_Text) t.Empty();
        // The first number is the face, 0 top and 1 bottom, and the next two are the first and
        // last layer. Layer 0 is the outer one, while 1 to 999 takes in the inner layers. Typed
        // text goes back under the same face and layer numbers through the tables in OnGridNotify.
        span->inq_rebar3_text(0, 0, 0, ", ", mo_Text[0]);
        span->inq_rebar3_text(0, 1, 999, ", ", mo_Text[1]);
        span->inq_rebar3_text(1, 1, 999, ", ", mo_Text[2]);
        span->inq_rebar3_text(1, 0, 0, ", ", mo_Text[3]);
        mo_Stirrup = span->inq_text_stirrup(3, ", ");
        mo_Stirrup_Provided = three("%.3f, %.3f, %.3f", r.mo_Core[0].mo_Stirrup.inq_Av_s(),
                                    r.mo_Core[1].mo_Stirrup.inq_Av_s(), r.mo_Core[2].mo_Stirrup.inq_Av_s());
        mo_Stirrup_Required =
            three("%.3f, %.3f, %.3f", r.mo_Core[0].md_Av_s, r.mo_Core[1].md_Av_s, r.mo_Core[2].md_Av_s);
        CKT_Database_Channel* channel = mp_Building ? mp_Building->get_database_channel() : nullptr;
        if (channel && channel->rebarfiles_are_ready()) {
            // The analysis program's shear design of each beam of the span:
            // a beam read with a station it could not design is NG. Which
            // zone that station lies in is not kept with the beam, so every
            // zone of such a span says NG; "ok" only where no station
            // failed.
            bool failed = false;
            // One failed beam is enough to mark the span. A beam whose rebar is not ready is
            // passed over and does not count as failed.
            for (CKT_Beam_RC* beam : span->inq_beam_RCs())
                if (beam && beam->inq_rebars_ready(0) &&
                    beam->get_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG))
                    failed = true;
            mo_Design_Message = failed ? "NG, NG, NG" : "ok, ok, ok";
        } else {
            // Named by the program whose forces the model holds: a model
            // imported from ETABS with its forces from an S3D file has no
            // S3D rebar, not "no ETABS rebar".
            CString program = channel ? channel->get_AnalyzingProgram_Name() : CString();
            if (channel && !channel->get_forcefile_array().empty() &&
                dynamic_cast<CKT_ForceFile_QUBEX*>(channel->get_forcefile_array().front()))
                program = "S3D";
            mo_Design_Message.Format("無%s配筋量", program.GetString());
        }
        const CTeam_Rebar waist = waist_of(*span);
        mo_Waist = waist.inq_text0("", 1);
        CTeam_Rebar t = waist;
        double provided = 0.0;
        if (!t.is_empty() && t.ml_Size >= 0) {
            // The count is doubled because the row gives the bars of one face and the span has
            // them on both: a count of 2 looks up the area of 4 bars. With no bars, or no active
            // rebar table, the provided area stays 0.
            std::map<long, long> counts{{t.ml_Size, 2 * t.ml_Num}};
            if (const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table())
                provided = table->inq_rebars_area(counts);
        }
        const double required = r.md_Al;
        const CString p = value_2_string(provided, "%.6lf"), q = value_2_string(required, "%.6lf");
        // Equal areas pass, so a span that needs nothing and has nothing shows 0 against 0 as OK.
        if (provided >= required)
            mo_Waist_Check.Format("%s >= %s OK", p.GetString(), q.GetString());
        else
            mo_Waist_Check.Format("%s <  %s NG***", p.GetString(), q.GetString());
        // The beam is looked up on the drawing's start floor by the span's model name, and its
        // group supplies the number; a beam without a group shows an empty one. A span with no
        // such beam shows its own name instead, matching what edit_number writes in that case.
        CKT_Beam_RC* beam = drawing->get_floor_start() ? dynamic_cast<CKT_Beam_RC*>(drawing->get_floor_start()->get_beam(
                                                             span->get_model_name().GetString()))
                                                       : nullptr;
        if (beam) {
            CKT_Group_Beam* group = nullptr;
            int reverse = 0;
            beam->get_group(group, reverse);
            mo_Number = group ? group->get_name() : CString();
        } else {
            mo_Number = span->get_name();
        }
        span->get_dimension(" x ", mo_Section);
        const MKT_Vector2d start = drawing->get_starting_point();
        mo_Origin.Format("%.2lf, %.2lf", start.x, start.y);
        // The eight texts follow the order of the geometry rows and use the same formats as
        // rebuild_geometry_row. A format changed in one place has to be changed in the other, or a
        // row would look different after a refused input.
        CKT_DrawBeams_Editor(*drawing).get_span_LR(0, "%.0lf", ", ", mo_Geometry[0]);
        CKT_DrawBeams_Editor(*drawing).get_spans_CCLength("%.0lf", ", ", mo_Geometry[1]);
        CKT_DrawBeams_Editor(*drawing).get_span_LR(1, "%.0lf", ", ", mo_Geometry[2]);
        CKT_DrawBeams_Editor(*drawing).get_spans_TopElevation("%.0lf", ", ", mo_Geometry[3]);
        CKT_DrawBeams_Editor(*drawing).get_supports_UpColumn_Width("%.0lf", ", ", mo_Geometry[4]);
        CKT_DrawBeams_Editor(*drawing).get_supports_width("%.0lf", ", ", mo_Geometry[5]);
        CKT_DrawBeams_Editor(*drawing).get_supports_depth("%.0lf", ", ", mo_Geometry[6]);
        CKT_DrawBeams_Editor(*drawing).get_supports_type("%c", ", ", mo_Geometry[7]);
    } else {
        for (CString* t : {&mo_Top_Provided, &mo_Top_Required, &mo_Btm_Provided, &mo_Btm_Required, &mo_Stirrup,
                           &mo_Stirrup_Provided, &mo_Stirrup_Required, &mo_Design_Message, &mo_Waist,
                           &mo_Waist_Check, &mo_Number, &mo_Section, &mo_Origin})
            t->Empty();
        for (CString& t : mo_Text) t.Empty();
        for (CString& t : mo_Geometry) t.Empty();
    }
    if (!dlg_is_displayed()) return;
    // A selection list has changed since the dialog was built. DLG calls this function again at
    // its end and finishes the enabling and flushing itself, so the work stops here after the
    // rebuild.
    if (mb_Lists_Changed) {
        // The combos show copies of the lists: the dialog is built anew.
        mb_Lists_Changed = false;
        DLG();
        return;
    }
    if (ml_Id_Span >= 0) dlg_enableControl_Item(ml_Id_Span, ml_Span >= 0);
    if (ml_Id_Beam >= 0) dlg_enableControl_Item(ml_Id_Beam, ml_Beam >= 0);
    // Rows that write to the span follow the readiness of the selected position. The tests on the
    // ids are needed because the end-moment dialog leaves most of these rows out.
    const int ready = mo_Pos.is_ready();
    for (long id : ml_Id_Text)
        if (id >= 0) dlg_enableControl_Item(id, ready);
    for (long id : {ml_Id_Stirrup, ml_Id_Waist, ml_Id_Format, ml_Id_Range, ml_Id_Write, ml_Id_Option,
                    ml_Id_Geometry_Check, ml_Id_Read})
        if (id >= 0) dlg_enableControl_Item(id, ready);
    mb_Ready_Rows = ready;
    dlg_flushControl_Item(nullptr);
}

// ---- rows 2 to 5 --------------------------------------------------------------------

namespace {

// The beams a span draws itself: on each story of its drawing's run, the RC
// beam of its model name (a span of a floor group draws one a story).
std::vector<CKT_Beam_RC*> span_beams(const CKT_DrawBeams* drawing, const CKT_DrawSpan* span) {
    std::vector<CKT_Beam_RC*> out;
    std::vector<CKT_Floor*> floors;
    if (!drawing || !span) return out;
    // The drawing's floors are visited in the order it returns them, and floors without an RC beam
    // of that name are skipped. A beam already found is not added again, so later loops handle
    // each beam once.
    drawing->get_floors(floors);
    for (CKT_Floor* floor : floors)
        if (auto* rc = dynamic_cast<CKT_Beam_RC*>(floor->get_beam(span->get_model_name().GetString())))
            if (std::find(out.begin(), out.end(), rc) == out.end()) out.push_back(rc);
    return out;
}

}  // namespace

// Decides which spans an edit touches. By default these are the spans of every group that the
// span's beams belong to, so that spans sharing a number keep the same bars. If the user chose a
// new number and more than one span is concerned, the result is the current span alone, with
// renumber set to 1 and a free name returned. The caller must then call renumber before it writes
// bars.
void CCmd3_DrawBeams_Edit_Rebar::collect_edit_spans(std::vector<CKT_DrawSpan*>& out, int& renumber, CString& name) {
    out.clear();
    renumber = 0;
    name.Empty();
    CKT_DrawSpan* span = mo_Pos.mp_DrawSpan;
    if (!span) return;
    CKT_DrawBeams* drawing = mo_Pos.mp_DrawBeams;
    CKT_Beam_RC* beam = drawing && drawing->get_floor_start()
                            ? dynamic_cast<CKT_Beam_RC*>(
                                  drawing->get_floor_start()->get_beam(span->get_model_name().GetString()))
                            : nullptr;
    // Without an RC beam on the start floor there is no group to follow, so the edit stays with
    // this one span and no new number is proposed.
    if (!beam) {
        out.push_back(span);
        return;
    }
    // The spans of the groups of every beam the span draws (one a story of
    // its run): a span whose beams have a number of their own is alone.
    std::vector<CKT_Beam_RC*> beams = span_beams(drawing, span);
    // The start floor's beam leads the list if the run did not deliver it, so its group is always
    // searched.
    if (std::find(beams.begin(), beams.end(), beam) == beams.end()) beams.insert(beams.begin(), beam);
    for (CKT_Beam_RC* own : beams) {
        std::vector<CKT_Member_Line*> members;
        own->get_group_members(members);
        // A beam that reports no group members stands for itself, so its own spans are still
        // collected.
        if (members.empty()) members.push_back(own);
        for (CKT_Member_Line* m : members) {
            auto* b = dynamic_cast<CKT_Beam_RC*>(m);
            if (!b) continue;
            std::vector<CKT_DrawSpan*> spans;
            b->get_DrawSpans_Exclusive(spans);
            for (CKT_DrawSpan* s : spans)
                if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        }
    }
    if (std::find(out.begin(), out.end(), span) == out.end()) out.insert(out.begin(), span);
    // A span that is alone can take new bars without affecting others, so it keeps its number even
    // when the option for a new number is chosen.
    if (out.size() == 1 || ml_Grouping_Method == 0) return;
    out.assign(1, span);
    renumber = 1;
    CKT_Group_Beam* group = nullptr;
    int reverse = 0;
    beam->get_group(group, reverse);
    // The search starts from the group's name, or the beam's own name if it has no group. With B1
    // and B1-1 both taken on some story of the run, n = 0 and n = 1 clash and n = 2 gives B1-2.
    // One story having the name is enough to reject it, because the number must be free on all of
    // them.
    const CString base = group ? group->get_name() : beam->get_name();
    // The first of base, base-1, base-2, ... that no story of the run has.
    for (long n = 0;; ++n) {
        name = base;
        if (n > 0) name.AppendFormat("-%ld", n);
        bool clash = false;
        for (CKT_Beam_RC* own : beams) {
            CKT_Floor* story = static_cast<CKT_Floor*>(own->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
            clash = clash || (story && story->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), name));
        }
        if (!clash) break;
    }
}

// Moves the beams of the current span into the groups called name, creating a group on a story
// that has none, and notes in record what undoing needs. The order matters: groups and positions
// are noted first, then bars and names are kept, and only then are the beams moved. An empty name
// takes the beams out of their groups. Finally, spans that now share a number are given common
// bars.
void CCmd3_DrawBeams_Edit_Rebar::renumber(Undo_Record& record, CKT_Beam_RC* beam, const CString& name) {
    if (!beam) return;
    // Every beam the span draws (the picked member among them) takes the
    // number, each in the group of that name on its own story: the span
    // stays in one group.
    std::vector<CKT_Beam_RC*> beams = span_beams(mo_Pos.mp_DrawBeams, mo_Pos.mp_DrawSpan);
    if (std::find(beams.begin(), beams.end(), beam) == beams.end()) beams.insert(beams.begin(), beam);
    std::vector<CKT_Group_Beam*> old_groups, targets;
    for (CKT_Beam_RC* b : beams) {
        CKT_Group_Beam* old_group = nullptr;
        int reverse = 0;
        b->get_group(old_group, reverse);
        old_groups.push_back(old_group);
        // A beam already noted in this step keeps its first entry, since that one holds the group
        // it had before the step. A second entry would record an intermediate state.
        const bool noted = std::any_of(record.moves.begin(), record.moves.end(),
                                       [b](const Undo_Record::Group_Move& m) { return m.beam == b; });
        if (!noted) {
            Undo_Record::Group_Move move;
            move.beam = b;
            move.old_group = old_group;
            move.old_reverse = reverse;
            // The position within the forward or reverse list is noted as well as the group, so
            // that the beam's old place in the order is known and not just its membership.
            if (old_group)
                if (CRecords<CRecordP*>* list = (reverse ? old_group->get_Items_Reverse() : old_group->get_Items_Forward()))
                    for (long i = 0; i < list->get_count(); ++i)
                        if (list->get_at(i) && list->get_at(i)->get_obj() == b) move.old_index = i;
            record.moves.push_back(move);
        }
        CKT_Floor* story = static_cast<CKT_Floor*>(b->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        CKT_Group_Beam* target = nullptr;
        // The target stays null for an empty name or a beam without a story, and set_group is then
        // called with null.
        if (!name.IsEmpty() && story) {
            target = dynamic_cast<CKT_Group_Beam*>(story->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), name));
            if (!target) {
                target = new CKT_Group_Beam;
                target->set_name(name.GetString());
                // A new group belongs to this function until the story accepts it. If the story
                // refuses, the group is deleted here and the beam ends up without one; if it
                // accepts, the group is noted in the record as created by this step.
                if (!story->add_record(target)) {
                    delete target;
                    target = nullptr;
                } else {
                    record.new_groups.push_back(target);
                }
            }
        }
        // Null targets are stored too, because targets is read below with the same index as beams.
        // Skipping one would shift the later beams into the wrong groups.
        targets.push_back(target);
    }
    // Every span of the old and the new groups keeps its bars first.
    std::vector<CKT_DrawSpan*> spans;
    for (CKT_Group_Beam* g : old_groups)
        if (g) g->get_spans(spans);
    for (CKT_Group_Beam* g : targets)
        if (g) g->get_spans(spans);
    if (mo_Pos.mp_DrawSpan) spans.push_back(mo_Pos.mp_DrawSpan);
    // Old and new groups can share spans, and the current span is usually in one of them. Sorting
    // and removing repeats leaves each span once, so its bars are kept once for this call.
    std::sort(spans.begin(), spans.end());
    spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    for (CKT_DrawSpan* s : spans) keep_bars(s);
    if (mo_Pos.mp_DrawSpan) {
        record.names.emplace_back(mo_Pos.mp_DrawSpan, mo_Pos.mp_DrawSpan->get_name());
        keep_drawing(mo_Pos.mp_DrawBeams);
    }
    for (size_t i = 0; i < beams.size(); ++i) {
        beams[i]->set_group(targets[i], 0);
        beams[i]->update_DisplayName();
    }
    // An empty number takes the beams out of their groups but leaves the span's own name as it
    // was.
    if (mo_Pos.mp_DrawSpan && !name.IsEmpty()) mo_Pos.mp_DrawSpan->set_name(name.GetString());
    // The spans of the new groups carry their envelope (the groups it left
    // keep their bars, and so does the span's own hand work against them).
    std::vector<CKT_DrawSpan*> group_spans;
    for (CKT_Group_Beam* g : targets)
        if (g) g->get_spans(group_spans);
    if (mo_Pos.mp_DrawSpan) {
        // The current span is put at the front and excluded from the sort, because its bars are
        // the base of the envelope. It is removed before being inserted, so it cannot appear a
        // second time further back.
        group_spans.erase(std::remove(group_spans.begin(), group_spans.end(), mo_Pos.mp_DrawSpan), group_spans.end());
        group_spans.insert(group_spans.begin(), mo_Pos.mp_DrawSpan);
    }
    std::sort(group_spans.begin() + (group_spans.empty() ? 0 : 1), group_spans.end());
    group_spans.erase(std::unique(group_spans.begin(), group_spans.end()), group_spans.end());
    // Two passes are needed. The first works through the other spans against the front span's
    // bars, and the second copies that finished result to them. Copying inside the first loop
    // would give the early spans bars that do not yet take the later ones into account.
    if (group_spans.size() > 1) {
        CKT_DrawSpan* first = group_spans.front();
        for (size_t i = 1; i < group_spans.size(); ++i)
            CVORN_MemberRebar_BeamRC::update_criticalx(first->get_rebar(), group_spans[i]->get_rebar(), 0, 0);
        for (size_t i = 1; i < group_spans.size(); ++i) group_spans[i]->get_rebar().copy_rebar(first->get_rebar());
    }
}

// Writes one text to one face and layer of each span concerned, as a single undo step. The bars of
// all these spans are kept before any of them is written, so a refusal at a later span still finds
// the old bars of the earlier ones on record. Returns 0 if nothing was accepted.
int CCmd3_DrawBeams_Edit_Rebar::edit_bars(int face, int layer, CString& text) {
    if (!mo_Pos.is_ready()) return 0;
    text.Trim();
    std::vector<CKT_DrawSpan*> spans;
    int flag = 0;
    CString name;
    collect_edit_spans(spans, flag, name);
    push_undo_record(0);
    for (CKT_DrawSpan* s : spans) keep_bars(s);
    // The flag is set only after collect_edit_spans has found a beam on the start floor, so this
    // chain of calls has a floor to work on. Renumbering comes before the new bars because it can
    // copy bars across a group and would overwrite them. It writes into the step just pushed, the
    // last in mo_Undo.
    if (flag) renumber(mo_Undo.back(), dynamic_cast<CKT_Beam_RC*>(mo_Pos.mp_DrawBeams->get_floor_start()->get_beam(
                                           mo_Pos.mp_DrawSpan->get_model_name().GetString())),
                       name);
    for (CKT_DrawSpan* s : spans) {
        if (!s->init_rebar3(face, layer, 4, text.GetString())) {
            drop_refused_step();
            beep();
            refresh_rows();
            return 0;
        }
        // Index 0 is the first choice of row 7.4, to adjust automatically; the default from the
        // profile is 1, which leaves the bars as typed. The adjustment covers the whole face, not
        // just the layer that was edited.
        if (ml_Auto_Adjust_Main == 0) s->adjust_rebar_by_layer(face);
    }
    end_step();
    return 1;
}

// Follows the same course as edit_bars, but the one text describes all three zones, so there is no
// face or layer and no adjustment afterwards.
int CCmd3_DrawBeams_Edit_Rebar::edit_stirrups(const CString& text) {
    if (!mo_Pos.is_ready()) return 0;
    std::vector<CKT_DrawSpan*> spans;
    int flag = 0;
    CString name;
    collect_edit_spans(spans, flag, name);
    push_undo_record(0);
    for (CKT_DrawSpan* s : spans) keep_bars(s);
    if (flag) renumber(mo_Undo.back(), dynamic_cast<CKT_Beam_RC*>(mo_Pos.mp_DrawBeams->get_floor_start()->get_beam(
                                           mo_Pos.mp_DrawSpan->get_model_name().GetString())),
                       name);
    for (CKT_DrawSpan* s : spans) {
        if (!s->init_stirrup3(text.GetString())) {
            drop_refused_step();
            beep();
            refresh_rows();
            return 0;
        }
    }
    end_step();
    return 1;
}

// Takes the waist bars alone, or the bars followed by a lowest and highest depth. For 2#4 90 150
// the value 2#4 goes to the usual spans and also to those the controller finds between 90 and 150.
// Bars are kept span by span just before each change, except when renumbering, which needs them
// kept beforehand.
int CCmd3_DrawBeams_Edit_Rebar::edit_waist(const CString& text) {
    if (!mo_Pos.is_ready()) return 0;
    std::vector<CKT_DrawSpan*> spans;
    int flag = 0;
    CString name;
    collect_edit_spans(spans, flag, name);
    push_undo_record(0);
    if (flag) {
        for (CKT_DrawSpan* s : spans) keep_bars(s);
        renumber(mo_Undo.back(), dynamic_cast<CKT_Beam_RC*>(mo_Pos.mp_DrawBeams->get_floor_start()->get_beam(
                                     mo_Pos.mp_DrawSpan->get_model_name().GetString())),
                 name);
    }
    const std::vector<CString> tokens = tokens_of(text);
    const CString bars = tokens.empty() ? CString() : tokens.front();
    if (tokens.size() == 3) {
        const bool numbers = is_number(tokens[1]) && is_number(tokens[2]);
        double low = 0.0, high = 0.0;
        text_to_double(tokens[1].str(), low);
        text_to_double(tokens[2].str(), high);
        // Equal limits and a lower limit of 0 are accepted. A wrong range brings up the message
        // and adds no spans, while the bars themselves still go on to the spans already collected.
        if (!numbers || low > high || low < 0) {
            AfxMessageBox(kDepthMessage, MB_OK);
        } else if (mp_Control) {
            std::vector<CKT_DrawSpan*> range;
            mp_Control->search_DrawSpan(low, high, range);
            // Most spans are not in the scope: a set keeps the test short.
            std::vector<CKT_DrawSpan*> sorted(spans);
            std::sort(sorted.begin(), sorted.end());
            for (CKT_DrawSpan* s : range)
                if (!std::binary_search(sorted.begin(), sorted.end(), s)) spans.push_back(s);
        }
    }
    CTeam_Rebar value;
    if (!value.init_data(bars.GetString())) {
        // Refused for every span alike: nothing changes; the step ends as
        // a waist-bar step always does.
        beep();
        end_step();
        return 0;
    }
    for (CKT_DrawSpan* s : spans) {
        // Spans that already have this value are left out, so the undo step holds just the spans
        // that change. This matters with a depth range, which can bring in many spans.
        if (waist_of(*s) == value) continue;
        keep_bars(s);
        set_waist(*s, value);
    }
    end_step();
    return 1;
}

// Asks whether the span may join a group that already bears the typed number, since sharing it
// makes the bars of the members common. Returns 1 to go on and 0 if the user declines. The caller
// must have a current span, because it is used here without a test.
int CCmd3_DrawBeams_Edit_Rebar::check_renumber(const CString& text) {
    CKT_DrawSpan* span = mo_Pos.mp_DrawSpan;
    CKT_Floor* story = mo_Pos.mp_DrawBeams ? mo_Pos.mp_DrawBeams->get_floor_start() : nullptr;
    auto* beam = story ? dynamic_cast<CKT_Beam_RC*>(story->get_beam(span->get_model_name().GetString())) : nullptr;
    CKT_Floor* home = beam ? static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr;
    auto* group = home ? dynamic_cast<CKT_Group_Beam*>(home->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), text))
                       : nullptr;
    // The number is not in use, or its group is empty, so no other span's bars are affected and
    // there is nothing to ask.
    if (!group) return 1;
    std::vector<CKT_Member*> forward, reverse;
    group->get_Items_Forward(forward);
    group->get_Items_Reverse(reverse);
    if (forward.empty() && reverse.empty()) return 1;
    // The first comparison decides the note: -1 the current span has less,
    // 1 more, anything else partly more, partly less.
    int first = 2;
    bool found = false;
    auto compare = [&](CKT_Member* m) {
        auto* b = dynamic_cast<CKT_Beam_RC*>(m);
        if (!b || found) return;
        std::vector<CKT_DrawSpan*> spans;
        b->get_DrawSpans_Exclusive(spans);
        for (CKT_DrawSpan* s : spans) {
            if (s == span) continue;
            // The comparison is made in both directions. More one way only gives 1 or -1; when
            // neither or both are greater the result is 0, which leads to the note about partly
            // larger and partly smaller bars. The first span found that is not the current one
            // settles it, and the remaining members are not compared.
            const int more = span->is_greater(s, 0, 1, 1, 1), less = s->is_greater(span, 0, 1, 1, 1);
            first = more && !less ? 1 : (!more && less ? -1 : 0);
            found = true;
            return;
        }
    };
    for (CKT_Member* m : forward) compare(m);
    for (CKT_Member* m : reverse) compare(m);
    // No span of the group to compare with: on without a note.
    if (!found) return 1;
    const long count = static_cast<long>(forward.size() + reverse.size());
    CString note = "Note:\n", line;
    {
        if (first == -1)
            note += "現有配筋量較小,若改為新編號,將使本配筋跨之配筋量變大,\n";
        else if (first == 1)
            line.Format("現有配筋量較大,若改為新編號,將使原有的%ld個配筋跨之配筋量變大,\n", count);
        else
            line.Format("現有配筋量部份較大部份較小,若改為新編號,將異動原有的%ld個配筋跨之配筋量,\n", count);
        note += line;
    }
    line.Format("新編號= %s, 原有%ld個配筋跨為:", text.GetString(), count);
    note += line;
    CString names;
    for (CKT_Member* m : forward) names += (names.IsEmpty() ? "" : ",") + m->get_name();
    for (CKT_Member* m : reverse) names += (names.IsEmpty() ? "" : ",") + m->get_name();
    note += names + "\n確定要進行嗎?";
    // With the warning switched off the answer is yes and the note is not shown.
    if (!mb_Warning) return 1;
    return AfxMessageBox(note.GetString(), MB_YESNO) == IDYES ? 1 : 0;
}

// A span with a beam is renumbered through its groups, after check_renumber has agreed. The step
// is pushed only after that answer, so declining leaves no step behind, and refresh_rows puts the
// old number back in the row.
int CCmd3_DrawBeams_Edit_Rebar::edit_number(const CString& text) {
    CKT_DrawSpan* span = mo_Pos.mp_DrawSpan;
    if (!span) return 0;
    CKT_Floor* story = mo_Pos.mp_DrawBeams->get_floor_start();
    auto* beam = story ? dynamic_cast<CKT_Beam_RC*>(story->get_beam(span->get_model_name().GetString())) : nullptr;
    if (!beam) {
        // A span without beam takes the text as its name (kept for undo).
        push_undo_record(0);
        keep_drawing(mo_Pos.mp_DrawBeams);
        span->set_name(text.GetString());
        end_step();
        return 1;
    }
    if (!check_renumber(text)) {
        refresh_rows();
        return 0;
    }
    push_undo_record(0);
    renumber(mo_Undo.back(), beam, text);
    end_step();
    return 1;
}

// The separators include both cases of x, so 40x70, 40 X 70 and 40,70 all split into width and
// depth. The whole drawing is kept rather than the bars, since the change concerns the geometry.
int CCmd3_DrawBeams_Edit_Rebar::edit_section(const CString& text) {
    if (!mo_Pos.is_ready()) return 0;
    push_undo_record(0);
    keep_drawing(mo_Pos.mp_DrawBeams);
    if (!mo_Pos.mp_DrawSpan->set_dimension(" ,xX\t", text.GetString())) {
        drop_refused_step();
        beep();
        refresh_rows();
        return 0;
    }
    end_step();
    return 1;
}

// Both tokens are checked before the undo step is pushed, so a refused text has no step to drop.
// The origin belongs to the drawing, so the change moves the whole continuous beam and not the
// selected span alone.
int CCmd3_DrawBeams_Edit_Rebar::edit_origin(const CString& text) {
    if (!mo_Pos.is_ready()) return 0;
    const std::vector<CString> tokens = tokens_of(text);
    if (tokens.size() != 2 || !is_number(tokens[0]) || !is_number(tokens[1])) {
        AfxMessageBox("error input", MB_OK);
        refresh_rows();
        return 0;
    }
    push_undo_record(0);
    keep_drawing(mo_Pos.mp_DrawBeams);
    double x = 0.0, y = 0.0;
    text_to_double(tokens[0].str(), x);
    text_to_double(tokens[1].str(), y);
    mo_Pos.mp_DrawBeams->set_starting_point(x, y);
    end_step();
    return 1;
}

// ---- rows 6 -------------------------------------------------------------------------

void CCmd3_DrawBeams_Edit_Rebar::show_outer_span_example(int row) {
    // Any row other than 0 gets the example for the right outer span. Callers pass 0 or 1 here, a
    // side and not the row number 2.
    CString text = "NG : ";
    if (row == 0)
        text += "左外跨心長,梁深, 範例\n無左外跨:   0.,  0. \n有左外跨: 600., 70.";
    else
        text += "右外跨心長,梁深, 範例\n無右外跨:   0.,  0. \n有右外跨: 600., 70.";
    AfxMessageBox(text.GetString(), MB_OK);
}

// Restores a single row after a refused input and leaves the other rows alone. The control is
// found by the address of its text, so the member itself has to be refilled and not a copy.
void CCmd3_DrawBeams_Edit_Rebar::rebuild_geometry_row(int row) {
    CKT_DrawBeams* d = mo_Pos.mp_DrawBeams;
    if (!d || row < 0 || row > 7) return;
    CString& t = mo_Geometry[row];
    t.Empty();
    switch (row) {
        case 0: CKT_DrawBeams_Editor(*d).get_span_LR(0, "%.0lf", ", ", t); break;
        case 1: CKT_DrawBeams_Editor(*d).get_spans_CCLength("%.0lf", ", ", t); break;
        case 2: CKT_DrawBeams_Editor(*d).get_span_LR(1, "%.0lf", ", ", t); break;
        case 3: CKT_DrawBeams_Editor(*d).get_spans_TopElevation("%.0lf", ", ", t); break;
        case 4: CKT_DrawBeams_Editor(*d).get_supports_UpColumn_Width("%.0lf", ", ", t); break;
        case 5: CKT_DrawBeams_Editor(*d).get_supports_width("%.0lf", ", ", t); break;
        case 6: CKT_DrawBeams_Editor(*d).get_supports_depth("%.0lf", ", ", t); break;
        default: CKT_DrawBeams_Editor(*d).get_supports_type("%c", ", ", t); break;
    }
    if (dlg_is_displayed()) dlg_updateControl_Item(&t);
}

// Applies one geometry row to the whole continuous beam. The outer span rows need exactly two
// values and answer a mistake with an example; the other rows pass their list to the matching
// setter, which decides whether it fits. On refusal the undo step is dropped and the row alone is
// rebuilt from the drawing.
int CCmd3_DrawBeams_Edit_Rebar::edit_geometry(int row, CString& text) {
    CKT_DrawBeams* d = mo_Pos.mp_DrawBeams;
    if (!d || row < 0 || row > 7) return 0;
    if (row == 0 || row == 2) {
        std::vector<double> values;
        if (string_2_tokens(text.GetString(), values, " ,\t") != 2) {
            show_outer_span_example(row == 0 ? 0 : 1);
            rebuild_geometry_row(row);
            return 0;
        }
        push_undo_record(0);
        keep_drawing(d);
        // Row 0 is side 0, the left, and row 2 is side 1, the right. For 600, 70 the first value
        // is the span length and the second the beam depth.
        if (!CKT_DrawBeams_Editor(*d).set_span_LR(row == 0 ? 0 : 1, values[0], values[1])) {
            drop_refused_step();
            show_outer_span_example(row == 0 ? 0 : 1);
            rebuild_geometry_row(row);
            return 0;
        }
        end_step();
        return 1;
    }
    int done = 0;
    if (row == 7) {
        std::vector<CString> words;
        string_2_tokens(text.GetString(), words, " ,\t", 0);
        push_undo_record(0);
        keep_drawing(d);
        done = CKT_DrawBeams_Editor(*d).set_supports_type(words);
    } else {
        std::vector<double> values;
        const int n = string_2_tokens(text.GetString(), values, " ,\t");
        push_undo_record(0);
        keep_drawing(d);
        // A negative count leaves done at 0, so the text takes the same refusal path as a list the
        // setter does not accept. The undo step is already open by then and is dropped below.
        if (n >= 0) {
            switch (row) {
                case 1: done = CKT_DrawBeams_Editor(*d).set_spans_CCLength(values); break;
                case 3: done = CKT_DrawBeams_Editor(*d).set_spans_TopElevation(values); break;
                case 4: done = CKT_DrawBeams_Editor(*d).set_supports_UpColumn_Width(values); break;
                case 5: done = CKT_DrawBeams_Editor(*d).set_supports_width(values); break;
                default: done = CKT_DrawBeams_Editor(*d).set_supports_depth(values); break;
            }
        }
    }
    if (!done) {
        drop_refused_step();
        beep();
        rebuild_geometry_row(row);
        return 0;
    }
    end_step();
    return 1;
}

// Changes the supports of all visible continuous beams at once, whichever span is selected. Kind 0
// gives each upper column the width of its support; any other kind sets the support types to C.
// Nothing is changed until the user answers yes, and no undo step is pushed here. The sheets are
// gathered just to be counted in that question.
int CCmd3_DrawBeams_Edit_Rebar::set_supports_column_kind(int kind) {
    std::vector<CKT_DrawBeams*> all, drawings;
    if (mp_Control) mp_Control->get_DrawBeams(all);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    for (CKT_DrawBeams* d : all) {
        if (!d->is_visible()) continue;
        drawings.push_back(d);
        auto* sheet = static_cast<CKT_DrawSheet_Beam*>(d->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)));
        if (sheet && std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(sheet);
    }
    if (drawings.empty()) {
        AfxMessageBox("NG: no data", MB_OK);
        return 0;
    }
    CString text, line;
    text.Format("功能說明: 於分析程式為SAFE時,欲一次性設定為%s柱時用之\n", kind == 0 ? "上" : "下");
    text += "異動範圍: 所有顯示的連續梁\n\n";
    line.Format("將異動之圖紙數: %lu\n將異動連續梁數: %lu\n", static_cast<unsigned long>(sheets.size()),
                static_cast<unsigned long>(drawings.size()));
    text += line + "確定要異動嗎?";
    if (AfxMessageBox(text.GetString(), MB_YESNO) != IDYES) return 0;
    text += "yes\n";
    for (CKT_DrawBeams* d : drawings) {
        if (kind == 0) {
            std::vector<double> widths;
            d->get_supports_width(widths);
            CKT_DrawBeams_Editor(*d).set_supports_UpColumn_Width(widths);
        } else {
            // A continuous beam has one support more than it has spans, so a drawing with 3 spans
            // gets 4 entries of C.
            std::vector<CString> kinds(static_cast<size_t>(d->get_DrawSpans_Count() + 1), CString("C"));
            CKT_DrawBeams_Editor(*d).set_supports_type(kinds);
        }
        d->update();
    }
    set_model_changed(1);
    refresh_rows();
    redraw_all_views(1);
    text += "完成異動\n";
    AfxMessageBox(text.GetString(), MB_OK);
    return 1;
}

// ---- row dispatch -------------------------------------------------------------------

long CCmd3_DrawBeams_Edit_Rebar::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    // Testing that the row's id is at least 0 keeps rows that were not built, whose id is -1, from
    // matching an item that also yields a negative id.
    auto is = [&](long row) { return row >= 0 && id == row; };
    if (code == kGridButton) {
        if (is(ml_Id_Write))
            write_rebar_file();
        else if (is(ml_Id_Read))
            read_rebar_file();
        else if (is(ml_Id_Upper))
            set_supports_column_kind(0);
        else if (is(ml_Id_Lower))
            set_supports_column_kind(1);
        else if (is(ml_Id_Warning)) {
            // The checkbox has already changed mb_Warning; copying it to the design controller
            // makes the choice outlast this dialog, as DLG reads it from there.
            if (CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get())
                design->mb_Rebar_Edit_Check = static_cast<int>(mb_Warning);
            refresh_rows();
        } else
            refresh_rows();
        return 0;
    }
    if (code == kGridButtonsItem) {
        if (is(ml_Id_Prev))
            step_span(-1);
        else if (is(ml_Id_Next))
            step_span(1);
        else if (is(ml_Id_Help))
            AfxMessageBox(help_text(), MB_OK);
        else if (is(ml_Id_Write))
            write_rebar_file();
        else if (is(ml_Id_Read))
            read_rebar_file();
        else
            beep();
        return 0;
    }
    if (code == kGridChoiceChanged) {
        if (is(ml_Id_FloorGroup)) {
            // A new floor group makes the beam and span lists out of date, so they are rebuilt
            // before the rows are refreshed. Refreshing first would show the old selection.
            rebuild_lists(nullptr, nullptr);
            refresh_rows();
        } else if (is(ml_Id_Beam)) {
            select_beam_row();
            refresh_rows();
        } else if (is(ml_Id_Span)) {
            // The index comes from the combo and is checked against the list before use, since the
            // list may be empty or the index -1.
            if (ml_Span >= 0 && ml_Span < static_cast<long>(mo_Spans.size())) select_span(mo_Spans[ml_Span], nullptr);
            refresh_rows();
        } else if (is(ml_Id_View)) {
            clamp_view();
        } else {
            // Options such as the grouping method or the import choice do not move the selection,
            // so they return here and the view is not adjusted.
            refresh_rows();
            return 0;
        }
        adjust_view();
        return 0;
    }
    if (code == kGridValueChanged &&
        (is(ml_Id_Main_Color) || is(ml_Id_Main_Width) || is(ml_Id_Other_Color) || is(ml_Id_Other_Width))) {
        // The old highlight is taken back before the new one is set, so the beams regain their own
        // look first. This branch stands ahead of the readiness test, so the colours and widths
        // can be changed without a usable span.
        restore_highlight();
        highlight_span_beams();
        redraw_all_views(1);
        return 0;
    }
    if (code != kGridValueChanged) return 0;
    if (!mo_Pos.is_ready()) {
        refresh_rows();
        return 0;
    }
    // A text a row refuses changes nothing; it is said in the output, and a
    // script's statement that typed it fails.
    // A text the user declined at a warning (bars below their need, say) is
    // not said to be of a wrong form.
    const size_t asked_before = vorn::MessageService::get().records().size();
    auto refused = [&](const char* row, const CString& typed, const char* form) {
        const std::vector<vorn::MessageRecord> asked = vorn::MessageService::get().records();
        bool declined = false;
        // The low four bits of a message box type hold its set of buttons, so the mask strips icon
        // and default-button flags before the comparison. Only a question of the yes and no kind
        // that was answered no counts as declined.
        for (size_t k = asked_before; k < asked.size(); ++k)
            declined = declined || ((asked[k].type & 0xF) == MB_YESNO && asked[k].answer == IDNO);
        const CString why = declined ? CString("NG: ") + row + " \"" + typed + "\" 未修改 (警告已回答「否」)"
                                     : CString("NG: ") + row + " \"" + typed + "\" 不接受 (" + form + ")";
        CKTUI_Manager::get()->report_error(why);
        vorn::DialogDriver::refuse_statement(why.str());
    };
    for (int i = 0; i < 4; ++i)
        if (is(ml_Id_Text[i])) {
            // Rows 2.1 top outer, 2.2 top inner, 2.3 bottom inner, 2.4 bottom outer.
            static const int face[4] = {0, 0, 1, 1}, layer[4] = {0, 1, 1, 0};
            static const char* const rows[4] = {"2.1 Top外", "2.2 Top內", "2.3 Btm內", "2.4 Btm外"};
            // The typed text is copied before the edit, because a refusal refreshes the rows and
            // overwrites this member with the stored bars. The message would otherwise quote the
            // old text.
            const CString typed = mo_Text[i];
            if (!edit_bars(face[i], layer[i], mo_Text[i]))
                refused(rows[i], typed, "號數與左,中,右支數, 例 #7,4,2,4");
            return 0;
        }
    for (int i = 0; i < 8; ++i)
        if (is(ml_Id_Geometry[i])) {
            const CString typed = mo_Geometry[i];
            if (!edit_geometry(i, mo_Geometry[i])) refused(kGeometryCaptions[i], typed, "見訊息之範例");
            return 0;
        }
    if (is(ml_Id_Stirrup)) {
        const CString typed = mo_Stirrup;
        if (!edit_stirrups(mo_Stirrup)) refused("LMR (左,中,右)", typed, "號數與左,中,右間距, 例 #4@10,15,10");
    } else if (is(ml_Id_Waist)) {
        const CString typed = mo_Waist;
        if (!edit_waist(mo_Waist)) refused("腰E.F", typed, "例 2#4");
    } else if (is(ml_Id_Number)) {
        // The result is not reported as a refusal: with a span selected, 0 comes back just when
        // the user declined the question, and any text is accepted as a number, the empty one
        // included.
        edit_number(mo_Number);
    } else if (is(ml_Id_Section)) {
        const CString typed = mo_Section;
        if (!edit_section(mo_Section)) refused("5.2 斷面", typed, "寬 x 深, cm, 例 40x70");
    } else if (is(ml_Id_Origin)) {
        const CString typed = mo_Origin;
        if (!edit_origin(mo_Origin)) refused("5.3 X,Y", typed, "x,y, cm");
    } else {
        refresh_rows();
    }
    return 0;
}
