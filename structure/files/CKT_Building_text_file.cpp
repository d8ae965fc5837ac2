// The text model file: the order of its sections, the story and material
// sections, member transforms and member rebar, frame lines, floor groups
// and member groups, and the story-shear settings.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Model_Private.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "floor_groups.h"
#include "frame_system.h"
#include "text_model_file.h"
#include "CKT_Column.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Frame_Section.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKTUI_Manager.h"
#include "CKT_Frame.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CKT_Building_text_buffer.h"
#include "CKT_Building_text_threads.h"
#include "CKT_Joint_Locator.h"
#include "CKT_Member_Line.h"
#include "CKT_Polyline.h"
#include "CKT_Wall.h"
#include "CKT_WorkingPlaneCtl.h"
#include "CVORN_Diagnostics.h"
#include "KTUI_text_editor.h"
#include "text_model_force_file.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_ReadContext.h"
#include "CVORN_Version.h"
#include "atomic_write.h"
#include "frame_check_line.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "number_text.h"
#include "text_codec.h"
#include "field_count.h"
#include "class_cast.h"
#include "parameter_row_fields.h"
#include "field_limits.h"
#include "vorn_project_version.h"

namespace {

// Cell of the joint grid the members search while they update (cm): twice
// the 150 cm of a joint's cluster, the search made most, which so looks at
// no more than two cells along each axis instead of three.
constexpr double kJointLocatorCell = 300.0;

// The least of the text model file written to disk at a time while it is
// saved: the small sections gather, a story's rows go in one write.
constexpr size_t kStreamChunk = 64u << 10;

const char* const kIndent = "\r\n   ";
// The read report's last line when a record or a section did not read.
#define kIncompleteRead "NG: the model read is incomplete"

// The lines of a read report that say what did not read, for the refusal
// of a file that did not read whole.
CString read_faults(const CString& report) {
    CString faults;
    size_t at = 0;
    const std::string& text = report.str();
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (line.find("NG") == std::string::npos && line.find("error") == std::string::npos &&
            line.find("not read") == std::string::npos && line.find("no data found") == std::string::npos)
            continue;
        if (!faults.IsEmpty()) faults += "\n";
        faults += CString(line.substr(first));
    }
    return faults;
}
const char* const kCompleted = " :  completed !";
const char* const kNoData = " :  no data found !";

const char* const kStoryData = "STORY DATA";
const char* const kGeneral = "STORY MATERIAL DATA GENERAL";
const char* const kGirder = "STORY MATERIAL DATA GIRDER";
const char* const kSlab = "STORY MATERIAL DATA SLAB";
const char* const kBeam = "STORY MATERIAL DATA BEAM";
const char* const kColumn = "STORY MATERIAL DATA COLUMN";
const char* const kTransform = "MEMBER TRANSFORM";
// Written after the transform rows: they list every line member the model
// holds, so that a member of the analysis model that none names was deleted
// from the model (files written before it carry no such section and delete
// nothing).
const char* const kTransformComplete = "MEMBER TRANSFORM COMPLETE";
const char* const kRebar = "MEMBER REBAR";
// Each member's frame section by name: a section changed in the program
// (the beam and column editors, a merge) stands over the analysis model's
// (files written before it carry none and keep the analysis model's).
const char* const kMemberSection = "MEMBER SECTION";
const char* const kFloorGroupBeam = "FLOOR_GROUP_BEAM";
const char* const kFloorGroupColumn = "FLOOR_GROUP_COLUMN";
const char* const kFrame = "FRAME";
const char* const kUShear = "USHEAR";
const char* const kDrawingBeams = "DRAWING_FLOORS_BEAMS";
const char* const kDrawingColumns = "DRAWING_FLOORS_COLUMNS";

CKT_Building::AnalysisModelReader g_analysis_model_reader = nullptr;
vorn::TextModelForceFileReader g_force_file_reader = nullptr;
vorn::TextModelDatabaseReader g_database_reader = nullptr;
vorn::TextModelEtabs6Reader g_etabs6_reader = nullptr;

// Which program ids are full files and which the drawing-only form; the
// writer and the reader share this table, so every file written is read.
enum class TalmMode { drawing_only, full, refused };
TalmMode talm_mode(long program) {
    if (program == 0) return TalmMode::drawing_only;
    if ((program >= 1 && program <= 7) || program == 10) return TalmMode::full;
    return TalmMode::refused;
}

// Whether the building holds line members: an analysis model, whatever
// program id its channel holds.
bool holds_members(CKT_Model& b) {
    for (CKT_Floor* f : b.get_Floors().get_list())
        if (!f->is_dummy_base() &&
            (f->get_Columns().get_count() > 0 || f->get_Beams().get_count() > 0 || f->get_Braces().get_count() > 0))
            return true;
    return false;
}

// The form a building is written in. Id 0 names no analysis program: the
// drawing-only form, which holds the stories and their materials alone. A
// building that holds an analysis model under id 0 (attaching a force file
// leaves the id 0) is written whole, so that nothing of it is lost.
TalmMode write_mode(CKT_Model& b, long program) {
    if (program == 0 && holds_members(b)) return TalmMode::full;
    return talm_mode(program);
}

// The form a file is read in: under id 0 the full form is told by its
// story section, which the drawing-only form never holds.
TalmMode read_mode(CVORN_Ctl_CStdioFile& file, long program) {
    if (program == 0 && file.inq_section(kStoryData)) return TalmMode::full;
    return talm_mode(program);
}

// Bytes a text takes in the file (code page 950 counts two for a Chinese
// character).
int file_width(const CString& text) { return vorn::display_width(text.view()); }

// text left-aligned in width file columns.
CString pad_right(const CString& text, int width) {
    CString out = text;
    for (int w = file_width(text); w < width; ++w) out += ' ';
    return out;
}

CString rebar_name(long id) { return REBAR_NAME(id); }

// Members a file's frame lines leave out (the model changed since the file
// was written): listed in "tmp-no-frame-member.txt" and, when the engineer
// agrees, the frame system is built again from the members. The report then
// holds the question and its outcome.
void check_frame_system(CKT_Model& b, CString& report) {
    std::vector<CKT_Member_Line*> outside;
    {
        // Its line closed before a rebuild prints the frame system's own.
        vorn::FrameCheckLine line;
        cal_member_FrameDirection(b, outside);
    }
    if (outside.empty()) return;
    report.Format("檢查構架與桿件關係: 發現尚未歸屬構架的桿件數= %ld", static_cast<long>(outside.size()));
    // The listing as the frame system writes it, its count line marked as
    // the head of the details.
    const CString listing = frame_system_outside_text(outside);
    const CString detail = report + ",細節如下\n" + listing.Mid(report.GetLength());
    report += "\n\tyes:要立即重建構架系統(建議)";
    report += "\n\tno :稍後處理";
    KTUI_invoke_text_editor2("tmp-no-frame-member.txt", 0, detail, 0);
    if (vorn::MessageService::get().ask(report, MB_YESNO) == IDYES) {
        frame_system_clear(b);
        std::vector<CKT_Frame*> frames;
        frame_system_update(b, frames);
        CString count;
        frame_system_report(b, count);
        report.AppendFormat("\n\t已歸屬桿件, %s", count.GetString());
    } else {
        report += "\n\t尚未歸屬桿件,無新增構架";
    }
}

}  // namespace

// A name as one field: in double quotes when it is empty or holds a
// separator, so that every field of a line reads back in its place.
CString talm_quoted(const CString& name) {
    // Quoted when the reader would split, trim or cut it otherwise: a
    // blank, a comma or any control character (a tab, a vertical tab, a
    // form feed), the comment marker "//" anywhere in it, or a "$" first
    // (a line of "$VORN_TALM..." alone would be read as a section's head).
    bool plain = !name.IsEmpty() && name.view().front() != '$' && name.view().find("//") == std::string_view::npos;
    for (const char c : name.view())
        if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == 0x7f) plain = false;
    if (plain) return name;
    CString quoted;
    quoted.Format("\"%s\"", name.GetString());
    return quoted;
}

// A field as a number; a field that is none throws, naming the line.
long talm_long(CVORN_Ctl_CStdioFile& file, const CString& text) {
    long v = 0;
    if (!text_to_long(text.view(), v)) file.throw_error("NG: not an integer: %s", text.GetString());
    return v;
}

double talm_double(CVORN_Ctl_CStdioFile& file, const CString& text) {
    double v = 0;
    if (!text_to_double(text.view(), v)) file.throw_error("NG: not a number: %s", text.GetString());
    return v;
}

namespace {

// The same from a view of the field.
long talm_long(CVORN_Ctl_CStdioFile& file, std::string_view text) {
    long v = 0;
    if (!text_to_long(text, v)) file.throw_error("NG: not an integer: %s", CString(text).GetString());
    return v;
}

double talm_double(CVORN_Ctl_CStdioFile& file, std::string_view text) {
    double v = 0;
    if (!text_to_double(text, v)) file.throw_error("NG: not a number: %s", CString(text).GetString());
    return v;
}

}  // namespace

namespace {

// The name column width: the longest story name, at least 8.
int name_width(const std::vector<CKT_Floor*>& floors) {
    int n = 8;
    for (CKT_Floor* f : floors) n = std::max(n, file_width(talm_quoted(f->get_name())));
    return n;
}

// "   <name> " with the name in n columns.
CString name_cell(const CString& name, int n) { return "   " + pad_right(talm_quoted(name), n) + " "; }

// A heading comment: " <label> " and the heading text.
void heading(CVORN_Ctl_CStdioFile& file, const char* label, int n, const char* text) {
    CString line = " " + pad_right(label, n) + " " + text;
    file.write_comment(0, line);
}

void write_line(CVORN_Ctl_CStdioFile& file, const CString& line) { file.get_file()->WriteString(line); }

CString girder_line(const CKT_Parameter_RC_Beam& p) {
    CString line;
    line.Format("%-6s  %-6s  %-6s  %-6s  %-6s  %-6s %-8.2f %-8.2f\n", talm_quoted(p.get_prevfix()).GetString(),
                rebar_name(p.get_Rebar(0)).GetString(), rebar_name(p.get_Rebar(1)).GetString(),
                rebar_name(p.get_Rebar(2)).GetString(), rebar_name(p.get_Stirrup()).GetString(),
                rebar_name(p.get_Tor()).GetString(), p.get_Stirrup_Max_LR(), p.get_Stirrup_Max_M());
    return line;
}

CString column_line(const CKT_Parameter_RC_Column& p) {
    using C = CKT_Parameter_RC_Column;
    CString line;
    line.Format("%-6s  %-6s  %-6s  %-6s  %-8s  %-8.1f  %-8s  %-8.1f  %-8s  %-8.1f\n",
                talm_quoted(p.get_prevfix()).GetString(),
                rebar_name(p.get_Rebar(0)).GetString(), rebar_name(p.get_Rebar(1)).GetString(),
                rebar_name(p.get_Rebar(2)).GetString(), rebar_name(p.get_Stirrup(C::ZONE_JOINT)).GetString(),
                p.get_Spacing(C::ZONE_JOINT), rebar_name(p.get_Stirrup(C::ZONE_CONFINED)).GetString(),
                p.get_Spacing(C::ZONE_CONFINED), rebar_name(p.get_Stirrup(C::ZONE_MIDDLE)).GetString(),
                p.get_Spacing(C::ZONE_MIDDLE));
    return line;
}

CString general_line(const CVORN_Material_Properties& m, bool one_decimal) {
    using M = CVORN_Material_Properties;
    CString line;
    if (one_decimal)
        line.Format(" %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", m.get(M::FC), m.get(M::FY), m.get(M::FYS),
                    m.get(M::FYL), m.get(M::COVER_TOP), m.get(M::COVER_BOTTOM), m.get(M::COVER_COLUMN));
    else
        line.Format(" %8.1f %8.1f %8.1f %8.1f %8.2f %8.2f %8.2f\n", m.get(M::FC), m.get(M::FY), m.get(M::FYS),
                    m.get(M::FYL), m.get(M::COVER_TOP), m.get(M::COVER_BOTTOM), m.get(M::COVER_COLUMN));
    return line;
}

const char* const kGeneralHead2 = "      fc'       fy　　  fys　　  fyl　 上淨護   下淨護   淨保護";
const char* const kGirderHead1 = "PREV    Rebar1  Rebar2  Rebar3  Stir    Tor    兩側箍距 兩側箍距";
const char* const kGirderHead2 = "前碼    主筋1   主筋2   主筋3   箍筋    腰筋   上限LR   上限M";

// The two stirrup end-range lines of every story, then the rule lines.
void write_factor_lines(CVORN_Ctl_CStdioFile& file, const std::vector<CKT_Floor*>& floors, bool girder) {
    CString line;
    for (CKT_Floor* f : floors) {
        const CKT_Parameter_RC_Beam& p = girder ? *f->get_mpParameter_RC_Girder() : *f->get_mpParameter_RC_Beam();
        line.Format("%s.stirrup.md_End_Range_Factor_H=%.3lf\n", f->get_name().GetString(),
                    p.stirrup.md_End_Range_Factor_H);
        write_line(file, line);
        line.Format("%s.stirrup.md_End_Range_Factor_Ln=%.3lf\n", f->get_name().GetString(),
                    p.stirrup.md_End_Range_Factor_Ln);
        write_line(file, line);
    }
}

void write_rule_lines(CVORN_Ctl_CStdioFile& file, const std::vector<CKT_Floor*>& floors, bool girder) {
    for (CKT_Floor* f : floors) {
        const CKT_Parameter_RC_Beam& p = girder ? *f->get_mpParameter_RC_Girder() : *f->get_mpParameter_RC_Beam();
        CString line;
        line.Format(girder ? "%s.limit.girder=" : "%s.limit.beam=", f->get_name().GetString());
        p.mo_ExtraRule.write_data(line);
        line += ";\n";
        write_line(file, line);
    }
}

// ---- reading helpers ------------------------------------------------------------------


long to_bar(CVORN_Ctl_CStdioFile& file, std::string_view name) {
    const CString text(name);
    const long id = REBAR_ID(text);
    if (id < 0) file.throw_error("NG: no such bar size: %s", text.GetString());
    return id;
}

// A row's field as a view, whether the row was split into strings or into
// views of its line.
std::string_view field_view(const CString& f) { return f.view(); }
std::string_view field_view(std::string_view f) { return f; }

// One data line of a story parameter table and its fields (views into the
// line, or into held for a row with quotes): a row stays where it was read
// while its fields are in use.
struct Param_Row {
    CString line;
    long number = 0;  // of the line in the file
    std::vector<CString> held;
    std::vector<std::string_view> fields;
};

// Reads n data lines of exactly count fields; else throws format filled with
// count and the section.
void read_rows(CVORN_Ctl_CStdioFile& file, const char* section, size_t n, int count, const char* format,
               std::vector<Param_Row>& rows) {
    const CString separators = file.inq_separators();
    rows.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Param_Row& r = rows[i];
        r.fields.clear();
        const int got = file.read_string(r.line) ? vorn::split_parameter_row(r.line, separators, r.fields, r.held) : 0;
        r.number = file.inq_line_last_read();
        if (got != count) {
            CString text;
            text.Format(format, count, section);
            throw text;
        }
    }
}

