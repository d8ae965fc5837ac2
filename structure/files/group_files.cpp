/*
 * Turns beam and column groups into the text of a group file, takes such a file back, and counts
 * per story which members have a group. group_file_text only builds a string; write_text_file puts
 * it on disk as a separate step. read_group_file goes the other way: it finds the section of the
 * assigner's kind, reads block after block, and hands each member name to the GroupAssigner
 * together with the caller's UndoStep. The two report functions only read the model, and a member
 * counts as numbered when its group pointer is set.
 */
#include "group_files.h"

#include <cstdlib>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building_text_buffer.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"
#include "record_rules_guard.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_FloorGroup.h"
#include "replacing_file.h"
#include "string_helpers.h"
#include "text_model_file.h"

namespace vorn::numbering {

namespace {

// Zero passes, a negative number does not; n may have been written even when the answer is false.
bool whole_count(const CString& text, long& n) {
    return text_to_long(text.str(), n) && n >= 0;
}

// Whether the stories' column groups are alike: the rows of their blocks
// (group names and members) the same.
bool stories_hold_same_column_groups(const std::vector<CKT_Floor*>& stories) {
    // Cuts off the block's first line, which carries the story's own label and would make any two
    // stories differ. A block without a line break counts as having no rows.
    auto rows = [](CKT_Floor& story) {
        CString block;
        story.write_data_group_column(0, "", 0, block);
        const int cut = block.Find('\n');
        return cut < 0 ? CString() : block.Mid(cut + 1);
    };
    // Comparing with the first story is enough, as equality carries over to the rest. With no
    // story or one the loop does not run, so the answer is true and front() is not reached on an
    // empty list.
    for (size_t k = 1; k < stories.size(); ++k)
        if (rows(*stories[k]) != rows(*stories.front())) return false;
    return true;
}

}  // namespace

CString group_file_text(CKT_Model& building, MemberKind kind, const std::vector<CVORN_FloorGroup>& groups,
                        const std::vector<int>& flags, int annotate) {
    // The control data is written through a file controller, so it goes into this buffer in
    // memory, while the section and its blocks are appended to text; the last line joins the two.
    CKT_TextFileBuffer buffer("group file");
    buffer.SetEncoding(vorn::Encoding::utf8);
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &buffer);
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    if (CKT_Database_Channel* channel = building.get_database_channel())
        channel->write_control_data(ctl, static_cast<long>(floors.size()));
    CString text = kind == MemberKind::beam ? inq_section_Beam_Group(ctl.inq_prefix(), annotate, ctl.inq_comment())
                                            : inq_section_Column_Group(ctl.inq_prefix(), annotate, ctl.inq_comment());
    text += "\n";
    bool first = true;
    for (size_t i = 0; i < groups.size(); ++i) {
        // Flags go with groups by position, and a group beyond the end of flags is left out: with
        // three groups and flags 1, 0 only the first is written.
        if (i >= flags.size() || !flags[i]) continue;
        const CVORN_FloorGroup& g = groups[i];
        CKT_Floor* own = kind == MemberKind::beam && g.get_floor_open() ? g.get_floor_open()
                         : g.get_floors().empty()                      ? nullptr
                                                                       : g.get_floors().front();
        // Skipped before first is cleared, so the explanatory comments go to the first block
        // really written, not to a group without a story.
        if (!own) continue;
        const int comments = first && annotate ? 1 : 0;
        first = false;
        if (kind == MemberKind::beam) {
            own->write_data_group_beam(comments, ctl.inq_comment(), 1, text);
            continue;
        }
        // One block for the floor group when its stories hold the same
        // groups; else a block per story under its own name, so that the
        // file read back gives every story its own groups (a lower story
        // with columns of its own keeps them).
        std::vector<CKT_Floor*> stories;
        for (CKT_Floor* f : g.get_floors())
            if (f) stories.push_back(f);
        if (stories_hold_same_column_groups(stories)) {
            own->write_data_group_column(comments, ctl.inq_comment(), 1, text);
            continue;
        }
        // The 0 passed here labels each block with its own story, where the 1 above labels it with
        // the floor group's stories.
        for (size_t k = 0; k < stories.size(); ++k)
            stories[k]->write_data_group_column(k == 0 ? comments : 0, ctl.inq_comment(), 0, text);
    }
    return CString(buffer.bytes().c_str()) + text;
}

void write_text_file(const CString& path, const CString& text) {
    vorn::ReplacingFile file;
    std::string error;
    CString failed;
    failed.Format("NG:fail to open %s", path.GetString());
    if (!file.open(path.str(), &error)) throw failed;
    try {
        file.WriteString(text);
        file.Close();
    } catch (const CString&) {
        // Gives up the unfinished replacement, so a failed write does not take the place of the
        // file at path.
        file.Abort();
        throw failed;
    }
}

