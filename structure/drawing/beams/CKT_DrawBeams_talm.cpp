// A beam drawing's lines in the beam drawing block of the text model file:
// the BEAMS section, its format line (files of "2011, 1, 21, 0" on), the
// header line (start story, story count, span count, left outer span,
// starting point), the spans, the right-end line and the right outer span.
#include <cstring>
#include <memory>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "beam_drawing_talm.h"

namespace {

const char* const kReader = "CKT_DrawBeams::read_talm";
const char* const kShort = "  無連續梁欄位不足";

// The most stories a drawing stands for (its count is 16 bits).
constexpr long kMostStories = 32767;

// The beam-name prefix text of a story.
CString beam_prefix(CKT_Floor* story) {
    if (!story) return CString();
    const CKT_Parameter_RC_Beam* parameters = story->get_mpParameter_RC_Beam();
    return parameters ? parameters->get_prevfix() : CString();
}

}  // namespace

void CKT_DrawBeams::update_name() {
    // The prefix of the run's last story, then "~" and the start story's
    // when the run has more than one; then each span's name, without the
    // prefix when it begins with it.
    // A drawing tied to no model beam (a copy made independent, perhaps cut
    // to one story) keeps the prefix it was named with: its stories no
    // longer say which floor group it was drawn for.
    bool independent = get_DrawSpans_Count() > 0;
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list()) independent = independent && span->get_model_name() == "NULL";
    const int blank = get_name().Find(" ");
    CString prefix;
    if (independent && blank > 0) {
        prefix = get_name().Left(blank);
    } else {
        prefix = beam_prefix(get_floor_bottom());
        if (get_floor_count() > 1) prefix += "~" + beam_prefix(get_floor_start());
    }
    CString name = prefix;
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list()) {
        CString span_name = span->get_name();
        if (!prefix.IsEmpty() && span_name.Find(prefix) == 0) span_name = span_name.Mid(prefix.GetLength());
        name += " " + span_name;
    }
    if (name == get_name()) return;
    set_name(name);
    // The tree's nodes were labelled when the drawing was added, before it
    // had its name and spans.
    node_draw_name(nullptr);
    mo_DrawSpans.node_draw_name(nullptr);
}

int CKT_DrawBeams::write_data(CVORN_Ctl_CStdioFile& file, int flag) {
    CStdioFile& out = *file.get_file();
    const CString& comment = file.inq_comment();
    CString line;
    file.write_section(2, "BEAMS");
    line.Format("%ld", static_cast<long>(ml_Format_Drawing));
    if (flag) line.AppendFormat(" %s 格式, 0:連續跨-Taiwan, 1=斷面式, 2=文字表格", comment.GetString());
    line += "\n";
    out.WriteString(line);
    if (flag) {
        file.write_comment(2, "最高 往下 梁跨          左外跨  左外跨                梁起點  梁起點");
        file.write_comment(2, "樓層 層數 　數            梁深    心長                    X0      Y0");
    }
    const CString story = beam_drawing_talm::field(mp_Floor_Start ? mp_Floor_Start->get_name() : CString());
    const MKT_Vector2d& start = get_starting_point();
    line.Format("%8s %4d %3d  %7s %7.2lf %7.2lf %7s       %7.2lf %7.2f\n", story.GetString(),
                static_cast<int>(ml_Floor_Count), static_cast<int>(mo_DrawSpans.get_count()), " ",
                static_cast<double>(md_LSpan_Depth), static_cast<double>(md_LSpan_Length), " ", start.x, start.y);
    out.WriteString(line);
    bool first = true;
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list()) {
        span->write_data(file, first && flag ? 1 : 0);
        first = false;
    }
    if (flag) {
        file.write_comment(52, "  右下   右下    右下    右上");
        file.write_comment(52, " 梁/柱     寬      深    柱寬");
    }
    line.Format("%53s     %s %7.2f\n", " ", beam_drawing_talm::support_text(mo_Support_RD).GetString(),
                static_cast<double>(md_UpColumn_Width_R));
    out.WriteString(line);
    if (flag) {
        file.write_comment(2, "                        右外跨  右外跨    梁頂");
        file.write_comment(2, "                          梁深    心長    高差");
    }
    line.Format("%26s %7.2f %7.2f %7.2f\n", " ", static_cast<double>(md_RSpan_Depth),
                static_cast<double>(md_RSpan_Length), static_cast<double>(md_RSpan_Relative_Height));
    out.WriteString(line);
    return 1;
}