// The rows read ahead are taken afterwards: an error names the row's own
// line while one is shown.
struct Shown_Line {
    CVORN_Ctl_CStdioFile& file;
    Shown_Line(CVORN_Ctl_CStdioFile& f, long line) : file(f) { file.show_line(line); }
    ~Shown_Line() { file.show_line(0); }
};

template <class Fields>
void take_girder_row(CVORN_Ctl_CStdioFile& file, const Fields& f, const CVORN_Version& version,
                     CKT_Parameter_RC_Beam& p) {
    if (version.compare(1, 2, 0, 0) == 0) {
        p.set_prevfix(CString(field_view(f[1])));
        const long bar = to_bar(file, field_view(f[2]));
        for (int i = 0; i < 3; ++i) p.set_Rebar(i, bar);
        p.set_Stirrup(to_bar(file, field_view(f[3])));
        p.set_Tor(to_bar(file, field_view(f[4])));
        return;
    }
    if (version.compare(1, 2, 0, 0) < 0) return;
    p.set_prevfix(CString(field_view(f[1])));
    for (int i = 0; i < 3; ++i) p.set_Rebar(i, to_bar(file, field_view(f[2 + static_cast<size_t>(i)])));
    p.set_Stirrup(to_bar(file, field_view(f[5])));
    p.set_Tor(to_bar(file, field_view(f[6])));
    p.set_Stirrup_Max_LR(talm_double(file, field_view(f[7])));
    p.set_Stirrup_Max_M(talm_double(file, field_view(f[8])));
    if (version.compare(2012, 1, 2, 0) <= 0) p.set_Rebar(1, p.get_Rebar(0));
}

template <class Fields>
void take_column_row(CVORN_Ctl_CStdioFile& file, const Fields& f, bool v1200, CKT_Parameter_RC_Column& p) {
    using C = CKT_Parameter_RC_Column;
    p.set_prevfix(CString(field_view(f[1])));
    size_t at = 2;
    if (v1200) {
        const long bar = to_bar(file, field_view(f[2]));
        for (int i = 0; i < 3; ++i) p.set_Rebar(i, bar);
        at = 3;
    } else {
        for (int i = 0; i < 3; ++i) p.set_Rebar(i, to_bar(file, field_view(f[2 + static_cast<size_t>(i)])));
        at = 5;
    }
    for (int zone : {C::ZONE_JOINT, C::ZONE_CONFINED, C::ZONE_MIDDLE}) {
        p.set_Stirrup(zone, to_bar(file, field_view(f[at])));
        p.set_Spacing(zone, talm_double(file, field_view(f[at + 1])));
        at += 2;
    }
}

template <class Fields>
void take_general_row(CVORN_Ctl_CStdioFile& file, const Fields& f, CVORN_Material_Properties& m) {
    // fc', fy, fys, fyl, the beams' top and bottom covers, the columns'
    // cover: within the bounds the story editor keeps.
    using vorn::Field;
    static const Field fields[7] = {Field::fc, Field::fy, Field::fy, Field::fy, Field::cover, Field::cover, Field::cover};
    static const int places[7] = {CVORN_Material_Properties::FC,        CVORN_Material_Properties::FY,
                                  CVORN_Material_Properties::FYS,       CVORN_Material_Properties::FYL,
                                  CVORN_Material_Properties::COVER_TOP, CVORN_Material_Properties::COVER_BOTTOM,
                                  CVORN_Material_Properties::COVER_COLUMN};
    static const char* const names[7] = {"fc'", "fy", "fys", "fyl", "上淨護", "下淨護", "淨保護"};
    for (size_t i = 0; i < 7; ++i) {
        const std::string_view text = field_view(f[1 + i]);
        // A field that is no number is named by its story and field too.
        double v = 0.0;
        if (!text_to_double(text, v) || !vorn::within(fields[i], v))
            file.throw_error("NG: %s %s: %s: %s", kGeneral, CString(field_view(f[0])).GetString(), names[i],
                             vorn::out_of_bounds(fields[i], text).c_str());
        m.set(places[i], v);
    }
}

// A rule's numbers as string_2_tokens reads them into whole numbers (those
// before the first that is none); a text without quotes is split in place.
void rule_values(const CString& text, const char* separators, std::vector<std::string_view>& views,
                 std::vector<long>& values) {
    if (string_2_views(text.GetString(), views, separators) < 0) {
        string_2_tokens(text, values, separators);
        return;
    }
    values.clear();
    for (std::string_view v : views) {
        long value = 0;
        if (!text_to_long(v, value)) return;
        values.push_back(value);
    }
}

// The stirrup end-range factors and the rule of one kind, read per story by
// name; counts the rules that took their default for a bad text.
void read_factors_and_rules(CVORN_Ctl_CStdioFile& file, CKT_Model* building, const CVORN_Version& version,
                            const std::vector<CString>& names, std::vector<CKT_Parameter_RC_Beam>& params,
                            bool girder, int& rule_errors) {
    // Each key is the story's name (to its first NUL, as "%s" writes it) and
    // the field's; one buffer serves them all.
    CString key;
    auto key_of = [&key](const CString& name, const char* field) -> const CString& {
        key = name.GetString();
        key += field;
        return key;
    };
    for (size_t i = 0; i < names.size(); ++i) {
        CStirrup_Beam& s = params[i].stirrup;
        if (girder) s.md_End_Range_Factor_H = 2.0;
        file.locate_v_after(nullptr, key_of(names[i], ".stirrup.md_End_Range_Factor_H="), s.md_End_Range_Factor_H);
        file.locate_v_after(nullptr, key_of(names[i], ".stirrup.md_End_Range_Factor_Ln="), s.md_End_Range_Factor_Ln);
        if (s.md_End_Range_Factor_H <= 0.001 && s.md_End_Range_Factor_Ln <= 0.001) ++rule_errors;
    }
    const int kind = girder ? CExtraRule_Beam::KIND_GIRDER : CExtraRule_Beam::KIND_BEAM;
    if (version.compare(2012, 1, 2, 0) < 0) {
        if (girder && building) building->Beam_Limit_Longitude_Rebar_set(0);
        for (CKT_Parameter_RC_Beam& p : params) p.mo_ExtraRule.set_default(kind);
        return;
    }
    if (girder && building) {
        long limit = 0;
        file.locate_v_after(nullptr, "Beam_Limit_Longitude_Rebar=", limit);
        building->Beam_Limit_Longitude_Rebar_set(static_cast<int>(limit));
    }
    const CString separators = file.inq_separators() + ";";
    CString text;
    std::vector<std::string_view> views;
    std::vector<long> values;
    for (size_t i = 0; i < names.size(); ++i) {
        text.Empty();
        file.locate_v_after(nullptr, key_of(names[i], girder ? ".limit.girder=" : ".limit.beam="), text);
        rule_values(text, separators, views, values);
        if (params[i].mo_ExtraRule.set_data(values) && static_cast<int>(values.size()) == CExtraRule_Beam::COUNT)
            continue;
        params[i].mo_ExtraRule.set_default(kind);
        ++rule_errors;
    }
}

// The story's beams in list order, each continuous beam followed by its
// members in chain order: the analysis model a text file is read onto holds
// the single beams, and the union's own record made again from its name
// takes them back when the file is read.
void story_beams(CKT_Floor* f, std::vector<CKT_Beam*>& out) {
    for (CKT_Beam* b : f->get_Beams().get_list()) {
        out.push_back(b);
        if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(b))
            for (CKT_Beam_RC* m : u->get_members().get_list()) out.push_back(m);
    }
}

// Every line member of the story, invisible ones included, in list order;
// unions of beams or columns each followed by their members.
void story_members(CKT_Floor* f, std::vector<CKT_Member_Line*>& out) {
    out.clear();
    for (CKT_Column* c : f->get_Columns().get_list()) {
        out.push_back(c);
        if (auto* u = dynamic_cast<CKT_Column_RC_Union*>(c))
            for (CKT_Column_RC* m : u->get_columns().get_list()) out.push_back(m);
    }
    std::vector<CKT_Beam*> beams;
    story_beams(f, beams);
    out.insert(out.end(), beams.begin(), beams.end());
    for (CKT_Brace* b : f->get_Braces().get_list()) out.push_back(b);
}

// The same lists for the writer, which asks for every member of the
// building: told by an exact type check, as the union classes have no
// subclasses (a failed language cast across the libraries compares class
// names).
void written_beams(CKT_Floor* f, std::vector<CKT_Beam*>& out) {
    for (CKT_Beam* b : f->get_Beams().get_list()) {
        out.push_back(b);
        if (typeid(*b) == typeid(CKT_Beam_RC_Union))
            for (CKT_Beam_RC* m : static_cast<CKT_Beam_RC_Union*>(b)->get_members().get_list()) out.push_back(m);
    }
}

void written_members(CKT_Floor* f, std::vector<CKT_Member_Line*>& out) {
    out.clear();
    for (CKT_Column* c : f->get_Columns().get_list()) {
        out.push_back(c);
        if (typeid(*c) == typeid(CKT_Column_RC_Union))
            for (CKT_Column_RC* m : static_cast<CKT_Column_RC_Union*>(c)->get_columns().get_list()) out.push_back(m);
    }
    std::vector<CKT_Beam*> beams;
    written_beams(f, beams);
    out.insert(out.end(), beams.begin(), beams.end());
    for (CKT_Brace* b : f->get_Braces().get_list()) out.push_back(b);
}

// An RC beam (a union among them) as such; other classes by the cast.
CKT_Beam_RC* written_rc_beam(CKT_Beam* b) {
    const std::type_info& type = typeid(*b);
    if (type == typeid(CKT_Beam_RC) || type == typeid(CKT_Beam_RC_Union)) return static_cast<CKT_Beam_RC*>(b);
    return dynamic_cast<CKT_Beam_RC*>(b);
}

// The story's line member of that kind and name; a member of a continuous
// beam or stacked column is found inside its union.
CKT_Member_Line* story_member(CKT_Floor* story, ENUM_MEMBER kind, const CString& name) {
    if (!story) return nullptr;
    if (CKT_Member_Line* m = story->get_member(kind, name)) return m;
    std::vector<CKT_Member_Line*> members;
    story_members(story, members);
    for (CKT_Member_Line* m : members)
        if (m->get_type() == kind && m->get_name() == name) return m;
    return nullptr;
}

