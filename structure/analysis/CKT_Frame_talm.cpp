// A frame line's block of the text model file.
#include <atomic>
#include <limits>
#include <string_view>
#include <vector>

#include "CKT_Frame.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "string_helpers.h"

// Shared with the text model file's other sections.
CString talm_quoted(const CString& name);
long talm_long(CVORN_Ctl_CStdioFile& file, const CString& text);
double talm_double(CVORN_Ctl_CStdioFile& file, const CString& text);

namespace {

// The fields of the one-line form of earlier files: name, start x y z, end
// x y z, floor-frame count.
constexpr int kOneLineFields = 8;

void write_point(CStdioFile& out, const MKT_Vector3d& p, const char* comment, const CString& marker, int comments) {
    CString line;
    line.Format("%15.5lf %15.5lf %15.5lf", p.x, p.y, p.z);
    if (comments) line.AppendFormat(" %s %s", marker.GetString(), comment);
    out.WriteString(line + "\n");
}

MKT_Vector3d read_point(CVORN_Ctl_CStdioFile& file, const char* what) {
    std::vector<double> v;
    const int n = file.read_n_fields_0(v);
    if (n != 3) file.throw_error("NG: FRAME %s: need= %ld, yours=%ld", what, 3L, static_cast<long>(n < 0 ? 0 : n));
    return MKT_Vector3d(v[0], v[1], v[2]);
}

}  // namespace

void CKT_Frame::write_talm(CVORN_Ctl_CStdioFile& file, int comments) {
    CStdioFile& out = *file.get_file();
    const CString& marker = file.inq_comment();
    CString line = talm_quoted(get_name());
    if (comments) line.AppendFormat("  %s name", marker.GetString());
    out.WriteString(line + "\n");
    write_point(out, mo_Start, "moPt_Start", marker, comments);
    write_point(out, mo_End, "moPt_Stop", marker, comments);
    write_point(out, moEyeFrom, "moEyeFrom", marker, comments);
    write_point(out, moEyeTo, "moEyeTo", marker, comments);
    write_point(out, mo_U, "mo_Uaxis", marker, comments);
    write_point(out, mo_V, "mo_Vaxis", marker, comments);
    write_point(out, mo_W, "mo_Waxis", marker, comments);
    line.Format("%15.5lf", md_Degree_PlaneNormal);
    if (comments) line.AppendFormat(" %32s md_Degree_PlaneNormal", marker.GetString());
    out.WriteString(line + "\n");
    line.Format("   %ld", mo_FloorFrames.get_count());
    if (comments) line.AppendFormat(" %s...樓層數", marker.GetString());
    out.WriteString(line + "\n");
    // Only the first floor frame of a commented block carries comments.
    int floor_comments = comments;
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list()) {
        floor_frame->write_talm(file, floor_comments);
        floor_comments = 0;
    }
}

int CKT_Frame::read_talm(CVORN_Ctl_CStdioFile& file, CKT_Building* building) {
    TalmBlock block;
    read_talm_block(file, building, block);
    for (CKT_FloorFrame::TalmLines& lines : block.floors) {
        CKT_FloorFrame::find_talm_members(lines);
        CKT_FloorFrame::settle_talm_members(lines);
    }
    take_talm_block(block);
    return 1;
}

void CKT_Frame::read_talm_block(CVORN_Ctl_CStdioFile& file, CKT_Building* building, TalmBlock& block) {
    std::vector<CString> head;
    const int fields = file.read_n_fields(head);
    if (fields == 0) file.throw_error("NG: FRAME: 沒有構架名稱");
    block.name = head[0];
    long count = 0;
    if (fields == kOneLineFields) {
        // The one-line form keeps only the ends: the axes follow from them.
        block.one_line = true;
        block.points[0] = MKT_Vector3d(talm_double(file, head[1]), talm_double(file, head[2]), talm_double(file, head[3]));
        block.points[1] = MKT_Vector3d(talm_double(file, head[4]), talm_double(file, head[5]), talm_double(file, head[6]));
        count = talm_long(file, head[7]);
    } else {
        static const char* const names[] = {"moPt_Start", "moPt_Stop", "moEyeFrom", "moEyeTo",
                                            "mo_Uaxis",   "mo_Vaxis",  "mo_Waxis"};
        for (int k = 0; k < 7; ++k) block.points[k] = read_point(file, names[k]);
        if (!file.read_1_field(block.degree)) file.throw_error("NG: FRAME: 沒有 md_Degree_PlaneNormal");
        if (!file.read_1_field(count)) file.throw_error("NG: FRAME: 沒有樓層數");
    }
    if (count < 0) file.throw_error("NG: FRAME: 樓層數=%ld", count);
    for (long k = 0; k < count; ++k) {
        CKT_FloorFrame::TalmLines lines;
        CKT_FloorFrame::read_talm_lines(file, building, lines);
        block.floors.push_back(std::move(lines));
    }
}