long read_group_file(CKT_Model& building, GroupAssigner& assigner, const CString& path, UndoStep& step) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        CString text;
        text.Format("NG: 開檔失敗, file=%s", path.GetString());
        throw text;
    }
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &file);
    long changed = 0;
    try {
        ctl.scan_all_sections();
        // The control data says which program and version wrote the file;
        // the groups do not depend on it.
        CString type, version;
        if (ctl.inq_section("POSTPROCESSOR FILES")) {
            ctl.locate_v_after("POSTPROCESSOR FILES", "TYPE=", type);
            ctl.locate_v_after("POSTPROCESSOR FILES", "FILE VERSION=", version);
        }
        // Looking up the control data can move the reading position, so the search for the group
        // section starts again from the top.
        ctl.rewind();
        const bool beams = assigner.kind() == MemberKind::beam;
        ctl.locate_section_next(beams ? "BEAM GROUP" : "COLUMN GROUP");
        CString line;
        // Each turn takes one block: its head line here, then its n groups from the same
        // controller, which leaves the next read at the following head. A wrong count would
        // therefore make group lines be taken for a head.
        while (ctl.read_string(line)) {
            std::vector<CString> tokens;
            string_2_tokens(line, tokens, ctl.inq_separators());
            if (tokens.empty()) continue;
            long n = 0;
            if (tokens.size() < 2 || !whole_count(tokens.back(), n)) {
                CString text;
                text.Format("NG: no such floor \"%s\", processing stopped", line.GetString());
                throw text;
            }
            std::vector<CKT_Floor*> floors;
            // The last token is the count, so the loop stops before it: a line split into 2F, 3F
            // and 4 gives two stories and n = 4.
            for (size_t i = 0; i + 1 < tokens.size(); ++i) {
                CKT_Floor* f = building.get_floor(tokens[i]);
                if (!f) {
                    CString text;
                    text.Format("NG: no such floor \"%s\", processing stopped", line.GetString());
                    throw text;
                }
                floors.push_back(f);
            }
            for (long k = 0; k < n; ++k) {
                CString name;
                if (beams) {
                    std::vector<CString> forward, reverse;
                    CKT_Group_Beam::read_talm_(ctl, name, forward, reverse);
                    if (name.IsEmpty()) throw CString("NG: 群組名稱空白");
                    // The last number but the step tells the two lists apart: 0 for forward beams,
                    // 1 for reverse ones. Columns have one list and pass 0.
                    for (const CString& m : forward) changed += assigner.assign_by_name(floors, m, name, 0, step);
                    for (const CString& m : reverse) changed += assigner.assign_by_name(floors, m, name, 1, step);
                } else {
                    std::vector<CString> members;
                    CKT_Group_Column::read_talm_(ctl, name, members);
                    if (name.IsEmpty()) throw CString("NG: 群組名稱空白");
                    for (const CString& m : members) changed += assigner.assign_by_name(floors, m, name, 0, step);
                }
            }
        }
    } catch (...) {
        file.Close();
        throw;
    }
    file.Close();
    return changed;
}

CString column_numbering_summary(CKT_Model& building) {
    CString t = "      樓層    柱總數  已編號數  未編號數  未編號名\n";
    t.AppendFormat("%s\n", std::string(60, '-').c_str());
    bool first = true;
    for (CKT_Floor* f : building.get_Floors().get_list()) {
        if (!first) t += "\n";
        first = false;
        std::vector<CRecord*> records;
        {
            // The inner braces end the guard's life right after the selection, so it covers
            // select_record alone.
            record_rules_guard rules(RUNTIME_CLASS(CKT_Member_Line), 2, 1);
            f->select_record(records, 1);
        }
        unsigned long numbered = 0;
        std::vector<CString> unnumbered;
        for (CRecord* r : records) {
            auto* m = dynamic_cast<CKT_Member_Line*>(r);
            // Braces are counted along with columns; other selected records are passed over and
            // enter neither number.
            if (!m || !(m->IsKindOf(RUNTIME_CLASS(CKT_Column)) || m->IsKindOf(RUNTIME_CLASS(CKT_Brace)))) continue;
            if (m->get_mpGroup())
                ++numbered;
            else
                unnumbered.push_back(m->get_name());
        }
        t.AppendFormat("%10s  %8lu  %8lu  %8lu", f->get_name().GetString(),
                       numbered + static_cast<unsigned long>(unnumbered.size()), numbered,
                       static_cast<unsigned long>(unnumbered.size()));
        for (size_t i = 0; i < unnumbered.size(); ++i) {
            // Ten names to a line: the eleventh (i = 10) starts a new line behind 42 blanks.
            if (i > 0 && i % 10 == 0) t.AppendFormat("\n%42s", " ");
            t.AppendFormat(" %s", unnumbered[i].GetString());
        }
        t += "\n";
    }
    return t;
}

CString beam_numbering_report(CKT_Model& building) {
    CString t = "      樓層  梁總數  已編號  未編號\n";
    t.AppendFormat("%s\n", std::string(35, '-').c_str());
    bool first = true;
    for (CKT_Floor* f : building.get_Floors().get_list()) {
        // Each row already ends in a line break, so this one leaves a blank line between stories
        // and none after the last.
        if (!first) t += "\n";
        first = false;
        unsigned long grouped = 0, all = 0;
        for (CKT_Beam* b : f->get_Beams().get_list()) {
            ++all;
            if (b->get_mpGroup()) ++grouped;
        }
        // The difference cannot fall below zero, as all grows with every beam and grouped only
        // with some: 20 beams, 14 of them grouped, print 20, 14 and 6.
        t.AppendFormat("%10s  %6lu  %6lu  %6lu\n", f->get_name().GetString(), all, grouped, all - grouped);
    }
    return t;
}

}  // namespace vorn::numbering