CKT_Member_Line* talm_member(CKT_Model& building, const CString& floor, ENUM_MEMBER kind, const CString& name) {
    return story_member(building.get_floor(floor), kind, name);
}

// The members that rows name, looked up while the rows are read (the
// lookups only read the model): consecutive rows of one story look their
// story up once. A kind no story lists is left to the row-by-row reading,
// where its lookup tells the engineer so in file order.
class RowMembers {
public:
    explicit RowMembers(CKT_Model& building) : m_building(building) {}

    // Whether the member could be looked up here; found is the lookup's
    // answer (null when the story or the member is not in the model).
    bool find(std::string_view floor, long kind, std::string_view name, CKT_Member_Line*& found) {
        if (kind != MEMBER_COLUMN && kind != MEMBER_BEAM && kind != MEMBER_BRACE) return false;
        if (!m_looked || floor != m_floor) {
            m_floor = floor;
            m_story = m_building.get_floor(CString(floor));
            m_looked = true;
        }
        // Most names are in their story's index; the rest are looked up as
        // a talm_member look-up does (the members of unions among them).
        found = indexed(kind, name);
        if (!found) found = story_member(m_story, static_cast<ENUM_MEMBER>(kind), CString(name));
        return true;
    }

private:
    // The story's own member of that name, as its lists index it (a row's
    // name holds no NUL, so it is the name the story is asked for).
    CKT_Member_Line* indexed(long kind, std::string_view name) const {
        if (!m_story) return nullptr;
        if (kind == MEMBER_BEAM) return m_story->get_Beams().mo_Name_Index.find(name);
        if (kind == MEMBER_COLUMN) return m_story->get_Columns().mo_Name_Index.find(name);
        return m_story->get_Braces().mo_Name_Index.find(name);
    }

    CKT_Model& m_building;
    std::string_view m_floor;
    CKT_Floor* m_story = nullptr;
    bool m_looked = false;
};

// The continuous beam or stacked column that a record names ("B1-B2"), made
// again on the story from its single members when the model holds them and
// they can be joined; null otherwise.
CKT_Member_Line* talm_union(CKT_Model& building, const CString& floor, ENUM_MEMBER kind, const CString& name) {
    CKT_Floor* story = building.get_floor(floor);
    if (!story || !CKT_Group::is_union_name(name)) return nullptr;
    CString joined = name, report;
    if (kind == MEMBER_BEAM && story->can_create_1_union_beam(joined, 0, report))
        return story->create_1_union_beam(joined);
    if (kind == MEMBER_COLUMN && story->can_create_1_union_column(joined, report))
        return story->create_1_union_column(joined);
    return nullptr;
}

// Each beam's name set in plan along the beam, from the beam's own outline.
void update_beam_name_planes(const std::vector<CKT_Floor*>& floors) {
    for (CKT_Floor* f : floors)
        for (CKT_Beam* beam : f->get_Beams().get_list()) beam->update_DisplayName_plane();
}

// Writes the count line with "xxxxx" in place of the count and answers where
// the count goes.
ULONGLONG write_count_placeholder(CVORN_Ctl_CStdioFile& file) {
    CStdioFile* f = file.get_file();
    const ULONGLONG at = f->GetPosition();
    CString line;
    line.Format("xxxxx  %s number of members\n", file.inq_comment().GetString());
    f->WriteString(line);
    return at;
}

void write_count(CVORN_Ctl_CStdioFile& file, ULONGLONG at, long count) {
    CStdioFile* f = file.get_file();
    const ULONGLONG end = f->GetPosition();
    CString text;
    text.Format("%5ld", count);
    if (text.GetLength() != 5) throw CString("NG: more members than the count field holds");
    f->Seek(static_cast<LONGLONG>(at), CFile::begin);
    f->WriteString(text);
    f->Seek(static_cast<LONGLONG>(end), CFile::begin);
}

// Refuses, naming the record, a text that code page 950 cannot hold.
void check_cp950(const CString& text, const char* what, const CString& owner) {
    if (vorn::is_ascii(text.view())) return;  // ASCII is the same in code page 950
    try {
        (void)vorn::utf8_to_cp950(text.view());
    } catch (const vorn::CodecError& e) {
        CString message;
        message.Format("NG: %s %s: %s 無法以 Big5 (code page 950) 存檔: %s", what, owner.GetString(), text.GetString(),
                       e.what());
        throw message;
    }
}

// The names of the file's sections that no reader of the model takes, each
// once, in file order. The reading position is kept.
std::vector<CString> unknown_sections(CVORN_Ctl_CStdioFile& file) {
    std::vector<CString> known = {CKT_Database_Channel::CONTROL_SECTION, kStoryData, kGeneral, kGirder, kSlab, kBeam,
                                  kColumn, kTransform, kTransformComplete, kMemberSection, kRebar, kFloorGroupBeam, "BEAM GROUP", kFloorGroupColumn,
                                  "COLUMN GROUP", kUShear, kFrame, kDrawingBeams, kDrawingColumns};
    for (long type : {0L, 1L, 2L, 3L}) known.push_back(CVORN_Attribute_by_GroupBeam::inq_section(type, ""));
    // The sections the file control indexed: the file is not read again.
    const std::vector<CString> names = file.inq_section_names();
    // The drawing blocks' pages, tables and lines are sections of their own,
    // read with their block.
    auto holds = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    if (holds(kDrawingBeams)) known.insert(known.end(), {"BEAM-PAGE", "BEAMS"});
    if (holds(kDrawingColumns)) known.insert(known.end(), {"COLUMN-PAGE", "COLUMN-TABLE", "COLUMN-LINE"});
    std::vector<CString> out;
    for (const CString& name : names) {
        if (std::find(known.begin(), known.end(), name) != known.end()) continue;
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

}  // namespace

// ---- entry points ---------------------------------------------------------------------------

void set_analysis_model_reader(CKT_Building::AnalysisModelReader reader) { g_analysis_model_reader = reader; }
CKT_Building::AnalysisModelReader get_analysis_model_reader() { return g_analysis_model_reader; }

const CString& inq_talm_report(const CKT_Model& building) { return CKT_Model_Private::talm_report(building); }
void vorn::set_text_model_force_file_reader(TextModelForceFileReader reader) { g_force_file_reader = reader; }
vorn::TextModelForceFileReader vorn::get_text_model_force_file_reader() { return g_force_file_reader; }
void vorn::set_text_model_database_reader(TextModelDatabaseReader reader) { g_database_reader = reader; }
vorn::TextModelDatabaseReader vorn::get_text_model_database_reader() { return g_database_reader; }
void vorn::set_text_model_etabs6_reader(TextModelEtabs6Reader reader) { g_etabs6_reader = reader; }
vorn::TextModelEtabs6Reader vorn::get_text_model_etabs6_reader() { return g_etabs6_reader; }

CString inq_section_Beam_Group(const char* prefix, int with_note, const char* comment) {
    CString s;
    s.Format("%sBEAM GROUP", prefix);
    if (with_note) s.AppendFormat(" %s 梁群組(含大梁,小梁)", comment);
    return s;
}

CString inq_section_Column_Group(const char* prefix, int with_note, const char* comment) {
    CString s;
    s.Format("%sCOLUMN GROUP", prefix);
    if (with_note) s.AppendFormat(" %s...柱群組,每樓都要,其群組數>=0", comment);
    return s;
}

// Stays a member: a record virtual that reading and saving call through the base.
void CKT_Building::write_talm(CStdioFile& out, int) {
    if (mo_Floors.is_empty()) {
        CVORN_Diagnostics::sink().report("無樓層，存檔失敗", CVORN_Diagnostics::kError);
        return;
    }
    const long program = mp_Channel->get_program_id();
    const TalmMode mode = write_mode(*this, program);
    if (mode == TalmMode::refused) {
        CVORN_Diagnostics::sink().report("NGS", CVORN_Diagnostics::kError);
        return;
    }
    // Every text the file will hold must have a code page 950 form: checked
    // before anything is written.
    for (CKT_Floor* f : mo_Floors.get_list()) {
        check_cp950(f->get_name(), "樓層", f->get_name());
        check_cp950(f->get_mpParameter_RC_Girder()->get_prevfix(), "大梁前碼", f->get_name());
        check_cp950(f->get_mpParameter_RC_Beam()->get_prevfix(), "小梁前碼", f->get_name());
        check_cp950(f->get_mpParameter_RC_Column()->get_prevfix(), "柱前碼", f->get_name());
        std::vector<CKT_Member_Line*> members;
        written_members(f, members);
        for (CKT_Member_Line* m : members) {
            check_cp950(m->get_name(), "桿件", f->get_name());
            if (CKT_Frame_Section* section = m->get_pFrame_Section()) check_cp950(section->get_name(), "斷面", m->get_name());
        }
        if (auto* g = f->get_Group_Beams())
            for (CKT_Group_Beam* x : g->get_list()) check_cp950(x->get_name(), "梁群組", f->get_name());
        if (auto* g = f->get_Group_Columns())
            for (CKT_Group_Column* x : g->get_list()) check_cp950(x->get_name(), "柱群組", f->get_name());
    }
    for (CKT_Frame* fr : mo_Frames.get_list()) check_cp950(fr->get_name(), "構架", fr->get_name());
    for (const CString* t : {&mp_Channel->get_AnalyzingProgram_Name(), &mp_Channel->get_AnalyzingProgram_Version(),
                             &mp_Channel->get_filename_model(), &mp_Channel->get_filename_force(),
                             &mp_Channel->get_filename_rebar()})
        check_cp950(*t, "POSTPROCESSOR FILES", *t);

    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &out);
    std::vector<CKT_Floor*> floors;
    get_FloorVector_No_Dummy_Base(floors);
    mp_Channel->write_control_data(file, static_cast<long>(floors.size()));
    if (mode == TalmMode::drawing_only) {
        write_talm_floor_general(*this, file);
        CKT_Drawing_Part::get().write_talm_beam_drawings(*this, file);
        return;
    }
    write_talm_floor(*this, file);
    write_talm_member_transform(*this, file);
    write_talm_member_section(*this, file);
    write_talm_member_rebar(*this, file);
    write_talm_group_beam(*this, file);
    write_talm_group_column(*this, file);
    write_talm_ushear(*this, file);
    write_talm_frame(*this, file);
    mp_Attribute_by_GroupBeam->write_talm(file);
}

void write_talm_file(CKT_Model& building, const CString& path) {
    if (building.get_Floors().is_empty()) throw CString("無樓層，存檔失敗");
    if (write_mode(building, building.get_database_channel()->get_program_id()) == TalmMode::refused) {
        CString text;
        text.Format("NGS: 分析程式代碼 %ld 不能存成文字模型檔", building.get_database_channel()->get_program_id());
        throw text;
    }
    // The new content goes to a temporary file beside the target that takes
    // its place only when complete and on disk; any failure keeps the old file.
    vorn::AtomicFile target;
    std::string error;
    if (!target.open(path.str(), &error)) {
        CString text;
        text.Format("NG: 開檔失敗 %s\n%s", path.GetString(), error.c_str());
        throw text;
    }
    // The content goes to the file a chunk at a time while the rest is still
    // being formatted.
    CKT_TextFileBuffer file(path);
    file.stream_to(&target, kStreamChunk);
    building.write_talm(file, 0);
    file.finish();
    if (!target.commit(&error)) {
        CString text;
        text.Format("NG: 存檔失敗 %s", path.GetString());
        throw text;
    }
}

// Stays a member: a record virtual that reading and saving call through the base.
namespace {

// A story's height and elevation as the file gives them.
void check_story_numbers(CVORN_Ctl_CStdioFile& file, const std::vector<CString>& f) {
    for (const auto& [field, at] : {std::pair{vorn::Field::story_height, size_t(1)}, std::pair{vorn::Field::elevation, size_t(2)}}) {
        // A field that is no number ("nan") is named as one out of bounds
        // is: by its story and field.
        double v = 0.0;
        if (!text_to_double(f[at].view(), v) || !vorn::within(field, v))
            file.throw_error("NG: %s %s: %s", kStoryData, f[0].GetString(), vorn::out_of_bounds(field, f[at].view()).c_str());
    }
}

// The stories of the full form come from the analysis model; the heights
// and elevations the file lists beside them are checked all the same, so
// that a file that does not read as written is not opened as good.
void check_story_data(CVORN_Ctl_CStdioFile& file, long n) {
    if (!file.inq_section(kStoryData)) return;
    file.locate_section_next(kStoryData);
    for (long i = 0; i < n; ++i) {
        std::vector<CString> f;
        if (file.read_n_fields(f) != 3) return;
        check_story_numbers(file, f);
    }
}

}  // namespace

