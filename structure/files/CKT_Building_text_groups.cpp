// The text model file's frame lines, floor groups and member groups, and
// story-shear settings.
#include <algorithm>
#include <exception>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "frame_system.h"
#include "text_model_file.h"
#include "CKT_Building_text_buffer.h"
#include "CKT_Building_text_threads.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "frame_talm.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CKT_Drawing_Part.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_FloorGroup.h"
#include "floor_groups.h"
#include "floor_groups_read.h"
#include "CKTUI_Manager.h"
#include "string_helpers.h"
#include "union_member_index.h"

// Shared with the text model file's other sections.
CString talm_quoted(const CString& name);
long talm_long(CVORN_Ctl_CStdioFile& file, const CString& text);
double talm_double(CVORN_Ctl_CStdioFile& file, const CString& text);

namespace {

const char* const kCompleted = " :  completed !";
const char* const kNoData = " :  no data found !";

void write_line(CVORN_Ctl_CStdioFile& file, const CString& line) { file.get_file()->WriteString(line); }


// Column groups numbered on stories whose column floor-group ids are all
// unset read back with the one floor group of every story the numbering
// made (keep_numbered_floor_group). A building that has such groups and no
// column floor group at all (the floor groups a merge took from a file
// without them) says so by this line after the stories' ids; readers that
// do not know it pass over it.
const char* const kNoColumnFloorGroup = "NONE=";

bool column_side(const CRuntimeClass* cls) {
    return cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Column)) && !cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Brace));
}

bool any_column_groups(CKT_Model& b) {
    std::vector<CKT_Floor*> stories;
    b.get_FloorVector_No_Dummy_Base(stories);
    for (CKT_Floor* story : stories)
        if (story->get_Group_Columns() && !story->get_Group_Columns()->get_list().empty()) return true;
    return false;
}

// Whether the building holds column groups on stories of unset ids with no
// column floor group: the text says it, as the ids alone would read back
// the floor group of every story.
bool numbered_without_floor_group(CKT_Model& b, const CRuntimeClass* cls) {
    if (!column_side(cls)) return false;
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(b, cls);
    if (!groups || !groups->empty()) return false;
    std::vector<CKT_Floor*> stories;
    b.get_FloorVector_No_Dummy_Base(stories);
    for (CKT_Floor* story : stories)
        if (story->floorgroup_get_id(cls) != CVORN_FloorGroupID()) return false;
    return any_column_groups(b);
}

// The floor-group section of one member kind.
void write_floor_groups(CKT_Model& b, CVORN_Ctl_CStdioFile& file, const char* key, const char* note,
                        const CRuntimeClass* cls) {
    std::vector<CKT_Floor*> floors;
    b.get_FloorVector_No_Dummy_Base(floors);
    CString line;
    write_line(file, "\n");
    line.Format("%s%s  %s%s\n", file.inq_prefix().GetString(), key, file.inq_comment().GetString(), note);
    write_line(file, line);
    for (CKT_Floor* f : floors) {
        const CVORN_FloorGroupID id = f->floorgroup_get_id(cls);
        line.Format("%5s      %3ld       %3ld\n", talm_quoted(f->get_name()).GetString(), static_cast<long>(id.get_group()),
                    static_cast<long>(id.get_rank()));
        write_line(file, line);
    }
    if (numbered_without_floor_group(b, cls)) {
        line.Format("%s 1  %s...柱群組無樓層分組\n", kNoColumnFloorGroup, file.inq_comment().GetString());
        write_line(file, line);
    }
    write_line(file, "\n");
}

// Reads the floor-group lines of one kind; 0 (with the report extended)
// at a line that does not fit.
// A column section saying it has no floor group sets no_floor_group.
int read_floor_groups(CKT_Model& b, CVORN_Ctl_CStdioFile& file, const char* key, const CRuntimeClass* cls,
                      const char* word, CString& report, bool& no_floor_group) {
    file.locate_section_next(key);
    std::vector<CKT_Floor*> floors;
    b.get_FloorVector_No_Dummy_Base(floors);
    for (CKT_Floor* f : floors) {
        std::vector<CString> fields;
        const int n = file.read_n_fields(fields);
        if (n != 3) {
            // The numbers of a short line are not there to take: the group
            // reading ends here.
            report.AppendFormat("... %s reading:  key=%s, we need= %ld, yours=%ld", word, key, 3L, static_cast<long>(n));
            return 0;
        }
        if (fields[0] != f->get_name()) {
            report.AppendFormat("... %s reading:  floor name error\n", word);
            return 0;
        }
        f->floorgroup_set_id(cls, CVORN_FloorGroupID(static_cast<int16_t>(talm_long(file, fields[1])),
                                                     static_cast<int16_t>(talm_long(file, fields[2]))));
    }
    long none = 0;
    no_floor_group = column_side(cls) && file.locate_v_after(nullptr, kNoColumnFloorGroup, none) && none == 1;
    floor_groups_from_ids(b, cls);
    return 1;
}