int CKT_DrawBeams::read_talm(CVORN_Ctl_CStdioFile& file, CKT_Model* building) {
    try {
        file.locate_section_next0("BEAMS");
    } catch (const CString&) {
        return 0;
    }
    std::vector<CString> f;
    int format = FORMAT_ELEVATION;
    if (std::strcmp(file.inq_version_text().GetString(), "2011, 1, 21, 0") >= 0) {
        // A format line without a field is as short as a header line.
        if (file.read_n_fields(f) < 1) file.throw_error("%s%s", kReader, kShort);
        const long value = beam_drawing_talm::whole(file, f[0]);
        if (value < FORMAT_ELEVATION || value > FORMAT_SECTION1)
            file.throw_error("%s 繪圖格式須為 0 到 3: %s", kReader, f[0].GetString());
        format = static_cast<int>(value);
    }

    // Header: start story, story count, span count, left outer span depth
    // and length, starting point.
    if (file.read_n_fields(f) < 7) file.throw_error("%s%s", kReader, kShort);
    CKT_Floor* story = building ? building->get_floor(f[0]) : nullptr;
    if (!story) file.throw_error("%s 樓層不存在: %s", kReader, f[0].GetString());
    const long stories = beam_drawing_talm::whole(file, f[1]);
    if (stories < 1 || stories > kMostStories)
        file.throw_error("%s 樓層數須在 1 到 %ld 之間: %s", kReader, kMostStories, f[1].GetString());
    const long spans = beam_drawing_talm::whole(file, f[2]);
    if (spans < 0) file.throw_error("%s 梁跨數不可為負: %s", kReader, f[2].GetString());
    const double left_depth = beam_drawing_talm::number(file, f[3]);
    const double left_length = beam_drawing_talm::number(file, f[4]);
    if (left_depth < 0.0 || left_length < 0.0)
        file.throw_error("%s 左外跨梁深與心長不可為負: %s %s", kReader, f[3].GetString(), f[4].GetString());
    const double x0 = beam_drawing_talm::number(file, f[5]);
    const double y0 = beam_drawing_talm::number(file, f[6]);

    ml_Format_Drawing = format;
    set_floor_start(story, stories);
    md_LSpan_Depth = static_cast<float>(left_depth);
    md_LSpan_Length = static_cast<float>(left_length);
    set_starting_point(x0, y0);

    // The spans replace the drawing's.
    mo_DrawSpans.del_all_records();
    for (long i = 0; i < spans; ++i) {
        auto span = std::make_unique<CKT_DrawSpan>();
        span->read_talm(file);
        add_record(span.release());
    }
    update_name();

    // Right end: the support under it and the column above it.
    if (file.read_n_fields(f) != 4) file.throw_error("%s%s", kReader, kShort);
    CVORN_Support right = mo_Support_RD;
    beam_drawing_talm::read_support(file, kReader, f[0], f[1], f[2], right);
    const double column = beam_drawing_talm::number(file, f[3]);

    // Right outer span: depth, length, height difference.
    if (file.read_n_fields(f) != 3) file.throw_error("%s%s", kReader, kShort);
    const double right_depth = beam_drawing_talm::number(file, f[0]);
    const double right_length = beam_drawing_talm::number(file, f[1]);
    const double right_height = beam_drawing_talm::number(file, f[2]);
    if (right_depth < 0.0 || right_length < 0.0)
        file.throw_error("%s 右外跨梁深與心長不可為負: %s %s", kReader, f[0].GetString(), f[1].GetString());

    mo_Support_RD = right;
    md_UpColumn_Width_R = static_cast<float>(column);
    md_RSpan_Depth = static_cast<float>(right_depth);
    md_RSpan_Length = static_cast<float>(right_length);
    md_RSpan_Relative_Height = static_cast<float>(right_height);
    return 1;
}