int CKT_Building::read_talm(CVORN_Ctl_CStdioFile& file) {
    CString& report = mo_Talm_Report;
    report.Empty();
    // The steps below are timed from here, not from the analysis model's
    // read before.
    KTUI_time_difference(0);
    long skipped_records = 0, sections_not_read = 0;
    // A text file holds no NUL byte in its data (after "//" it is a
    // comment's): every section, the drawings' too, is refused whole.
    if (CStdioFile* whole = file.get_file()) {
        const std::string_view text = whole->GetText();
        for (size_t nul = text.find('\0'); nul != std::string_view::npos; nul = text.find('\0', nul + 1)) {
            const size_t start = text.rfind('\n', nul) == std::string_view::npos ? 0 : text.rfind('\n', nul) + 1;
            if (text.substr(start, nul - start).find("//") != std::string_view::npos) continue;
            CString refused;
            refused.Format("NG: 資料行含 NUL 位元組 (0x00), line %ld",
                           1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n')));
            throw refused;
        }
    }
    const long program = mp_Channel->get_program_id();
    const TalmMode mode = read_mode(file, program);
    if (mode == TalmMode::refused) {
        CString text;
        text.Format("NGS: 分析程式代碼 %ld 之文字模型檔不能讀", program);
        throw text;
    }
    if (mode == TalmMode::drawing_only) {
        read_talm_floor_general(*this, file);
        floorgroup_update(*this, RUNTIME_CLASS(CKT_Beam));
        floorgroup_update(*this, RUNTIME_CLASS(CKT_Column));
        if (!read_talm_beam_drawings(*this, file, report, kIndent)) throw report;
    } else {
        check_story_data(file, get_floor_num_No_Dummy_Base());
        if (!read_talm_floorparam_all(*this, file, report, kIndent)) throw report;
        try {
            read_talm_frame(*this, file, kIndent);
        } catch (const CString& e) {
            report += kIndent + CString("key= FRAME\n") + kIndent + e;
            throw report;
        }
        // Each step named as it starts and timed as it ends.
        auto step = [](const char* name) { CKTUI_Manager::get()->KTUI_output_strings(name, "..."); };
        auto took = [] { KTUI_time_difference(1, " ", "\r\n"); };
        if (CKT_Frame::get_parameters().ml_Check_Member_Line) {
            check_frame_system(*this, report);
            KTUI_time_difference(0);  // the check timed its own line
        }
        update_beam_name_planes(mo_Floors.get_list());
        using section_reader = int (*)(CKT_Model&, CVORN_Ctl_CStdioFile&, CString&, const char*);
        // The member sections read on past a record that does not read, and
        // past their own absence: what they lack is listed in the report.
        struct Section {
            const char* name;
            section_reader read;
            bool reads_on;
        };
        const Section sections[] = {
            {"read_talm_member_transform", &read_talm_member_transform, true},
            {"read_talm_member_section", &read_talm_member_section, true},
            {"read_talm_group_beam", &read_talm_group_beam, false},
            {"read_talm_member_rebar", &read_talm_member_rebar, true},
            {"read_talm_group_column", &read_talm_group_column, false},
            {"read_talm_ushear", &read_talm_ushear, false},
        };
        // The records skipped are counted on the read's context (list_skipped,
        // list_missing) for the last line.
        file.read_context().ml_SkippedRecords = 0;
        for (const Section& section : sections) {
            step(section.name);
            if (!section.read(*this, file, report, kIndent)) {
                if (!section.reads_on) throw report;
                ++sections_not_read;
            }
            took();
        }
        skipped_records = file.read_context().ml_SkippedRecords;
        step("Attribute_by_GroupBeam");
        for (int32_t type : mp_Attribute_by_GroupBeam->get_order()) mp_Attribute_by_GroupBeam->read_talm(type, file);
        validate_GroupBeam_Attributes(*this, &report);
        took();
    }
    // Sections this program does not know are not read: each listed, never
    // passed over silently.
    for (const CString& name : unknown_sections(file))
        report += kIndent + CString("$VORN_TALM ") + name + " :  unknown section, not read !";
    // Read on past what did not read: said last, so that it is not missed.
    if (skipped_records > 0 || sections_not_read > 0)
        report.AppendFormat("%s" kIncompleteRead ": %ld records skipped, %ld sections not read, each "
                            "listed above",
                            kIndent, skipped_records, sections_not_read);

    CKT_Drawing_Part::get().read_talm_relate_drawings(*this);
    // The tree as the engineer finds a model opened: the collections closed,
    // their names counting what was read.
    CKTUI_Manager::get()->KTUI_output_strings("collapse tree...");
    for (CRecord* node : {static_cast<CRecord*>(&mo_Floors), static_cast<CRecord*>(&mo_Frames),
                          static_cast<CRecord*>(&mo_Joints), static_cast<CRecord*>(mp_DrawCtl_Beam.get()),
                          static_cast<CRecord*>(mp_DrawCtl_Column.get()), static_cast<CRecord*>(&mo_Else),
                          static_cast<CRecord*>(mp_WorkingPlaneCtl.get())})
        if (node) node->set_node_expand(0, 0);
    KTUI_time_difference(1, " ", "\r\n");
    // Only nodes the tree shows are named (a name counts the records).
    auto rename = [](CRecord& node) {
        if (node.TreeNode_inq_item()) node.node_draw_name(nullptr);
    };
    rename(mo_Floors);
    for (CKT_Floor* f : mo_Floors.get_list()) {
        rename(f->get_Beams());
        rename(f->get_Columns());
        rename(f->get_Walls());
    }
    {
        // The members look for the joints near their ends through a grid of
        // the joints (which stand still while the members update) instead of
        // walking every joint of the building per member.
        CKT_Joint_Locator locator(mo_Joints, kJointLocatorCell);
        locator.install();
        update();
    }
    CKT_Drawing_Part::get().read_talm_update_drawings(*this);
    return 1;
}

void validate_GroupBeam_Attributes(CKT_Model& building, CString* report) {
    CVORN_Ctl_CStdioFile rules;
    init_FileCtl(rules, nullptr);
    for (int32_t type : building.get_Attribute_by_GroupBeam().get_order()) {
        try {
            building.get_Attribute_by_GroupBeam().validate(type, rules);
        } catch (const CString& e) {
            // The kind keeps what was valid; the reason is listed.
            const CString line = CVORN_Attribute_by_GroupBeam::inq_section(type, "") + ": " + e;
            if (report)
                *report += kIndent + line;
            else
                CVORN_Error::report("CKT_Building::validate_GroupBeam_Attributes", __LINE__, line);
        }
    }
    if (report) *report += kIndent + CString("Attribute_by_GroupBeam") + kCompleted;
}

// ---- stories and materials ---------------------------------------------------------------------

int write_talm_floor(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    const int n = name_width(floors);
    CString line;

    file.write_section(0, kStoryData);
    heading(file, "樓名", n, "   HEIGHT ELEVATION");
    for (CKT_Floor* f : floors) {
        line.Format(" %8.1lf  %8.1f\n", f->get_Height(), f->get_mdElevation());
        write_line(file, name_cell(f->get_name(), n) + line);
    }
    write_line(file, "\n");

    file.write_section(0, kGeneral);
    heading(file, "樓名", n, "     CONC     主筋     箍筋     腰筋   梁箍筋   梁主筋   柱箍筋");
    heading(file, "    ", n, kGeneralHead2);
    for (CKT_Floor* f : floors)
        write_line(file, name_cell(f->get_name(), n) + general_line(f->get_Material_Properties(), false));
    write_line(file, "\n");

    file.write_section(0, kGirder);
    heading(file, "樓名", n, kGirderHead1);
    heading(file, "    ", n, kGirderHead2);
    for (CKT_Floor* f : floors)
        write_line(file, name_cell(f->get_name(), n) + girder_line(*f->get_mpParameter_RC_Girder()));
    write_factor_lines(file, floors, true);
    line.Format("Beam_Limit_Longitude_Rebar=%ld\n", static_cast<long>(building.Beam_Limit_Longitude_Rebar_get()));
    write_line(file, line);
    write_rule_lines(file, floors, true);

    file.write_section(0, kSlab);
    heading(file, "樓名", n, "  本層   下版厚");
    heading(file, "    ", n, "  版厚   版厚");
    for (CKT_Floor* f : floors) {
        line.Format("%-8.2f %-8.2f\n", f->get_mpParameter_RC_Slab()->get_Thickness(),
                    f->get_mpParameter_RC_Slab()->get_Thickness_Lower());
        write_line(file, name_cell(f->get_name(), n) + line);
    }
    write_line(file, "\n");

    file.write_section(0, kBeam);
    heading(file, "    ", n, "前碼: BEAM之前碼,須與GIRDER同");
    heading(file, "樓名", n, kGirderHead1);
    heading(file, "    ", n, kGirderHead2);
    for (CKT_Floor* f : floors)
        write_line(file, name_cell(f->get_name(), n) + girder_line(*f->get_mpParameter_RC_Beam()));
    write_factor_lines(file, floors, false);
    write_rule_lines(file, floors, false);
    write_line(file, "\n");

    file.write_section(0, kColumn);
    heading(file, "    ", n, "前碼: 畫柱配筋圖時,用來標示柱表之樓群");
    heading(file, "    ", n, "BC-J箍距: BC Joint區箍距上限");
    heading(file, "    ", n, "圍束箍距: 圍束區箍距上限");
    heading(file, "    ", n, "中段箍距: 中央區箍距上限");
    heading(file, "樓名     ", n, "PREV   Rebar1 Rebar2  Rebar3  Stir     BC-Joint  Stir       Conf    Stir        Middle");
    heading(file, "    ", n,
            "前碼    主筋1   主筋2   主筋3   BC-J箍筋  BC-J箍距  圍束箍筋    圍束箍距 中段箍筋     中段箍距");
    for (CKT_Floor* f : floors)
        write_line(file, name_cell(f->get_name(), n) + column_line(*f->get_mpParameter_RC_Column()));
    return 1;
}

void write_talm_floor_general(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    const int n = name_width(floors);
    file.write_section(0, kGeneral);
    heading(file, "樓名", n, "     CONC     主筋     箍筋     腰筋   梁箍筋   梁箍筋   柱箍筋");
    heading(file, "    ", n, kGeneralHead2);
    for (CKT_Floor* f : floors)
        write_line(file, name_cell(f->get_name(), n) + general_line(f->get_Material_Properties(), true));
}

void write_talm_floor_parm(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    for (const char* section : {kGeneral, kGirder, kSlab, kBeam, kColumn}) write_talm_floor_parm(building, file, section);
}

void write_talm_floor_parm(CKT_Model& building, CVORN_Ctl_CStdioFile& file, const char* section) {
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    const int n = name_width(floors);
    const char* head1 = "PREV    RebarT  RebarB  Rebar3  Stir    Tor    兩側箍距 兩側箍距";
    const char* head2 = "前碼    上主筋  下主筋  主筋3   箍筋    腰筋   上限LR   上限M";
    const CString name = section;
    if (name == kGeneral) {
        file.write_section(0, kGeneral);
        heading(file, "樓名", n, "     CONC     主筋     箍筋     腰筋   梁箍筋   梁主筋   柱箍筋");
        heading(file, "    ", n, kGeneralHead2);
        for (CKT_Floor* f : floors)
            write_line(file, name_cell(f->get_name(), n) + general_line(f->get_Material_Properties(), false));
    } else if (name == kGirder || name == kBeam) {
        const bool girder = name == kGirder;
        file.write_section(0, section);
        if (!girder) heading(file, "    ", n, "前碼: BEAM之前碼,須與GIRDER同");
        heading(file, "樓名", n, head1);
        heading(file, "    ", n, head2);
        for (CKT_Floor* f : floors)
            write_line(file, name_cell(f->get_name(), n) + girder_line(girder ? *f->get_mpParameter_RC_Girder()
                                                                             : *f->get_mpParameter_RC_Beam()));
    } else if (name == kSlab) {
        file.write_section(0, kSlab);
        heading(file, "樓名", n, "  本層   下版厚");
        heading(file, "    ", n, "  版厚   版厚");
        for (CKT_Floor* f : floors) {
            CString line;
            line.Format("%-8.2f %-8.2f\n", f->get_mpParameter_RC_Slab()->get_Thickness(),
                        f->get_mpParameter_RC_Slab()->get_Thickness_Lower());
            write_line(file, name_cell(f->get_name(), n) + line);
        }
    } else if (name == kColumn) {
        file.write_section(0, kColumn);
        heading(file, "    ", n, "前碼: 畫柱配筋圖時,用來標示柱表之樓群");
        heading(file, "    ", n, "BC-J箍距: BC Joint區箍距上限");
        heading(file, "    ", n, "圍束箍距: 圍束區箍距上限");
        heading(file, "    ", n, "中段箍距: 中央區箍距上限");
        heading(file, "樓名    ", n,
                "PREV   Rebar1 Rebar2  Rebar3  Stir     BC-Joint  Stir       Conf    Stir        Middle");
        heading(file, "    ", n,
                "前碼    主筋1   主筋2   主筋3   BC-J箍筋  BC-J距   圍束箍筋 圍束距    中段箍筋  中段距");
        for (CKT_Floor* f : floors)
            write_line(file, name_cell(f->get_name(), n) + column_line(*f->get_mpParameter_RC_Column()));
    }
}

void read_talm_floor(CVORN_Ctl_CStdioFile& file, const CString& version, long n,
                                   std::vector<CString>& names, std::vector<double>& heights,
                                   std::vector<double>& elevations) {
    if (version.Compare("1.3.0.0") < 0) throw CString("NG: version < 1.3.0.0");
    file.locate_section_next(kStoryData);
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    names.assign(count, CString());
    heights.assign(count, 0.0);
    elevations.assign(count, 0.0);
    for (size_t i = 0; i < count; ++i) {
        std::vector<CString> f;
        if (file.read_n_fields(f) != 3) {
            CString text;
            text.Format("欄位不足%d,  key=%s", 3, kStoryData);
            throw text;
        }
        names[i] = f[0];
        check_story_numbers(file, f);
        heights[i] = talm_double(file, f[1]);
        elevations[i] = talm_double(file, f[2]);
    }
}

void read_talm_floor_general(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    CString version;
    long count = 0;
    building.get_database_channel()->read_control_data(file, version, count);
    file.locate_section_next(kGeneral);
    for (long i = 0; i < count; ++i) {
        std::vector<CString> f;
        if (file.read_n_fields(f) != 8) {
            CString text;
            text.Format("欄位不足%d,  key=%s", 8, kGeneral);
            throw text;
        }
        auto* story = new CKT_Floor();
        story->set_name(f[0]);
        try {
            take_general_row(file, f, story->get_Material_Properties());
        } catch (...) {
            delete story;
            throw;
        }
        if (!building.add_record(story)) delete story;
    }
}

void read_talm_floor_parm(CKT_Model& building, CVORN_Ctl_CStdioFile& file, const char* section) {
    struct Shape {
        const char* name;
        int count;
        const char* message;
    };
    static const Shape shapes[] = {{kGeneral, 8, "欄位不足%d,  table=%s"},
                                   {kSlab, 3, "欄位不是%d,  table=%s"},
                                   {kGirder, 9, "欄位不是%d,  table=%s"},
                                   {kBeam, 9, "欄位不足%d,  table=%s"},
                                   {kColumn, 11, "欄位不足%d,  table=%s"}};
    const Shape* shape = nullptr;
    for (const Shape& s : shapes)
        if (CString(section) == s.name) shape = &s;
    if (!shape) return;
    file.locate_section_next(section);
    const long n = building.get_floor_num_No_Dummy_Base();
    const CVORN_Version current(VORN_PROJECT_VERSION);
    for (long i = 0; i < n; ++i) {
        std::vector<CString> f;
        if (file.read_n_fields(f) != shape->count) {
            CString text;
            text.Format(shape->message, shape->count, section);
            throw text;
        }
        CKT_Floor* story = building.get_floor(f[0]);
        if (!story) {
            CString text;
            text.Format("no such floor=%s", f[0].GetString());
            throw text;
        }
        if (shape->name == kGeneral) take_general_row(file, f, story->get_Material_Properties());
        if (shape->name == kSlab) {
            story->get_mpParameter_RC_Slab()->set_Thickness(talm_double(file, f[1]));
            story->get_mpParameter_RC_Slab()->set_Thickness_Lower(talm_double(file, f[2]));
        }
        if (shape->name == kGirder || shape->name == kBeam) {
            CKT_Parameter_RC_Beam& p =
                shape->name == kGirder ? *story->get_mpParameter_RC_Girder() : *story->get_mpParameter_RC_Beam();
            // The layout of current files, without the rules of old versions.
            take_girder_row(file, f, current, p);
        }
        if (shape->name == kColumn) take_column_row(file, f, false, *story->get_mpParameter_RC_Column());
    }
}

int read_talm_floorparam_all(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent) {
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    std::vector<CString> names;
    for (CKT_Floor* f : floors) names.push_back(f->get_name());
    // The stories' parameters read into copies (made straight from the
    // stories'), which replace them only once the whole section has been read.
    std::vector<CVORN_Material_Properties> materials;
    std::vector<CKT_Parameter_RC_Slab> slabs;
    std::vector<CKT_Parameter_RC_Beam> beams, girders;
    std::vector<CKT_Parameter_RC_Column> columns;
    materials.reserve(floors.size());
    slabs.reserve(floors.size());
    beams.reserve(floors.size());
    girders.reserve(floors.size());
    columns.reserve(floors.size());
    for (CKT_Floor* f : floors) {
        materials.push_back(f->get_Material_Properties());
        slabs.push_back(*f->get_mpParameter_RC_Slab());
        beams.push_back(*f->get_mpParameter_RC_Beam());
        girders.push_back(*f->get_mpParameter_RC_Girder());
        columns.push_back(*f->get_mpParameter_RC_Column());
    }
    try {
        read_talm_floorparam_all_(file, &building, building.get_database_channel()->get_FileVersioni(), names, materials, slabs, beams, girders,
                                  columns);
    } catch (const CString& e) {
        report += indent + CString("key= CKT_Building::read_talm_floorparam_all\n") + indent + e;
        return 0;
    }
    for (size_t i = 0; i < floors.size(); ++i) {
        floors[i]->get_Material_Properties() = materials[i];
        *floors[i]->get_mpParameter_RC_Slab() = slabs[i];
        *floors[i]->get_mpParameter_RC_Beam() = beams[i];
        *floors[i]->get_mpParameter_RC_Girder() = girders[i];
        *floors[i]->get_mpParameter_RC_Column() = columns[i];
    }
    report += indent + CString("CKT_Building::read_talm_floorparam_all") + kCompleted + "\n";
    return 1;
}

void read_talm_floorparam_all_(CVORN_Ctl_CStdioFile& file, CKT_Model* building,
                                             const CVORN_Version& version, const std::vector<CString>& names,
                                             std::vector<CVORN_Material_Properties>& materials,
                                             std::vector<CKT_Parameter_RC_Slab>& slabs,
                                             std::vector<CKT_Parameter_RC_Beam>& beams,
                                             std::vector<CKT_Parameter_RC_Beam>& girders,
                                             std::vector<CKT_Parameter_RC_Column>& columns) {
    const size_t n = names.size();
    materials.resize(n);
    slabs.resize(n);
    beams.resize(n);
    girders.resize(n);
    columns.resize(n);
    std::vector<Param_Row> rows;

    file.locate_section_next(kGeneral);
    read_rows(file, kGeneral, n, 8, "欄位不足%d,  table=%s", rows);
    for (size_t i = 0; i < n; ++i) {
        const Shown_Line shown(file, rows[i].number);
        take_general_row(file, rows[i].fields, materials[i]);
    }

    if (version.compare(2011, 8, 2, 0) >= 0) {
        file.locate_section_next(kSlab);
        read_rows(file, kSlab, n, 3, "欄位不是%d,  table=%s", rows);
        for (size_t i = 0; i < n; ++i) {
            const Shown_Line shown(file, rows[i].number);
            slabs[i].set_Thickness(talm_double(file, rows[i].fields[1]));
            slabs[i].set_Thickness_Lower(talm_double(file, rows[i].fields[2]));
        }
    }

    const bool v1200 = version.compare(1, 2, 0, 0) == 0;
    int rule_errors = 0;
    file.locate_section_next(kGirder);
    read_rows(file, kGirder, n, v1200 ? 5 : 9, "欄位不是%d,  table=%s", rows);
    for (size_t i = 0; i < n; ++i) {
        const Shown_Line shown(file, rows[i].number);
        take_girder_row(file, rows[i].fields, version, girders[i]);
    }
    read_factors_and_rules(file, building, version, names, girders, true, rule_errors);

    file.locate_section_next(kBeam);
    read_rows(file, kBeam, n, v1200 ? 5 : 9, "欄位不足%d,  table=%s", rows);
    for (size_t i = 0; i < n; ++i) {
        const Shown_Line shown(file, rows[i].number);
        take_girder_row(file, rows[i].fields, version, beams[i]);
    }
    read_factors_and_rules(file, building, version, names, beams, false, rule_errors);

    if (rule_errors) CVORN_Error::report("CKT_Building::read_talm_floorparam_all_", 764, "");

    file.locate_section_next(kColumn);
    read_rows(file, kColumn, n, v1200 ? 9 : 11, "欄位不足%d,  table=%s", rows);
    for (size_t i = 0; i < n; ++i) {
        const Shown_Line shown(file, rows[i].number);
        take_column_row(file, rows[i].fields, v1200, columns[i]);
    }
}

// ---- member transforms and member rebar -------------------------------------------------------

namespace {

// The pieces of a table row as Format's plain conversions write them, put
// straight into one string: a row per member in a big building's file.
// "%<width>s": right-justified to the width in display columns.
void append_right(std::string& out, std::string_view text, int width) {
    // An ASCII name (nearly all) is a column a byte.
    const int columns = vorn::is_ascii(text) ? static_cast<int>(text.size()) : vorn::display_width(text);
    const int pad = width - columns;
    if (pad > 0) out.append(static_cast<size_t>(pad), ' ');
    out.append(text);
}

// A number's digits (ASCII: a column each) right-justified to the width.
void append_digits(std::string& out, std::string_view digits, int width) {
    if (width > 0 && static_cast<size_t>(width) > digits.size())
        out.append(static_cast<size_t>(width) - digits.size(), ' ');
    out.append(digits);
}

// "%<width>d".
void append_int(std::string& out, long v, int width) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    append_digits(out, std::string_view(b, static_cast<size_t>(r.ptr - b)), width);
}

}  // namespace