// The group count that follows the story's name in a member-group section;
// 0 when the story has no count line.
long group_count(CVORN_Ctl_CStdioFile& file, const CString& story) {
    CString key = story;
    long count = 0;
    std::vector<CString> fields;
    const ULONGLONG at = file.get_file()->GetPosition();
    if (file.read_n_fields(fields) >= 2 && fields[0] == key) return talm_long(file, fields[1]);
    file.get_file()->Seek(static_cast<LONGLONG>(at), CFile::begin);
    return count;
}

void skip_lines(CVORN_Ctl_CStdioFile& file, long n, const char* where) {
    for (long i = 0; i < n; ++i) {
        CString line;
        if (!file.read_string(line)) {
            CString text;
            text.Format("NG:%s", where);
            CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
            return;
        }
    }
}

}  // namespace

// ---- frame lines -------------------------------------------------------------------------

// The section head and the number of frames, then each frame's block; only
// the first frame's block carries comments.
void write_talm_frame(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    CString line;
    write_line(file, "\n");
    line.Format("%sFRAME  %s...構架資訊\n", file.inq_prefix().GetString(), file.inq_comment().GetString());
    write_line(file, line);
    line.Format("%ld  %s...構架數目\n", building.get_Frames().get_count(), file.inq_comment().GetString());
    write_line(file, line);
    // Each frame's block is formatted on the writing threads into a text of
    // its own, then written in order through the file (which converts it).
    const std::vector<CKT_Frame*>& frames = building.get_Frames().get_list();
    format_blocks_in_order(
        frames.size(),
        [&](size_t i, std::string& text) {
            CKT_TextFileBuffer block(file.get_file()->GetFilePath());
            block.SetEncoding(vorn::Encoding::utf8);
            CVORN_Ctl_CStdioFile ctl;
            init_FileCtl(ctl, &block);
            vorn::frame_talm::write_talm(*frames[i], ctl, i == 0 ? 1 : 0);
            text = block.bytes();
        },
        [&](size_t, std::string& text) { file.get_file()->Write(text.data(), static_cast<UINT>(text.size())); });
}

