// A frame line's block of the text model file.
#include <limits>
#include <string_view>
#include <vector>

#include "CKT_Database_Channel.h"
#include "CKT_Frame.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "frame_talm.h"
#include "string_helpers.h"
#include "talm_line_source.h"

// Shared with the text model file's other sections.
CString talm_quoted(const CString& name);

namespace {

// The fields of the one-line form of earlier files: name, start x y z, end
// x y z, floor-frame count.
constexpr int kOneLineFields = 8;

// The single space between the number fields keeps them separate even when a value fills or
// exceeds its 15 columns. Five decimals are kept, so 1.234567 goes out as 1.23457 and reads back
// as that.
void write_point(CStdioFile& out, const MKT_Vector3d& p, const char* comment, const CString& marker, int comments) {
    CString line;
    line.Format("%15.5lf %15.5lf %15.5lf", p.x, p.y, p.z);
    if (comments) line.AppendFormat(" %s %s", marker.GetString(), comment);
    out.WriteString(line + "\n");
}

// A block's head from either source (talm_line_source.h): its name, then
// the seven points, the degree and the floor-frame count, or the one-line
// form; the count not negative.
template <class Lines>
bool read_head(Lines& in, CKT_Frame::TalmBlock& block, long& count) {
    // The number of fields on the first line alone decides the form. "F1 0 0 0 10 0 0 3" has
    // eight, so it gives start (0,0,0), end (10,0,0) and 3 floor frames; with any other number the
    // first field is the name and the rest of the line is ignored.
    std::vector<CString> f;
    const int fields = in.next(f);
    if (fields == 0) return in.fail("NG: FRAME: 沒有構架名稱");
    block.name = f[0];
    if (fields == kOneLineFields) {
        // The one-line form keeps only the ends: the axes follow from them.
        block.one_line = true;
        double v[6];
        for (size_t i = 0; i < 6; ++i)
            if (!text_to_double(f[i + 1].view(), v[i])) return in.fail("NG: not a number: %s", f[i + 1].GetString());
        block.points[0] = MKT_Vector3d(v[0], v[1], v[2]);
        block.points[1] = MKT_Vector3d(v[3], v[4], v[5]);
        if (!text_to_long(f[7].view(), count)) return in.fail("NG: not an integer: %s", f[7].GetString());
    } else {
        static const char* const names[] = {"moPt_Start", "moPt_Stop", "moEyeFrom", "moEyeTo",
                                            "mo_Uaxis",   "mo_Vaxis",  "mo_Waxis"};
        // The points are told apart by position alone, so this order must stay the same as the one
        // in which write_talm puts them out.
        for (int k = 0; k < 7; ++k) {
            // A line of numbers, exactly three.
            const int n = in.next(f);
            double v[3];
            for (int i = 0; i < n; ++i) {
                double x = 0;
                if (!text_to_double(f[i].view(), x)) return in.fail("NG: not a number: \"%s\"", f[i].GetString());
                // Fields past the third are still checked as numbers but not stored, which keeps v
                // within bounds. A bad number is thus reported before a wrong field count.
                if (i < 3) v[i] = x;
            }
            if (n != 3) return in.fail("NG: FRAME %s: need= %ld, yours=%ld", names[k], 3L, static_cast<long>(n));
            block.points[k] = MKT_Vector3d(v[0], v[1], v[2]);
        }
        // The degree's and the count's first field alone count.
        if (in.next(f) == 0) return in.fail("NG: FRAME: 沒有 md_Degree_PlaneNormal");
        if (!text_to_double(f[0].view(), block.degree)) return in.fail("NG: not a number: \"%s\"", f[0].GetString());
        if (in.next(f) == 0) return in.fail("NG: FRAME: 沒有樓層數");
        if (!text_to_long(f[0].view(), count)) return in.fail("NG: not a whole number: \"%s\"", f[0].GetString());
    }
    if (count < 0) return in.fail("NG: FRAME: 樓層數=%ld", count);
    return true;
}

}  // namespace