namespace {

// The head of a member's row: " <story> <type> <name>" in their columns,
// the name quoted as talm_quoted does it.
void append_member_head(std::string& rows, const CString& floor, CKT_Member_Line& member) {
    rows += ' ';
    append_right(rows, floor.view(), 8);
    rows += ' ';
    append_int(rows, static_cast<int>(member.get_type()), 3);
    rows += ' ';
    const std::string_view name = member.get_name().view();
    if (!name.empty() && name.find_first_of(" ,\t") == std::string_view::npos)
        append_right(rows, name, 8);
    else
        append_right(rows, talm_quoted(member.get_name()).view(), 8);
}

// The rows of every story, formatted by `format(story, rows)` (which
// answers how many members they hold) on the writing threads and written in
// story order, a blank line, and the number of members in the count placed
// at `at`.
void write_stories(CVORN_Ctl_CStdioFile& file, ULONGLONG at, size_t stories,
                   const std::function<long(size_t, std::string&)>& format) {
    std::vector<long> counts(stories);
    long count = 0;
    format_blocks_in_order(
        stories, [&](size_t story, std::string& rows) { counts[story] = format(story, rows); },
        [&](size_t story, std::string& rows) {
            file.get_file()->Write(rows.data(), static_cast<UINT>(rows.size()));
            count += counts[story];
        });
    write_line(file, "\n");
    write_count(file, at, count);
}

}  // namespace

int write_talm_member_transform(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    file.write_section(0, kTransform);
    const ULONGLONG at = write_count_placeholder(file);
    file.write_comment(2, "0: column, 1=beam 2=Brace see ENUM_MEMBER");
    file.write_comment(28, "I-端變位----------       J-端變位-------------   轉角度       塑鉸");
    file.write_comment(0, "  FLOOR   TYPE    ID      DXi      DYi      DZi      DXj      DYj      DZj    Angle Draw  I  J");
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    write_stories(file, at, floors.size(), [&](size_t story, std::string& rows) {
        CKT_Floor* f = floors[story];
        std::vector<CKT_Member_Line*> members;
        written_members(f, members);
        rows.reserve(members.size() * 180);
        const CString floor = talm_quoted(f->get_name());
        for (CKT_Member_Line* m : members) {
            MKT_Vector3d oi, oj, pi, pj;
            double degrees = 0;
            m->get_translate_rotate(oi, oj, degrees);
            m->get_ends_IJ(pi, pj);
            append_member_head(rows, floor, *m);
            for (double v : {oi.x, oi.y, oi.z, oj.x, oj.y, oj.z, degrees}) {
                rows += ' ';
                vorn::append_fixed(rows, v, 2, 8);
            }
            rows += "  ";
            append_int(rows, static_cast<int>(m->get_Mark_Drawing()), 3);
            rows += ' ';
            append_int(rows, static_cast<int>(m->get_endi_UShear_Plastic_Hinge()), 2);
            rows += ' ';
            append_int(rows, static_cast<int>(m->get_endj_UShear_Plastic_Hinge()), 2);
            rows += "\n                      ";
            for (double v : {pi.x, pi.y, pi.z, pj.x, pj.y, pj.z}) {
                rows += ' ';
                vorn::append_fixed(rows, v, 2, 8);
            }
            rows += '\n';
        }
        return static_cast<long>(members.size());
    });
    file.write_section(0, kTransformComplete);
    file.write_comment(0, "1: the rows above list every member; a member of the analysis model not among them was deleted");
    write_line(file, "    1\n\n");
    return 1;
}