void read_talm_frame(CKT_Model& building, CVORN_Ctl_CStdioFile& file, const char*) {
    if (CKT_Database_Channel::FileVersioni(file).compare(1, 2, 5, 0) < 0) return;
    file.locate_section_next("FRAME");
    long count = 0;
    if (!file.read_1_field(count)) file.throw_error("NG: FRAME: 沒有構架數目");
    // The members of the stories' unions found by name through an index
    // (no union is made or taken apart while the lines are read).
    const vorn::union_member_index_scope unions;
    // The blocks are read first, up to the first that does not fit, and
    // their members looked up: all at once from the lines
    // ahead when every block fits, else block by block (an error is then
    // reported as the reading in file order meets it). The file's frame lines replace
    // the model's (those the analysis model's import built, or the ones
    // read before): when the file gives again exactly the floor frames the
    // frame lines hold (a file read back onto the model it was written
    // from), those are kept as they stand; otherwise the old frame lines
    // are cleared and every floor frame is made. Then the frames are made in
    // file order, and the failure, if any, is thrown where the frame that
    // failed would have been made.
    std::vector<CKT_Frame::TalmBlock> blocks;
    std::exception_ptr failure;
    const bool at_once = vorn::frame_talm::read_talm_blocks(file, &building, count, blocks);
    if (!at_once) {
        try {
            for (long i = 1; i <= count; ++i) {
                CKT_Frame::TalmBlock block;
                vorn::frame_talm::read_talm_block(file, &building, block);
                blocks.push_back(std::move(block));
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    std::vector<CKT_FloorFrame::TalmLines*> lines;
    for (CKT_Frame::TalmBlock& block : blocks)
        for (CKT_FloorFrame::TalmLines& l : block.floors) lines.push_back(&l);
    if (!at_once)
        for (CKT_FloorFrame::TalmLines* l : lines) CKT_FloorFrame::find_talm_members(*l);
    for (CKT_FloorFrame::TalmLines* l : lines)
        if (!l->settled) CKT_FloorFrame::settle_talm_members(*l);
    CKT_Frame::TalmKeep keep;
    const bool kept = !failure && CKT_Frame::plan_talm_keep(building.get_Frames(), blocks, keep);
    if (kept) CKT_Frame::keep_talm_floor_frames(building.get_Frames(), blocks, keep);
    frame_system_clear(building);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    auto progress = [&](long i) {
        CString text;
        text.Format("%ld-%ld", count, i);
        ui->KTUI_output_strings("read_talm_frame", text, "...");
    };
    long i = 0;
    size_t taken = 0;  // blocks whose kept floor frames a frame took
    try {
        for (const CKT_Frame::TalmBlock& block : blocks) {
            progress(++i);
            auto* frame = new CKT_Frame();
            vorn::frame_talm::take_talm_block(*frame, block, kept ? &keep.kept[static_cast<size_t>(i - 1)] : nullptr);
            ++taken;
            if (!building.add_record(frame)) {
                delete frame;
                throw CString("構架名稱重複");
            }
            frame->update_label(nullptr);
            KTUI_time_difference(1, " ", "\r\n");
        }
    } catch (...) {
        // The kept floor frames of the frames not made go as the clear would
        // have taken them.
        if (kept)
            for (size_t b = taken; b < keep.kept.size(); ++b)
                for (CKT_FloorFrame* floor_frame : keep.kept[b]) delete floor_frame;
        throw;
    }
    if (failure) {
        progress(++i);
        std::rethrow_exception(failure);
    }
    // The lines read are the model's frame system.
    building.set_FrameSystem_Done(count > 0 ? 1 : 0);
    for (CRecord* node : {static_cast<CRecord*>(&building.get_Frames()), static_cast<CRecord*>(&building.get_JPoints())})
        if (node->TreeNode_inq_item()) node->node_draw_name(nullptr);
    building.get_JPoints().set_visible(0, 0);
}

// ---- floor groups and member groups ----------------------------------------------------------

namespace {

// What tells the beam groups' sections from the column groups'.
struct GroupSections {
    const char* floor_key;    // the floor-group section
    const char* floor_note;   // its note when written
    const char* floor_word;   // the word of its failure line
    const char* group_key;    // the member-group section
    bool group_required;      // a missing member-group section fails the reading
    bool clear_first;         // a story's groups go before its groups are read again
    bool completed_with_key;  // the member-group progress line names the section
    const char* skip_where;   // named when the lines of an empty story run short
};

const GroupSections kBeamGroups = {"FLOOR_GROUP_BEAM", "...梁群組命名時之樓層分組 (樓層之班&伍)", "error",
                                   "BEAM GROUP", true, true, true, "CKT_Building::read_talm_group_beam"};
const GroupSections kColumnGroups = {"FLOOR_GROUP_COLUMN", "...柱群組命名時之樓層分組 (樓層之班&伍)", "NG",
                                     "COLUMN GROUP", false, false, false, "CKT_Building::read_talm_group_column"};

// The floor groups of one member kind, then each story's member groups.
void write_groups(CKT_Model& b, CVORN_Ctl_CStdioFile& file, const GroupSections& s, const CRuntimeClass* cls,
                  const CString& heading,
                  void (CKT_Floor::*write_story)(int, const char*, int, CString&)) {
    write_floor_groups(b, file, s.floor_key, s.floor_note, cls);
    std::vector<CKT_Floor*> floors;
    b.get_FloorVector_No_Dummy_Base(floors);
    CString text = heading + "\n";
    bool first = true;
    for (CKT_Floor* f : floors) {
        (f->*write_story)(first ? 1 : 0, file.inq_comment(), 0, text);
        first = false;
    }
    write_line(file, text);
}

// Reads the floor groups and the member groups of one kind; 0 with the
// report extended when a section is missing or does not fit.
template <class G>
int read_groups(CKT_Model& b, CVORN_Ctl_CStdioFile& file, const GroupSections& s, const CRuntimeClass* cls,
                CRecords<G*>* (CKT_Floor::*groups_of)(), CString& report, const char* indent,
                bool& no_floor_group) {
    CString key = s.floor_key;
    try {
        if (!file.inq_section(key)) {
            report += indent + key + kNoData;
            return 0;
        }
        if (!read_floor_groups(b, file, key, cls, s.floor_word, report, no_floor_group)) return 0;
        report += indent + key + kCompleted;

        key = s.group_key;
        if (s.group_required && !file.inq_section(key)) {
            report += indent + key + kNoData;
            return 0;
        }
        file.locate_section_next(key);
        std::vector<CKT_Floor*> floors;
        b.get_FloorVector_No_Dummy_Base(floors);
        for (CKT_Floor* f : floors) {
            CRecords<G*>* list = (f->*groups_of)();
            // A second reading replaces the story's groups (or those of the
            // same name), so a section read twice does not double them.
            if (s.clear_first && list) list->del_all_records();
            const long n = group_count(file, f->get_name());
            if (f->is_empty() || !list) {
                skip_lines(file, n, s.skip_where);
                continue;
            }
            for (long i = 0; i < n; ++i) {
                auto* group = new G();
                try {
                    group->read_talm(file, f);
                } catch (...) {
                    delete group;
                    throw;
                }
                if (!s.clear_first)
                    if (G* old = list->search_name(group->get_name())) CRecord::del_record(old);
                if (group->is_empty() || !list->add_record(group)) delete group;
            }
        }
        report += indent + (s.completed_with_key ? key : CString()) + kCompleted;
        key.Empty();
    } catch (const CString& e) {
        if (!key.IsEmpty()) report += indent + CString("key= ") + key + "\n";
        report += indent + e;
        return 0;
    }
    return 1;
}

}  // namespace

int write_talm_group_beam(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    write_groups(building, file, kBeamGroups, RUNTIME_CLASS(CKT_Beam),
                                 inq_section_Beam_Group(file.inq_prefix(), 1, file.inq_comment()),
                                 &CKT_Floor::write_data_group_beam);
    // The beam drawings follow the beam groups.
    CKT_Drawing_Part::get().write_talm_beam_drawings(building, file);
    return 1;
}

int write_talm_group_column(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    write_groups(building, file, kColumnGroups, RUNTIME_CLASS(CKT_Column),
                                   inq_section_Column_Group(file.inq_prefix(), 1, file.inq_comment()),
                                   &CKT_Floor::write_data_group_column);
    // The column drawings follow the column groups.
    CKT_Drawing_Part::get().write_talm_column_drawings(building, file);
    return 1;
}

int read_talm_group_beam(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent) {
    bool no_floor_group = false;
    if (!read_groups<CKT_Group_Beam>(building, file, kBeamGroups, RUNTIME_CLASS(CKT_Beam), &CKT_Floor::get_Group_Beams,
                                     report, indent, no_floor_group))
        return 0;
    return read_talm_beam_drawings(building, file, report, indent);
}

int read_talm_beam_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent) {
    CString notes;
    try {
        // A file written before the drawings were kept has no block: it
        // reads none.
        if (!CKT_Drawing_Part::get().read_talm_beam_drawings(building, file, notes)) return 1;
    } catch (const CString& e) {
        report += notes;
        report += indent + e;
        return 0;
    }
    report += notes;
    report += indent + CString("$VORN_TALM DRAWING_FLOORS_BEAMS") + kCompleted;
    return 1;
}

namespace {

// Column groups are numbered over the column floor groups, which the
// numbering makes from the stories' ids when there are none: with every id
// unset, one group of every story. The ids alone read as no floor group
// (floor_groups_from_ids); a story carrying column groups tells that the
// building had that one group, and its drawings' table rows name it, unless
// the file says the building had none (kNoColumnFloorGroup).
void keep_numbered_floor_group(CKT_Model& building, bool no_floor_group) {
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, RUNTIME_CLASS(CKT_Column));
    if (no_floor_group || !groups || !groups->empty()) return;
    if (any_column_groups(building)) floorgroup_update(building, RUNTIME_CLASS(CKT_Column));
}

}  // namespace

int read_talm_group_column(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent) {
    bool no_floor_group = false;
    if (!read_groups<CKT_Group_Column>(building, file, kColumnGroups, RUNTIME_CLASS(CKT_Column),
                                       &CKT_Floor::get_Group_Columns, report, indent, no_floor_group))
        return 0;
    keep_numbered_floor_group(building, no_floor_group);
    // The column drawings follow the column groups; a file written before
    // they were kept has no block and reads none.
    try {
        if (!CKT_Drawing_Part::get().read_talm_column_drawings(building, file)) return 1;
    } catch (const CString& e) {
        report += indent + e;
        return 0;
    }
    report += indent + CString("$VORN_TALM DRAWING_FLOORS_COLUMN") + kCompleted;
    return 1;
}

// ---- story shear ----------------------------------------------------------------------------

int write_talm_ushear(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
    CVORN_Ctl_UShear& u = *building.UShear_get_ctl();
    const CString& c = file.inq_comment();
    CString line;
    write_line(file, "\n");
    line.Format("%sUSHEAR  %s...極限層剪力---地震力\n", file.inq_prefix().GetString(), c.GetString());
    write_line(file, line);
    line.Format("%5ld %5ld\n", u.ml_Floor_Start, u.ml_Floor_End);
    write_line(file, line);
    line.Format("  %s 計算範圍=[起始樓層,終止樓層]\n", c.GetString());
    write_line(file, line);
    line.Format("%s 方向  內力檔  基本載重\n", c.GetString());
    write_line(file, line);
    const char* dirs[] = {"X", "Y"};
    for (int i = 0; i < 2; ++i) {
        line.Format("%5s      %3ld  %3ld\n", dirs[i], u.mo_Seismic_Loads[i].ml_File, u.mo_Seismic_Loads[i].ml_Load);
        write_line(file, line);
    }
    const struct {
        const char* name;
        const CVORN_BasicLoad& load;
    } loads[] = {{"Dead", u.mo_Dead}, {"Live", u.mo_Live}, {"Live2", u.mo_Live2}};
    for (const auto& l : loads) {
        line.Format("%s.id= %ld\n", l.name, l.load.ml_ID);
        write_line(file, line);
        line.Format("%s.factor= %.5lf\n", l.name, l.load.md_Factor);
        write_line(file, line);
    }
    return 1;
}

int read_talm_ushear(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent) {
    const CVORN_Version& version = CKT_Database_Channel::FileVersioni(file);
    if (version.compare(1, 2, 3, 0) < 0) return 1;
    CVORN_Ctl_UShear& u = *building.UShear_get_ctl();
    try {
        file.locate_section_next("USHEAR");
        std::vector<CString> f;
        if (version.compare(1, 2, 3, 1) < 0) {
            u.ml_Floor_Start = 0;
            u.ml_Floor_End = building.get_Floors().get_count() - 1;
        } else {
            if (file.read_n_fields(f) != 2) throw CString("UShear 計算範圍之欄位不符");
            u.ml_Floor_Start = talm_long(file, f[0]);
            u.ml_Floor_End = talm_long(file, f[1]);
        }
        for (int i = 0; i < 2; ++i) {
            if (file.read_n_fields(f) != 3) throw CString("UShear 欄位不符");
            u.mo_Seismic_Loads[i].ml_File = talm_long(file, f[1]);
            u.mo_Seismic_Loads[i].ml_Load = talm_long(file, f[2]);
        }
        CVORN_BasicLoad* loads[] = {&u.mo_Dead, &u.mo_Live, &u.mo_Live2};
        const char* names[] = {"Dead", "Live", "Live2"};
        for (int i = 0; i < 3; ++i) {
            CString key;
            key.Format("%s.id=", names[i]);
            file.locate_v_after("USHEAR", key, loads[i]->ml_ID);
            key.Format("%s.factor=", names[i]);
            file.locate_v_after("USHEAR", key, loads[i]->md_Factor);
        }
    } catch (const CString& e) {
        report += indent + CString("key= USHEAR\n") + indent + e;
        return 0;
    }
    report += indent + CString("USHEAR") + kCompleted;
    return 1;
}