namespace {

// The head of a block from the lines ahead, as read_talm_block reads it:
// false where that would throw. at moves past the head.
bool parse_talm_head(const std::vector<CVORN_Ctl_CStdioFile::DataLine>& lines, size_t& at, const char* separators,
                     CKT_Frame::TalmBlock& block, long& count) {
    std::vector<CString> f;
    auto next = [&]() {
        if (at == lines.size()) return -1;
        return string_2_tokens(CString(lines[at++].text).GetString(), f, separators);
    };
    const int fields = next();
    if (fields <= 0) return false;
    block.name = f[0];
    auto number = [&](size_t i, double& v) { return text_to_double(f[i].view(), v); };
    if (fields == kOneLineFields) {
        block.one_line = true;
        double v[6];
        for (size_t i = 0; i < 6; ++i)
            if (!number(i + 1, v[i])) return false;
        block.points[0] = MKT_Vector3d(v[0], v[1], v[2]);
        block.points[1] = MKT_Vector3d(v[3], v[4], v[5]);
        return text_to_long(f[7].view(), count);
    }
    for (MKT_Vector3d& point : block.points) {
        double v[3];
        if (next() != 3 || !number(0, v[0]) || !number(1, v[1]) || !number(2, v[2])) return false;
        point = MKT_Vector3d(v[0], v[1], v[2]);
    }
    return next() > 0 && number(0, block.degree) && next() > 0 && text_to_long(f[0].view(), count);
}

}  // namespace

bool CKT_Frame::read_talm_blocks(CVORN_Ctl_CStdioFile& file, CKT_Building* building, long count,
                                 std::vector<TalmBlock>& blocks) {
    blocks.clear();
    std::vector<CVORN_Ctl_CStdioFile::DataLine> lines;
    file.peek_data_lines(lines, std::numeric_limits<size_t>::max());
    // Every block takes a line at least.
    if (count < 0 || static_cast<size_t>(count) > lines.size()) return false;
    const char* separators = file.inq_separators().GetString();
    const size_t per = CKT_FloorFrame::talm_line_count();
    size_t at = 0;
    blocks.resize(static_cast<size_t>(count));
    // Each floor frame's lines and where they start.
    std::vector<std::pair<CKT_FloorFrame::TalmLines*, size_t>> floors;
    for (TalmBlock& block : blocks) {
        long n = 0;
        if (!parse_talm_head(lines, at, separators, block, n) || n < 0 ||
            static_cast<size_t>(n) > (lines.size() - at) / per) {
            blocks.clear();
            return false;
        }
        block.floors.resize(static_cast<size_t>(n));
        for (CKT_FloorFrame::TalmLines& l : block.floors) {
            floors.emplace_back(&l, at);
            at += per;
        }
    }
    std::atomic<bool> fit{true};
    CKT_FloorFrame::talm_in_parts(floors.size(), [&](size_t from, size_t to) {
        std::string_view text[5];
        for (size_t i = from; i < to && fit.load(std::memory_order_relaxed); ++i) {
            const auto& [l, first] = floors[i];
            for (size_t k = 0; k < per; ++k) text[k] = lines[first + k].text;
            if (!CKT_FloorFrame::parse_talm_lines(text, building, separators, *l)) {
                fit.store(false, std::memory_order_relaxed);
                return;
            }
            CKT_FloorFrame::find_talm_members(*l);
            CKT_FloorFrame::settle_talm_members_found(*l);
        }
    });
    if (!fit.load()) {
        blocks.clear();
        return false;
    }
    if (at > 0) file.pass_line(lines[at - 1]);
    return true;
}

void CKT_Frame::take_talm_block(const TalmBlock& block, const std::vector<CKT_FloorFrame*>* kept) {
    set_name(block.name);
    if (block.one_line) {
        init_data(block.points[0], block.points[1]);
    } else {
        mo_Start = block.points[0];
        mo_End = block.points[1];
        moEyeFrom = block.points[2];
        moEyeTo = block.points[3];
        mo_U = block.points[4];
        mo_V = block.points[5];
        mo_W = block.points[6];
        md_Degree_PlaneNormal = block.degree;
    }
    for (size_t k = 0; k < block.floors.size(); ++k) {
        CKT_FloorFrame* floor_frame = kept ? (*kept)[k] : nullptr;
        if (!floor_frame) {
            floor_frame = new CKT_FloorFrame();
            floor_frame->take_talm_lines(block.floors[k]);
        }
        if (floor_frame->is_empty() || !add_record(floor_frame)) delete floor_frame;
    }
}