namespace {

// The members that carry a section row: the line members the transform rows
// list, less the continuous beams and stacked columns (their parts carry
// their own), each with a section.
void sectioned_members(CKT_Floor* f, std::vector<CKT_Member_Line*>& out) {
    std::vector<CKT_Member_Line*> members;
    written_members(f, members);
    out.clear();
    for (CKT_Member_Line* m : members)
        if (typeid(*m) != typeid(CKT_Column_RC_Union) && typeid(*m) != typeid(CKT_Beam_RC_Union) &&
            m->get_pFrame_Section())
            out.push_back(m);
}

}  // namespace

int write_talm_member_section(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    file.write_section(0, kMemberSection);
    const ULONGLONG at = write_count_placeholder(file);
    file.write_comment(2, "0: column, 1=beam 2=Brace see ENUM_MEMBER");
    file.write_comment(0, "  FLOOR   TYPE    ID  SECTION");
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    write_stories(file, at, floors.size(), [&](size_t story, std::string& rows) {
        CKT_Floor* f = floors[story];
        std::vector<CKT_Member_Line*> members;
        sectioned_members(f, members);
        const CString floor = talm_quoted(f->get_name());
        for (CKT_Member_Line* m : members) {
            append_member_head(rows, floor, *m);
            rows += "  ";
            rows += talm_quoted(m->get_pFrame_Section()->get_name()).view();
            rows += '\n';
        }
        return static_cast<long>(members.size());
    });
    return 1;
}

int write_talm_member_rebar(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    file.write_section(0, kRebar);
    const ULONGLONG at = write_count_placeholder(file);
    file.write_comment(2, "0: column, 1=beam 2=Brace see ENUM_MEMBER");
    file.write_comment(0, "  FLOOR   TYPE    ID");
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    // The rows of a beam without rebar of its own: those of an empty record.
    const CString no_rebar = CVORN_MemberRebar_BeamRC().inq_talm_text();
    write_stories(file, at, floors.size(), [&](size_t story, std::string& rows) {
        CKT_Floor* f = floors[story];
        std::vector<CKT_Beam*> beams;
        written_beams(f, beams);
        rows.reserve(beams.size() * 320);
        const CString floor = talm_quoted(f->get_name());
        long count = 0;
        for (CKT_Beam* b : beams) {
            CKT_Beam_RC* rc = written_rc_beam(b);
            if (!rc) continue;
            append_member_head(rows, floor, *rc);
            rows += '\n';
            const CVORN_MemberRebar_BeamRC* rebar = rc->get_MemberRebar();
            if (rebar)
                rebar->append_talm_text(rows);
            else
                rows += no_rebar.view();
            ++count;
        }
        return count;
    });
    return 1;
}

namespace {

// How many data lines count members of per lines each take.
size_t lines_of(long count, size_t per) {
    if (count <= 0) return 0;
    return static_cast<size_t>(count) > SIZE_MAX / per ? SIZE_MAX : static_cast<size_t>(count) * per;
}

// What a transform row gives its member.
struct TransformValues {
    double values[7] = {};  // end i and end j offsets, rotation
    // Whether the mark and the two hinge fields are "1" (told while the
    // row's text is at hand, so taking the row does not go back to it).
    bool flags[3] = {};
};

// A member transform row (and its coordinates row) read apart from the
// model; ok when every field the model takes reads, as the row-by-row
// reading would take it without an error.
struct TransformRow {
    std::string_view floor, name;
    long kind = 0;
    // Kept by the part's rows reader: alike rows share them.
    const TransformValues* values = nullptr;
    // The member as looked up while the rows were read.
    CKT_Member_Line* member = nullptr;
    bool ok = false;
    bool looked_up = false;
};

// Reads transform rows one after another: a row whose fields after the
// member's name are the same text as those of the last row that read takes
// that row's values (most members of a building have no end offsets and no
// rotation, row after row). The text alone decides, so the answers do not
// depend on the order of the rows.
class TransformRows {
public:
    TransformRows(const char* separators, int wanted) : m_separators(separators), m_wanted(wanted), m_fields(separators) {}

    void parse(std::string_view row, const std::string_view* xyz, TransformRow& out) {
        // The coordinates row is only counted.
        if (xyz && m_fields(*xyz) != 6) return;
        std::string_view head[3];
        size_t rest = 0;
        if (m_last.data() && m_fields.head(row, 3, head, rest) && row.substr(rest) == m_last) {
            if (!text_to_long(head[1], out.kind)) return;
            out.values = m_last_values;
            out.floor = head[0];
            out.name = head[2];
            out.ok = true;
            return;
        }
        if (view_2_views(row, m_split, m_separators) != m_wanted) return;
        const std::vector<std::string_view>& f = m_split;
        if (!text_to_long(f[1], out.kind)) return;
        if (m_free == 0) {
            m_kept.push_back(std::make_unique<TransformValues[]>(kKeptBlock));
            m_free = kKeptBlock;
        }
        TransformValues& v = m_kept.back()[kKeptBlock - m_free];
        for (size_t k = 0; k < 7; ++k)
            if (!text_to_double_quick(f[3 + k], v.values[k])) return;
        for (size_t k = 0; k < 3; ++k) v.flags[k] = 10 + k < f.size() && f[10 + k] == std::string_view("1");
        --m_free;
        out.values = &v;
        out.floor = f[0];
        out.name = f[2];
        out.ok = true;
        // Kept for the rows after it: the text from its fourth field on.
        const size_t tail = static_cast<size_t>(f[3].data() - row.data());
        m_last = row.substr(tail);
        m_last_values = &v;
    }

private:
    const char* m_separators;
    int m_wanted;
    vorn::Field_Count m_fields;
    std::vector<std::string_view> m_split;
    // The last row that read, from its fourth field on (a view of the
    // file's text, which outlives the reading), and what it gave.
    std::string_view m_last;
    const TransformValues* m_last_values = nullptr;
    // What the rows gave, in blocks that stay where they are as more are
    // added (the rows point to them until they are taken).
    static constexpr size_t kKeptBlock = 64;
    std::vector<std::unique_ptr<TransformValues[]>> m_kept;
    size_t m_free = 0;  // values left unused in the last block
};

// The member a row names, a union made again from its name when it is one;
// null with the report extended when the model has none.
CKT_Member_Line* transform_member(CKT_Model& building, std::string_view floor_text, long kind,
                                  std::string_view name_text, CString& report, const char* indent) {
    const CString floor(floor_text), name(name_text);
    CKT_Member_Line* m = talm_member(building, floor, static_cast<ENUM_MEMBER>(kind), name);
    if (!m) m = talm_union(building, floor, static_cast<ENUM_MEMBER>(kind), name);
    if (!m)
        report.AppendFormat("%s%s: %s %ld %s 不在分析模型中", indent, kTransform, floor.GetString(), kind,
                            name.GetString());
    return m;
}

// The end offsets are applied too: the text keeps what the binary file
// keeps. The flags: whether the mark and hinge fields are "1".
void set_transform(CKT_Member_Line& m, long kind, int wanted, const MKT_Vector3d& endi, const MKT_Vector3d& endj,
                   double rotation, const bool (&flags)[3]) {
    m.set_endi_translate(endi);
    m.set_endj_translate(endj);
    m.set_rotate_degree(rotation);
    const bool plain_beam = kind == MEMBER_BEAM && !class_cast<CKT_Beam_RC>(&m);
    m.set_Mark_Drawing(!plain_beam && flags[0] ? 1 : 0);
    m.set_endi_UShear_Plastic_Hinge(wanted == 13 && flags[1]);
    m.set_endj_UShear_Plastic_Hinge(wanted == 13 && flags[2]);
}

// What a section's rows came to, so that they are not walked again.
struct RowFindings {
    size_t first_unread = SIZE_MAX;    // the first row not read plainly
    size_t first_unfound = SIZE_MAX;   // the first plainly read row not found with the rows
    std::vector<const void*> targets;  // what the plainly read rows are taken into
    std::vector<size_t> missing;       // the plainly read rows whose member the model lacks
};

// How many rows read plainly: up to the first row in error.
size_t plain_rows(const RowFindings& found, size_t rows) { return std::min(rows, found.first_unread); }

// Whether the first `plain` rows may be taken apart: every one found with
// the rows and no target named twice (a target named twice further on also
// answers no: then the rows are taken in file order).
bool apart(RowFindings& found, size_t plain) {
    if (found.first_unfound < plain) return false;
    std::sort(found.targets.begin(), found.targets.end(), std::less<>());
    return std::adjacent_find(found.targets.begin(), found.targets.end()) == found.targets.end();
}

// Sets the first `plain` rows' transforms (each row's member its own: see
// apart).
void transform_apart(const std::vector<TransformRow>& parsed, size_t plain, int wanted) {
    for (size_t r = 0; r < plain; ++r) {
        const TransformRow& row = parsed[r];
        const double* v = row.values->values;
        set_transform(*row.member, row.kind, wanted, MKT_Vector3d(v[0], v[1], v[2]), MKT_Vector3d(v[3], v[4], v[5]),
                      v[6], row.values->flags);
    }
}

// A member's rebar rows (its head line and six rows) read apart from the
// model.
struct RebarRows {
    std::string_view floor, name;
    long kind = 0;
    // What the six rows give, kept by the section's rows reader (members of
    // the same rows share them).
    const CVORN_MemberRebar_BeamRC::Values* values = nullptr;
    bool ok = false;
    // The member as looked up while the rows were read, and its rebar.
    bool looked_up = false;
    CKT_Member_Line* member = nullptr;
    CVORN_MemberRebar_BeamRC* rebar = nullptr;
};

// A member's head line (story, kind, name): whether it reads.
bool parse_rebar_head(const CVORN_Ctl_CStdioFile::DataLine* lines, const char* separators,
                      const vorn::Field_Count& fields, std::vector<std::string_view>& f, RebarRows& out) {
    const std::string_view text = lines[0].text;
    std::string_view head[3];
    size_t rest = 0;
    if (fields.head(text, 3, head, rest)) {
        // Three fields and nothing after them.
        if (rest != text.size() || !text_to_long(head[1], out.kind)) return false;
        out.floor = head[0];
        out.name = head[2];
        return true;
    }
    if (view_2_views(text, f, separators) != 3 || !text_to_long(f[1], out.kind)) return false;
    out.floor = f[0];
    out.name = f[2];
    return true;
}

// The member's six rows, after its head line.
bool parse_rebar_body(const CVORN_Ctl_CStdioFile::DataLine* lines, CVORN_MemberRebar_BeamRC::Rows_Reader& reader,
                      RebarRows& out) {
    const std::string_view rows[6] = {lines[1].text, lines[2].text, lines[3].text,
                                      lines[4].text, lines[5].text, lines[6].text};
    out.values = reader.read(rows);
    return out.values != nullptr;
}

// Takes the first `plain` members' rows into their rebar records (each
// record its own: see apart).
void take_rebar_apart(const std::vector<RebarRows>& parsed, size_t plain) {
    for (size_t r = 0; r < plain; ++r)
        if (parsed[r].rebar) parsed[r].rebar->take(*parsed[r].values);
}

// A record that does not read: listed with its line and skipped (counted on
// the read's context). line: the record's first line (an error of the file
// control names the line it was found on, which may be a later line of the
// record).
void list_skipped(CString& report, const char* indent, const char* section, CVORN_Ctl_CStdioFile& file,
                  const CString& reason, long line) {
    report.AppendFormat("%s... error reading: %s: the record at line %ld skipped: %s", indent, section, line,
                        reason.GetString());
    ++file.read_context().ml_SkippedRecords;
}

CString need_text(long wanted, long got) {
    CString text;
    text.Format("need= %ld, yours=%ld", wanted, got);
    return text;
}

// The records the count line names that the section does not hold (it ends
// before them), counted as skipped on the read's context.
void list_missing(CString& report, const char* indent, const char* section, CVORN_Ctl_CStdioFile& file,
                  long missing) {
    report.AppendFormat("%s... error reading: %s: the section ends after line %ld, %ld records missing", indent,
                        section, file.inq_line_last_read(), missing);
    file.read_context().ml_SkippedRecords += missing;
}

// Rows after the records the count line names, up to the section's end:
// records a count too small would drop without a word, listed and counted
// as skipped.
void list_beyond_count(CString& report, const char* indent, const char* section, CVORN_Ctl_CStdioFile& file,
                       long count) {
    std::vector<std::string_view> f;
    CString line;
    std::vector<CString> held;
    if (file.read_n_views(f, line, held) == 0) return;
    const long first = file.inq_line_last_read();
    long rows = 1;
    while (file.read_n_views(f, line, held) != 0) ++rows;
    report.AppendFormat("%s... error reading: %s: %ld rows from line %ld on lie beyond the %ld records of the "
                        "count line, not read",
                        indent, section, rows, first, count);
    ++file.read_context().ml_SkippedRecords;
}

// Passes the lines of a record that did not read, up to the next line that
// starts a record (is_head tells it from its fields) or the section's end;
// the next read takes that line.
template <class IsHead>
void pass_to_next_record(CVORN_Ctl_CStdioFile& file, const IsHead& is_head) {
    std::vector<std::string_view> f;
    CString line;
    std::vector<CString> held;
    CStdioFile* text = file.get_file();
    for (;;) {
        const ULONGLONG at = text->GetPosition();
        const int n = file.read_n_views(f, line, held);
        if (n == 0) return;
        if (is_head(f)) {
            text->Seek(static_cast<LONGLONG>(at), CFile::begin);
            return;
        }
    }
}

}  // namespace