namespace vorn::frame_talm {

// Writes in the order read_head expects: name, seven points, degree, floor-frame count, then the
// floor frames themselves. A change of order or of line count here needs the same change there.
// The one-line form is read but not written.
void write_talm(CKT_Frame& frame, CVORN_Ctl_CStdioFile& file, int comments) {
    CStdioFile& out = *file.get_file();
    const CString& marker = file.inq_comment();
    CString line = talm_quoted(frame.get_name());
    if (comments) line.AppendFormat("  %s name", marker.GetString());
    out.WriteString(line + "\n");
    MKT_Vector3d eye_from, eye_to, up, u, v, w;
    frame.get_viewing(eye_from, eye_to, up);
    frame.get_UVW(&u, &v, &w);
    write_point(out, frame.get_start(), "moPt_Start", marker, comments);
    write_point(out, frame.get_end(), "moPt_Stop", marker, comments);
    write_point(out, eye_from, "moEyeFrom", marker, comments);
    write_point(out, eye_to, "moEyeTo", marker, comments);
    write_point(out, u, "mo_Uaxis", marker, comments);
    write_point(out, v, "mo_Vaxis", marker, comments);
    write_point(out, w, "mo_Waxis", marker, comments);
    line.Format("%15.5lf", frame.get_Degree_PlaneNormal());
    if (comments) line.AppendFormat(" %32s md_Degree_PlaneNormal", marker.GetString());
    out.WriteString(line + "\n");
    line.Format("   %ld", frame.get_FloorFrames().get_count());
    if (comments) line.AppendFormat(" %s...樓層數", marker.GetString());
    out.WriteString(line + "\n");
    // Only the first floor frame of a commented block carries comments.
    int floor_comments = comments;
    for (CKT_FloorFrame* floor_frame : frame.get_FloorFrames().get_list()) {
        floor_frame->write_talm(file, floor_comments);
        floor_comments = 0;
    }
}

// The whole block is read into a local first and the frame is changed last, so an exception during
// reading leaves the frame as it was. Each floor frame's members are found before they are
// settled. The result is 1 whenever the call returns.
int read_talm(CKT_Frame& frame, CVORN_Ctl_CStdioFile& file, CKT_Model* building) {
    CKT_Frame::TalmBlock block;
    read_talm_block(file, building, block);
    for (CKT_FloorFrame::TalmLines& lines : block.floors) {
        CKT_FloorFrame::find_talm_members(lines);
        CKT_FloorFrame::settle_talm_members(lines);
    }
    take_talm_block(frame, block);
    return 1;
}

// Floor frames are appended to the block, so it should come in empty. Their members are not looked
// up here; read_talm does that afterwards.
void read_talm_block(CVORN_Ctl_CStdioFile& file, CKT_Model* building, CKT_Frame::TalmBlock& block) {
    TalmFileLines in(file);
    // Starting from 0 means that no floor frame is read unless the head has supplied a count.
    long count = 0;
    read_head(in, block, count);
    for (long k = 0; k < count; ++k) {
        CKT_FloorFrame::TalmLines lines;
        CKT_FloorFrame::read_talm_lines(file, building, lines);
        block.floors.push_back(std::move(lines));
    }
}

// Reads count blocks in two passes over peeked lines: first the heads, noting where each floor
// frame's lines begin, then the floor frames. On false, blocks is empty and pass_line has not been
// called; on true, the file is moved past the last line used.
bool read_talm_blocks(CVORN_Ctl_CStdioFile& file, CKT_Model* building, long count,
                      std::vector<CKT_Frame::TalmBlock>& blocks) {
    blocks.clear();
    std::vector<CVORN_Ctl_CStdioFile::DataLine> lines;
    file.peek_data_lines(lines, std::numeric_limits<size_t>::max());
    // Every block takes a line at least.
    if (count < 0 || static_cast<size_t>(count) > lines.size()) return false;
    const char* separators = file.inq_separators().GetString();
    const size_t per = CKT_FloorFrame::talm_line_count(CKT_Database_Channel::FileVersioni(file));
    TalmPeekedLines<CVORN_Ctl_CStdioFile::DataLine> in(lines.data(), lines.size(), separators);
    // Sized once, before addresses of floor entries are collected below. Growing this vector or a
    // block's floors later would leave those pointers dangling.
    blocks.resize(static_cast<size_t>(count));
    // Each floor frame's lines and where they start.
    std::vector<std::pair<CKT_FloorFrame::TalmLines*, size_t>> floors;
    for (CKT_Frame::TalmBlock& block : blocks) {
        long n = 0;
        // Dividing the lines left, instead of multiplying n, cannot overflow and bounds the resize
        // that follows. With 10 lines left and 3 lines per floor frame, n may be 3 at most.
        if (!read_head(in, block, n) || static_cast<size_t>(n) > in.left() / per) {
            blocks.clear();
            return false;
        }
        block.floors.resize(static_cast<size_t>(n));
        for (CKT_FloorFrame::TalmLines& l : block.floors) {
            floors.emplace_back(&l, in.taken());
            // The lines are skipped unparsed, so the next head is found from the line count alone.
            // A wrong per would make every later head start at the wrong line.
            in.pass(per);
        }
    }
    const size_t at = in.taken();
    // One view for each line of a floor frame, pointing into lines, so per may not exceed five and
    // lines must outlive the loop.
    std::string_view text[5];
    for (const auto& [l, first] : floors) {
        for (size_t k = 0; k < per; ++k) text[k] = lines[first + k].text;
        // The short way: when it succeeds the entry is finished. Otherwise the same lines go
        // through parse, find and settle, and only a failed parse gives up the whole read.
        if (CKT_FloorFrame::settle_talm_views(text, per, building, separators, *l)) continue;
        if (!CKT_FloorFrame::parse_talm_lines(text, per, building, separators, *l)) {
            blocks.clear();
            return false;
        }
        CKT_FloorFrame::find_talm_members(*l);
        CKT_FloorFrame::settle_talm_members_found(*l);
    }
    // at counts the lines taken, so the last one used is at - 1. With a count of 0 nothing was
    // taken and there is no line to pass.
    if (at > 0) file.pass_line(lines[at - 1]);
    return true;
}

// Fills the frame from a block whose members are already settled. A kept list must have an entry
// for each floor frame of the block, in the same order; a null entry, or no list at all, makes a
// new floor frame from the block's lines.
void take_talm_block(CKT_Frame& frame, const CKT_Frame::TalmBlock& block,
                     const std::vector<CKT_FloorFrame*>* kept) {
    frame.set_name(block.name);
    if (block.one_line) {
        // The other five points and the degree were not read for this form, so they must not be
        // used here.
        frame.init_data(block.points[0], block.points[1]);
    } else {
        frame.set_geometry(block.points, block.degree);
    }
    for (size_t k = 0; k < block.floors.size(); ++k) {
        CKT_FloorFrame* floor_frame = kept ? (*kept)[k] : nullptr;
        if (!floor_frame) {
            floor_frame = new CKT_FloorFrame();
            floor_frame->take_talm_lines(block.floors[k]);
        }
        // The frame takes over a floor frame when add_record returns true. An empty or refused one
        // is deleted here, including one that came from kept, so the caller must not use those
        // pointers afterwards.
        if (floor_frame->is_empty() || !frame.add_record(floor_frame)) delete floor_frame;
    }
}

}  // namespace vorn::frame_talm