// Both member sections are read in two steps: the rows are read into plain
// values and the members they name looked up (the model is only looked at);
// then, when every member was found and none is named twice, the values are
// taken into the members. From
// the first member whose rows do not read plainly (a field in error, a name
// in quotes, the section ending early), and from the section's start when a
// member was not found (a union to be made again, a kind no story lists) or
// is named twice, the rows are read one by one in file order, so that the
// model and every message come out exactly as a row-by-row reading makes
// them.
namespace {

// Deletes the columns, beams and braces of every story that no transform row
// named (the analysis model holds them, the model written had deleted
// them), each listed in the report. Continuous beams and stacked columns
// and their parts stay: their rows make them.
void delete_unnamed_members(CKT_Model& building, const std::set<const CKT_Member_Line*>& named, CString& report,
                            const char* indent) {
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    std::vector<ULONGLONG> serials;
    auto gone = [&named](CKT_Member_Line* m) {
        return m && !named.count(m) && typeid(*m) != typeid(CKT_Column_RC_Union) &&
               typeid(*m) != typeid(CKT_Beam_RC_Union);
    };
    for (CKT_Floor* f : floors) {
        for (CKT_Column* c : f->get_Columns().get_list())
            if (gone(c)) serials.push_back(c->get_serial());
        for (CKT_Beam* b : f->get_Beams().get_list())
            if (gone(b)) serials.push_back(b->get_serial());
        for (CKT_Brace* b : f->get_Braces().get_list())
            if (gone(b)) serials.push_back(b->get_serial());
    }
    if (serials.empty()) return;
    report.AppendFormat("%s%s: 模型已刪除之桿件 %ld 個, 自分析模型刪除:", indent, kTransform,
                        static_cast<long>(serials.size()));
    // What links to the members that go (supports, joints, groups,
    // drawings) is let go of once, after the last. A member another took
    // with it is no longer live and is passed over.
    CRecord::deletion_batch batch;
    for (ULONGLONG serial : serials) {
        CRecord* member = CRecord::find_live(serial);
        if (!member) continue;
        auto* story = static_cast<CKT_Floor*>(member->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        report.AppendFormat(" %s %s", story ? story->get_name().GetString() : "", member->get_name().GetString());
        CRecord::del_record(member);
    }
    report += "\n";
}

}  // namespace

int read_talm_member_transform(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent) {
    if (!file.inq_section(kTransform)) {
        report += indent + CString(kTransform) + kNoData;
        return 0;
    }
    const CVORN_Version& version = CKT_Database_Channel::FileVersioni(file);
    const int wanted = version.compare(1, 2, 0, 1) <= 0 ? 11 : 13;
    const bool coordinates = version.compare(1, 3, 0, 0) >= 0;
    // The members the rows name, and whether every row read and found one.
    std::set<const CKT_Member_Line*> named;
    bool whole = true;
    try {
        file.locate_section_next(kTransform);
        long count = 0;
        if (!file.read_1_field(count)) file.throw_error("NG: %s: no count", kTransform);
        const size_t per = coordinates ? 2 : 1;
        std::vector<CVORN_Ctl_CStdioFile::DataLine> lines;
        file.peek_data_lines(lines, lines_of(count, per));
        const char* separators = file.inq_separators().GetString();
        std::vector<TransformRow> parsed(lines.size() / per);
        TransformRows reader(separators, wanted);
        RowFindings found;
        {
            RowMembers members(building);
            // Each row read and its member looked up.
            for (size_t r = 0; r < parsed.size(); ++r) {
                TransformRow& row = parsed[r];
                const CVORN_Ctl_CStdioFile::DataLine* l = lines.data() + r * per;
                reader.parse(l[0].text, coordinates ? &l[1].text : nullptr, row);
                if (!row.ok) {
                    found.first_unread = std::min(found.first_unread, r);
                    continue;
                }
                row.looked_up = members.find(row.floor, row.kind, row.name, row.member);
                if (!row.looked_up || !row.member)
                    found.first_unfound = std::min(found.first_unfound, r);
                else
                    found.targets.push_back(row.member);
            }
        }
        // Rows whose members were all found (so no union is made, which
        // would change what its story's later rows find) and none named
        // twice are set at once.
        const size_t plain = plain_rows(found, std::min(parsed.size(), static_cast<size_t>(count)));
        long i = 0;
        if (apart(found, plain)) {
            transform_apart(parsed, plain, wanted);
            i = static_cast<long>(plain);
            for (size_t r = 0; r < plain; ++r)
                if (!named.insert(parsed[r].member).second) whole = false;
        }
        if (i > 0) file.pass_line(lines[static_cast<size_t>(i) * per - 1]);
        // The rest row by row, the field lists kept from row to row. A record
        // that does not read is listed with its line and skipped: the
        // reading goes on at the next line that starts a record.
        std::vector<std::string_view> f, xyz;
        CString row, xyz_row;
        std::vector<CString> held, xyz_held;
        auto is_head = [wanted](const std::vector<std::string_view>& fields) {
            return static_cast<int>(fields.size()) == wanted;
        };
        for (; i < count; ++i) {
            const int got = file.read_n_views(f, row, held);
            if (got == 0) {
                list_missing(report, indent, kTransform, file, count - i);
                break;
            }
            const long line = file.inq_line_last_read();
            try {
                if (got != wanted) throw need_text(wanted, got);
                // The member's row first, so that an error names its line.
                const long kind = talm_long(file, f[1]);
                const MKT_Vector3d endi(talm_double(file, f[3]), talm_double(file, f[4]), talm_double(file, f[5]));
                const MKT_Vector3d endj(talm_double(file, f[6]), talm_double(file, f[7]), talm_double(file, f[8]));
                const double rotation = talm_double(file, f[9]);
                const bool flags[3] = {f[10] == std::string_view("1"), wanted == 13 && f[11] == std::string_view("1"),
                                       wanted == 13 && f[12] == std::string_view("1")};
                if (coordinates) {
                    // The joints' coordinates: for other programs; the model's
                    // own joints stand. The views of the member's row stay
                    // (the coordinates go into fields of their own).
                    const ULONGLONG at = file.get_file()->GetPosition();
                    const int n = file.read_n_views(xyz, xyz_row, xyz_held);
                    if (n != 6) {
                        // A line that starts a record is the next record's.
                        if (n == wanted) file.get_file()->Seek(static_cast<LONGLONG>(at), CFile::begin);
                        throw need_text(6, n);
                    }
                }
                CKT_Member_Line* m = transform_member(building, f[0], kind, f[2], report, indent);
                if (m) set_transform(*m, kind, wanted, endi, endj, rotation, flags);
                // A member named twice: a file edited by hand, what it
                // leaves out is not known to be deleted.
                if (!m || !named.insert(m).second) whole = false;
            } catch (const CString& e) {
                whole = false;
                list_skipped(report, indent, kTransform, file, e, line);
                pass_to_next_record(file, is_head);
            }
        }
        if (i == count) list_beyond_count(report, indent, kTransform, file, count);
        if (i < count) whole = false;
    } catch (const CString& e) {
        report += indent + CString("key= ") + kTransform + "\n" + indent + e;
        return 0;
    }
    report += indent + CString(kTransform) + kCompleted;
    // The members deleted from the model: only when every row read and
    // found a member of its own (else what is missing is not known).
    if (whole && file.inq_section(kTransformComplete)) delete_unnamed_members(building, named, report, indent);
    return 1;
}

int read_talm_member_section(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent) {
    // A file written before members kept their sections: the analysis
    // model's stand.
    if (!file.inq_section(kMemberSection)) return 1;
    try {
        file.locate_section_next(kMemberSection);
        long count = 0;
        if (!file.read_1_field(count)) file.throw_error("NG: %s: no count", kMemberSection);
        std::vector<CString> f;
        long i = 0;
        for (; i < count; ++i) {
            const int got = file.read_n_fields(f);
            if (got == 0) {
                list_missing(report, indent, kMemberSection, file, count - i);
                break;
            }
            const long line = file.inq_line_last_read();
            try {
                if (got != 4) throw need_text(4, got);
                const long kind = talm_long(file, f[1]);
                CKT_Frame_Section* section = building.get_Frame_Sections().search_name(f[3].GetString());
                if (!section) throw CString("斷面 ") + f[3] + " 不在模型中";
                CKT_Member_Line* m = talm_member(building, f[0], static_cast<ENUM_MEMBER>(kind), f[2]);
                if (!m) {
                    report.AppendFormat("%s%s: %s %ld %s 不在分析模型中", indent, kMemberSection, f[0].GetString(), kind,
                                        f[2].GetString());
                    continue;
                }
                if (m->get_pFrame_Section() != section) m->set_pFrame_Section(section);
            } catch (const CString& e) {
                list_skipped(report, indent, kMemberSection, file, e, line);
            }
        }
        if (i == count) list_beyond_count(report, indent, kMemberSection, file, count);
    } catch (const CString& e) {
        report += indent + CString("key= ") + kMemberSection + "\n" + indent + e;
        return 0;
    }
    report += indent + CString(kMemberSection) + kCompleted;
    return 1;
}

int read_talm_member_rebar(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent) {
    if (!file.inq_section(kRebar)) {
        report += indent + CString(kRebar) + kNoData;
        return 0;
    }
    try {
        file.locate_section_next(kRebar);
        long count = 0;
        if (!file.read_1_field(count)) file.throw_error("NG: %s: no count", kRebar);
        constexpr size_t per = 7;  // the member's line and its six rows
        std::vector<CVORN_Ctl_CStdioFile::DataLine> lines;
        file.peek_data_lines(lines, lines_of(count, per));
        const char* separators = file.inq_separators().GetString();
        // Taking rebar rows changes no member's name or story: the members
        // are looked up with the rows.
        std::vector<RebarRows> parsed(lines.size() / per);
        CVORN_MemberRebar_BeamRC::Rows_Reader reader;
        RowFindings found;
        {
            std::vector<std::string_view> f;
            const vorn::Field_Count fields(separators);
            RowMembers members(building);
            // Each member's rows read, the member looked up and what it
            // comes to noted, in file order.
            for (size_t r = 0; r < parsed.size(); ++r) {
                RebarRows& rows = parsed[r];
                const CVORN_Ctl_CStdioFile::DataLine* l = lines.data() + r * per;
                rows.ok = parse_rebar_head(l, separators, fields, f, rows) && parse_rebar_body(l, reader, rows);
                if (!rows.ok) {
                    found.first_unread = std::min(found.first_unread, r);
                    continue;
                }
                rows.looked_up = members.find(rows.floor, rows.kind, rows.name, rows.member);
                if (!rows.looked_up) {
                    found.first_unfound = std::min(found.first_unfound, r);
                    continue;
                }
                if (!rows.member) {
                    found.missing.push_back(r);
                    continue;
                }
                rows.rebar = rows.member->get_MemberRebar();
                if (rows.rebar) found.targets.push_back(rows.rebar);
            }
        }
        // The members read plainly, up to the first row in error: taken at
        // once when each was found with the rows and no record is named
        // twice.
        const size_t plain = plain_rows(found, std::min(parsed.size(), static_cast<size_t>(count)));
        auto not_in_model = [&](const RebarRows& rows) {
            const CString floor(rows.floor), name(rows.name);
            report.AppendFormat("%s%s: %s %s 不在分析模型中", indent, kRebar, floor.GetString(), name.GetString());
        };
        long i = 0;
        if (apart(found, plain)) {
            take_rebar_apart(parsed, plain);
            for (size_t r : found.missing)
                if (r < plain) not_in_model(parsed[r]);
            i = static_cast<long>(plain);
        }
        if (i > 0) file.pass_line(lines[static_cast<size_t>(i) * per - 1]);
        // The rest member by member, the field lists kept from member to
        // member. A member whose lines do not read is listed with its line
        // and skipped: the reading goes on at the next member's line.
        std::vector<std::string_view> f;
        CString row;
        std::vector<CString> held;
        auto is_head = [](const std::vector<std::string_view>& fields) {
            long kind = 0;
            return fields.size() == 3 && text_to_long(fields[1], kind);
        };
        for (; i < count; ++i) {
            const int got = file.read_n_views(f, row, held);
            if (got == 0) {
                list_missing(report, indent, kRebar, file, count - i);
                break;
            }
            const long line = file.inq_line_last_read();
            // Where the member's rows start: passed over again from there
            // when they do not read.
            const ULONGLONG rows_at = file.get_file()->GetPosition();
            try {
                if (got != 3) throw need_text(3, got);
                const ENUM_MEMBER kind = static_cast<ENUM_MEMBER>(talm_long(file, f[1]));
                const CString floor(f[0]), name(f[2]);
                CKT_Member_Line* m = talm_member(building, floor, kind, name);
                if (m) {
                    m->read_talm_rebar(file);
                    continue;
                }
                report.AppendFormat("%s%s: %s %s 不在分析模型中", indent, kRebar, floor.GetString(), name.GetString());
                for (int k = 0; k < 6; ++k) {
                    CString skipped;
                    if (!file.read_string(skipped)) file.throw_error("NG: %s: member rebar rows", name.GetString());
                }
            } catch (const CString& e) {
                list_skipped(report, indent, kRebar, file, e, line);
                if (got == 3) file.get_file()->Seek(static_cast<LONGLONG>(rows_at), CFile::begin);
                pass_to_next_record(file, is_head);
            }
        }
        if (i == count) list_beyond_count(report, indent, kRebar, file, count);
    } catch (const CString& e) {
        report += indent + CString("key= ") + kRebar + "\n" + indent + e;
        return 0;
    }
    report += indent + CString(kRebar) + kCompleted;
    return 1;
}

// ---- opening a text model file ----------------------------------------------------------------

namespace {

// A file a text model file names (MODEL=, FILE=, ...), found in the text
// file's folder or a folder below it. A name that leads out of that folder
// ("../") is refused, and so is an absolute one unless absolute_kept: a
// model's files stay with it. (The force database of ETABS 7 to 2013 is
// named by the full path it was opened from, as the file is written: that
// one is kept.)
std::filesystem::path beside_text_file(const CString& text_path, const CString& name, const char* key,
                                       bool absolute_kept = false) {
    const std::filesystem::path named(name.str());
    if (absolute_kept && named.is_absolute()) return named;
    const std::filesystem::path inside = named.lexically_normal();
    if (named.has_root_path() || inside.empty() || *inside.begin() == "..") {
        CString message;
        message.Format("NG: 文字模型檔之 %s %s: 只接受模型檔資料夾內之檔案, 不接受絕對路徑或以 \"../\" 離開該資料夾之路徑",
                       key, name.GetString());
        throw message;
    }
    const std::filesystem::path folder = std::filesystem::path(text_path.str()).parent_path();
    const std::filesystem::path file = folder / inside;
    // A link inside the folder may lead out of it all the same: the file it
    // reaches must stand in the folder (or below it) too.
    std::error_code error;
    const std::filesystem::path real_folder = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    const auto [end, at] = std::mismatch(real_folder.begin(), real_folder.end(), real.begin(), real.end());
    if (!error && end != real_folder.end()) {
        CString message;
        message.Format("NG: 文字模型檔之 %s %s: 只接受模型檔資料夾內之檔案, 此檔經連結位於資料夾外: %s", key,
                       name.GetString(), real.string().c_str());
        throw message;
    }
    return file;
}

}  // namespace

// Stays a member: it works on the building's own lists and owned parts.
int CKT_Building::read_text_file(const CString& path) {
    CStdioFile text;
    CString error;
    if (!text.Open(path, CFile::modeRead | CFile::typeText, &error)) {
        CString message;
        message.Format("Control file: 開檔失敗\n%s: %s", path.GetString(), error.GetString());
        CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }
    // Whether the read failed, and why.
    bool failed = false;
    CString reason;
    // Force files the file names that no reader of this version attaches
    // again: said in the read report, never dropped silently.
    CString not_attached;
    try {
        CVORN_Ctl_CStdioFile file;
        init_FileCtl(file, &text);
        file.scan_all_sections();
        CString version;
        long floors = 0;
        if (!mp_Channel->read_control_data(file, version, floors)) {
            CString message;
            message.Format("NG: %s: 沒有 POSTPROCESSOR FILES", path.GetString());
            throw message;
        }
        const TalmMode mode = read_mode(file, mp_Channel->get_program_id());
        if (mode == TalmMode::drawing_only && (!mp_Channel->get_filename_model().IsEmpty() ||
                                               !mp_Channel->get_filename_force().IsEmpty())) {
            // The drawing-only form of a building made from an analysis
            // model: its stories alone, without their heights, members or
            // design data. Opened it would take the place of a model.
            CString message;
            message.Format("NG: 文字模型檔不含模型: 只有樓層材料, 沒有分析模型 %s 之樓層高度、桿件與設計資料",
                           mp_Channel->get_filename_model().GetString());
            throw message;
        }
        if (mode == TalmMode::full) {
            // The geometry comes from the analysis model the file names,
            // found beside it.
            if (mp_Channel->get_filename_model().IsEmpty()) throw CString("NG: 文字模型檔未指定分析模型 (MODEL=)");
            CKT_Building::AnalysisModelReader reader = get_analysis_model_reader();
            if (!reader) throw CString("NG: 文字模型檔需要分析模型,此版本無法讀入分析模型");
            const std::filesystem::path model = beside_text_file(path, mp_Channel->get_filename_model(), "MODEL=");
            reader(CString(model.string()), *this);
            // The analysis model set its own link: the file's values rule.
            mp_Channel->read_control_data(file, version, floors);
            // The force file the model was designed with ("   FILE=   " of
            // an S3D file), attached as the engineer attached it, so that the
            // model reopened holds the same loads and forces.
            std::vector<CString> rows;
            file.read_section(CKT_Database_Channel::CONTROL_SECTION, rows);
            std::vector<CString> force_files;
            CString name;
            for (size_t cursor = 0; file.locate_v_after(rows, cursor, "FILE=", name);)
                if (!name.IsEmpty()) force_files.push_back(name);
            if (force_files.size() > 1)
                throw CString("NG: 文字模型檔列出多個 S3D 內力檔 (FILE=),只能讀入一個: ") + force_files[0] + ", " +
                    force_files[1];
            if (!force_files.empty()) {
                vorn::TextModelForceFileReader attach = vorn::get_text_model_force_file_reader();
                if (!attach) throw CString("NG: 文字模型檔需要內力檔 (FILE=),此版本無法讀入內力檔");
                const std::filesystem::path forces = beside_text_file(path, force_files[0], "FILE=");
                attach(CString(forces.string()), *this);
                // The attach names its own file: the file's values rule.
                mp_Channel->read_control_data(file, version, floors);
            }
            // The force database of ETABS 7 to 2013 ("   FORCE FILE= ",
            // "   REBAR FILE= "), attached again the same way.
            std::vector<CString> databases, rebars;
            for (size_t cursor = 0; file.locate_v_after(rows, cursor, "FORCE FILE=", name);)
                if (!name.IsEmpty()) databases.push_back(name);
            for (size_t cursor = 0; file.locate_v_after(rows, cursor, "REBAR FILE=", name);)
                if (!name.IsEmpty()) rebars.push_back(name);
            const long program = mp_Channel->get_program_id();
            if (!databases.empty() && program >= 3 && program <= 6) {
                if (!force_files.empty())
                    throw CString("NG: 文字模型檔同時列出 S3D 內力檔 (FILE=) 與內力資料庫 (FORCE FILE=),只能讀入一個: ") +
                        force_files[0] + ", " + databases[0];
                if (databases.size() > 1 || rebars.size() > 1)
                    throw CString("NG: 文字模型檔列出多個內力資料庫 (FORCE FILE=) 或配筋檔 (REBAR FILE=),只能讀入一個");
                vorn::TextModelDatabaseReader attach = vorn::get_text_model_database_reader();
                if (!attach) throw CString("NG: 文字模型檔需要內力資料庫 (FORCE FILE=),此版本無法讀入內力資料庫");
                const CString rebar = rebars.empty()
                                          ? CString()
                                          : CString(beside_text_file(path, rebars[0], "REBAR FILE=").string());
                attach(program, CString(beside_text_file(path, databases[0], "FORCE FILE=", true).string()), rebar,
                       *this);
                mp_Channel->read_control_data(file, version, floors);
            }
            // The files of ETABS 6 ("   MODEL FILE=   ", "   FORCE FILE=   ",
            // "   CONKER INPUT= ", "   CONKER OUTPUT="), told by their CONKER
            // input, attached again the same way.
            std::vector<CString> etabs6[4];
            const char* const etabs6_keys[4] = {"MODEL FILE=", "FORCE FILE=", "CONKER INPUT=", "CONKER OUTPUT="};
            for (int k = 0; k < 4; ++k)
                for (size_t cursor = 0; file.locate_v_after(rows, cursor, etabs6_keys[k], name);)
                    etabs6[k].push_back(name);
            if (program == 0 && !etabs6[2].empty()) {
                if (!force_files.empty())
                    throw CString("NG: 文字模型檔同時列出 S3D 內力檔 (FILE=) 與 ETABS 6 內力檔 (CONKER INPUT=),只能讀入一個: ") +
                        force_files[0] + ", " + etabs6[2][0];
                for (int k = 0; k < 4; ++k)
                    if (etabs6[k].size() > 1)
                        throw CString("NG: 文字模型檔列出多個 ETABS 6 內力檔 (") + etabs6_keys[k] + "),只能讀入一組";
                for (int k = 0; k < 3; ++k)
                    if (etabs6[k].empty() || etabs6[k][0].IsEmpty())
                        throw CString("NG: 文字模型檔之 ETABS 6 內力檔缺 ") + etabs6_keys[k];
                vorn::TextModelEtabs6Reader attach = vorn::get_text_model_etabs6_reader();
                if (!attach) throw CString("NG: 文字模型檔需要 ETABS 6 內力檔 (CONKER INPUT=),此版本無法讀入 ETABS 6 內力檔");
                auto beside = [&](int k) {
                    return etabs6[k].empty() || etabs6[k][0].IsEmpty()
                               ? CString()
                               : CString(beside_text_file(path, etabs6[k][0], etabs6_keys[k]).string());
                };
                attach(beside(0), beside(1), beside(2), beside(3), *this);
                mp_Channel->read_control_data(file, version, floors);
            } else if (!(program >= 3 && program <= 6)) {
                for (const CString& database : databases)
                    not_attached.AppendFormat("%sNG: FORCE FILE= %s: 分析程式代碼 %ld 之內力檔無法重新讀入,模型沒有內力",
                                              kIndent, database.GetString(), program);
            }
        }
        // The model's folder is the text file's, whatever folder below it
        // the analysis model or a force file stands in: the commands write
        // their files and reports beside the model (a drawing-only model
        // too: it has no other folder).
        mp_Channel->set_filepath(std::filesystem::path(path.str()).parent_path().string().c_str());
        file.set_version_text(version);
        // The readers of the sections ask the control which version they read.
        file.set_read_context(CVORN_ReadContext(CVORN_Version(version)));
        mp_Channel->set_FileVersioni(CVORN_Version(version));
        read_talm(file);
        mo_Talm_Report += not_attached;
        // A file that did not read whole is refused: a model that has lost
        // records would be saved over the good one as if it were whole.
        if (mo_Talm_Report.Find(kIncompleteRead) >= 0) throw read_faults(mo_Talm_Report);
        if (get_floor_num_No_Dummy_Base() <= 0) throw CString("NG: 文字模型檔不含模型: 沒有樓層");
    } catch (const CString& e) {
        failed = true;
        reason = e;
    } catch (const std::exception& e) {
        failed = true;
        reason = e.what();
    }
    if (!failed) return 1;
    CString message;
    message.Format("NG: 讀取文字模型檔失敗 %s\n%s", path.GetString(), reason.GetString());
    CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
    return 0;
}
