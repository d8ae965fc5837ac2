// Merging another model into the building: stories paired by name, members
// by the positions of their end joints.
#include <cmath>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Model.h"
#include "building_merge.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "text_model_file.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CTALM_Building2.h"
#include "floor_groups_read.h"
#include "string_helpers.h"

namespace {

// Whether two points coincide within tol: in plan (mode 2) or in space.
bool same_point(const MKT_Vector3d& a, const MKT_Vector3d& b, long mode, double tol) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = mode == 2 ? 0.0 : a.z - b.z;
    return dx * dx + dy * dy + dz * dz <= tol * tol;
}

// The destination members of kind T whose two ends lie on the source
// member's two ends (either way round).
template <class T, class M>
void members_between(const std::vector<M*>& candidates, CKT_Member_Line* source, long mode, double tol,
                     std::vector<T*>& out) {
    out.clear();
    MKT_Vector3d si, sj;
    source->get_ends_IJ(si, sj);
    for (M* m : candidates) {
        auto* t = dynamic_cast<T*>(m);
        if (!t) continue;
        MKT_Vector3d di, dj;
        t->get_ends_IJ(di, dj);
        if ((same_point(si, di, mode, tol) && same_point(sj, dj, mode, tol)) ||
            (same_point(si, dj, mode, tol) && same_point(sj, di, mode, tol)))
            out.push_back(t);
    }
}

// The continuous beam of the story's chain of RC beams that covers the
// source beam end to end, in order along it; null when no chain of two or
// more single RC beams covers it.
CKT_Beam_RC_Union* union_over(CKT_Floor* story, CKT_Member_Line* source, long mode, double tol) {
    MKT_Vector3d p1, p2;
    source->get_ends_IJ(p1, p2);
    std::vector<CKT_Beam*> chain;
    story->search_beams(p1, p2, mode, tol, chain);
    if (chain.size() < 2) return nullptr;
    for (CKT_Beam* b : chain)
        if (!dynamic_cast<CKT_Beam_RC*>(b) || b->inq_source() == SOURCE_UNION) return nullptr;
    return story->create_1_union_beam(chain);
}

// The stacked column of the story's RC columns between the source column's
// two ends, bottom first, as the only entry; the single column when just one
// lies there; empty when none does or a stacked column cannot be made of them.
std::vector<CKT_Column_RC*> column_union_over(CKT_Floor* story, CKT_Member_Line* source, double tol) {
    MKT_Vector3d p1, p2;
    source->get_ends_IJ(p1, p2);
    std::vector<CKT_Column*> between;
    story->search_columns(p1, p2, tol, between);
    std::vector<CKT_Column*> columns;
    for (CKT_Column* c : between)
        if (dynamic_cast<CKT_Column_RC*>(c)) columns.push_back(c);
    if (columns.size() == 1) return {static_cast<CKT_Column_RC*>(columns.front())};
    for (CKT_Column* c : columns)
        if (c->inq_source() == SOURCE_UNION) return {};
    if (columns.size() < 2) return {};
    CKT_Column_RC_Union* u = story->create_1_union_column(columns);
    if (!u) return {};
    return {u};
}

CString member_text(CKT_Floor* story, CKT_Member_Line* m, const char* why) {
    CString s;
    s.Format("%s %s%s", story->get_name().GetString(), m->get_name().GetString(), why);
    return s;
}

// Every source story with the destination story of its name; the others are
// listed once.
template <class F>
void for_paired_stories(CTALM_Building2& pair, F&& f) {
    for (CKT_Floor* src : pair.mp_Source->get_Floors().get_list()) {
        CKT_Floor* des = pair.convert_2_des(src);
        if (!des) {
            bool listed = false;
            for (const CString& n : pair.mo_Unmatched_Stories) listed = listed || n == src->get_name();
            if (!listed) pair.mo_Unmatched_Stories.push_back(src->get_name());
            continue;
        }
        f(src, des);
    }
}

}  // namespace

// ---- the pair -------------------------------------------------------------------------------

CKT_Beam* CTALM_Building2::convert_2_des(CKT_Beam* beam) const {
    const auto it = mo_Beams.find(beam);
    return it == mo_Beams.end() ? nullptr : it->second;
}

CKT_Column* CTALM_Building2::convert_2_des(CKT_Column* column) const {
    const auto it = mo_Columns.find(column);
    return it == mo_Columns.end() ? nullptr : it->second;
}

CKT_Floor* CTALM_Building2::convert_2_des(CKT_Floor* story) const {
    return story && mp_Destination ? mp_Destination->get_floor(story->get_name()) : nullptr;
}

void CTALM_Building2::convert_src_2_des_beams(const std::vector<CKT_Beam_RC*>& source,
                                              std::vector<CKT_Beam_RC*>& out) const {
    out.clear();
    for (CKT_Beam_RC* b : source)
        if (auto* d = dynamic_cast<CKT_Beam_RC*>(convert_2_des(static_cast<CKT_Beam*>(b)))) out.push_back(d);
}

void CTALM_Building2::convert_src_2_des_columns(const std::vector<CKT_Column_RC*>& source,
                                                std::vector<CKT_Column_RC*>& out) const {
    out.clear();
    for (CKT_Column_RC* c : source)
        if (auto* d = dynamic_cast<CKT_Column_RC*>(convert_2_des(static_cast<CKT_Column*>(c)))) out.push_back(d);
}

void CTALM_Building2::inq_info(CString& text) const {
    text += "異動資訊:\n";
    text.AppendFormat("  主檔名稱: %s\n", mo_Destination_File.GetString());
    text.AppendFormat("  外檔名稱: %s\n", mo_Source_File.GetString());
    text.AppendFormat("  匹配梁數: %5ld\n", static_cast<long>(mo_Beams.size()));
    text.AppendFormat("  匹配柱數: %5ld\n", static_cast<long>(mo_Columns.size()));
    auto list = [&text](const char* title, const std::vector<CString>& items) {
        if (items.empty()) return;
        text.AppendFormat("  %s: %5ld\n", title, static_cast<long>(items.size()));
        for (const CString& s : items) text.AppendFormat("    %s\n", s.GetString());
    };
    list("未匹配樓層", mo_Unmatched_Stories);
    list("未匹配梁", mo_Unmatched_Beams);
    list("未匹配柱", mo_Unmatched_Columns);
}

// ---- members -----------------------------------------------------------------------------------

void merge_beam_data(CKT_Model& building, CTALM_Building2& pair, double tol, long mode, CString&, int with_group_names,
                                   int with_marks, int) {
    if (!with_group_names && !with_marks) return;
    for_paired_stories(pair, [&](CKT_Floor* src, CKT_Floor* des) {
        const std::vector<CKT_Beam*>& candidates = des->get_Beams().get_list();
        for (CKT_Beam* beam : src->get_Beams().get_list()) {
            std::vector<CKT_Beam_RC*> found;
            members_between<CKT_Beam_RC>(candidates, beam, mode, tol, found);
            if (found.empty()) {
                // A chain of RC beams covering the source beam becomes one
                // continuous beam, which is the match.
                if (CKT_Beam_RC_Union* u = union_over(des, beam, mode, tol)) found.push_back(u);
            }
            if (found.size() != 1) {
                pair.mo_Unmatched_Beams.push_back(
                    member_text(src, beam, found.empty() ? "" : " (多跨,未合成單跨)"));
                continue;
            }
            CKT_Beam_RC* match = found.front();
            if (with_group_names) {
                CKT_Group_Beam* group = nullptr;
                int reverse = 0;
                beam->get_group(group, reverse);
                // The group of that name, made on the story when it has none.
                if (group) match->set_group_name(group->get_name(), reverse);
            }
            if (with_marks) match->set_Mark_Drawing(beam->get_Mark_Drawing());
            pair.mo_Beams[beam] = match;
        }
    });
}

void merge_columngroup(CKT_Model& building, CTALM_Building2& pair, double tol, long mode, CString&) {
    for_paired_stories(pair, [&](CKT_Floor* src, CKT_Floor* des) {
        const std::vector<CKT_Column*>& candidates = des->get_Columns().get_list();
        for (CKT_Column* column : src->get_Columns().get_list()) {
            const CString name = column->get_Group_Name();
            if (name.IsEmpty()) {
                // Not numbered: the RC column of the same name on the paired
                // story is the match (its own group name stays).
                if (auto* same = dynamic_cast<CKT_Column_RC*>(des->get_column(column->get_name().GetString())))
                    pair.mo_Columns[column] = same;
                continue;
            }
            std::vector<CKT_Column_RC*> found;
            members_between<CKT_Column_RC>(candidates, column, mode, tol, found);
            // Otherwise the RC columns between the source column's ends in
            // space: one is the match, several become one stacked column,
            // which is the match.
            if (found.size() != 1) {
                std::vector<CKT_Column_RC*> stacked = column_union_over(des, column, tol);
                if (!stacked.empty()) found = stacked;
            }
            if (found.size() != 1) {
                pair.mo_Unmatched_Columns.push_back(
                    member_text(src, column, found.empty() ? "" : " (多根,未合成單柱)"));
                continue;
            }
            found.front()->set_group_name(name);
            pair.mo_Columns[column] = found.front();
        }
    });
}

// ---- stories -------------------------------------------------------------------------------------
// Copied between stories of the same name, so that models of different
// story counts or orders never mix up their stories.

void merge_floorgroup_beam(CKT_Model& building, CTALM_Building2& pair) {
    for_paired_stories(pair, [](CKT_Floor* src, CKT_Floor* des) {
        des->floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), src->floorgroup_get_id(RUNTIME_CLASS(CKT_Beam)));
    });
    floor_groups_from_ids(building, RUNTIME_CLASS(CKT_Beam));
}

void merge_floorgroup_column(CKT_Model& building, CTALM_Building2& pair) {
    for_paired_stories(pair, [](CKT_Floor* src, CKT_Floor* des) {
        des->floorgroup_set_id(RUNTIME_CLASS(CKT_Column), src->floorgroup_get_id(RUNTIME_CLASS(CKT_Column)));
    });
    floor_groups_from_ids(building, RUNTIME_CLASS(CKT_Column));
}

void merge_floorparam_general(CKT_Model& building, CTALM_Building2& pair) {
    for_paired_stories(pair, [](CKT_Floor* s, CKT_Floor* d) { d->get_Material_Properties() = s->get_Material_Properties(); });
}

void merge_floorparam_column(CKT_Model& building, CTALM_Building2& pair) {
    for_paired_stories(pair,
                       [](CKT_Floor* s, CKT_Floor* d) { *d->get_mpParameter_RC_Column() = *s->get_mpParameter_RC_Column(); });
}

void merge_floorparam_girder(CKT_Model& building, CTALM_Building2& pair) {
    for_paired_stories(pair,
                       [](CKT_Floor* s, CKT_Floor* d) { *d->get_mpParameter_RC_Girder() = *s->get_mpParameter_RC_Girder(); });
}

void merge_floorparam_beam(CKT_Model& building, CTALM_Building2& pair) {
    for_paired_stories(pair,
                       [](CKT_Floor* s, CKT_Floor* d) { *d->get_mpParameter_RC_Beam() = *s->get_mpParameter_RC_Beam(); });
}

void merge_floorparam_slab(CKT_Model& building, CTALM_Building2& pair) {
    for_paired_stories(pair,
                       [](CKT_Floor* s, CKT_Floor* d) { *d->get_mpParameter_RC_Slab() = *s->get_mpParameter_RC_Slab(); });
}

// ---- drawings --------------------------------------------------------------------------------------

void match_columns_by_name(CTALM_Building2& pair) {
    if (!pair.mp_Source) return;
    for_paired_stories(pair, [&](CKT_Floor* src, CKT_Floor* des) {
        for (CKT_Column* column : src->get_Columns().get_list()) {
            if (pair.mo_Columns.count(column)) continue;
            if (auto* same = dynamic_cast<CKT_Column_RC*>(des->get_column(column->get_name().GetString())))
                pair.mo_Columns[column] = same;
        }
    });
}

void merge_DRAWING_BEAM(CKT_Model& building, CTALM_Building2& pair, CString& report) {
    if (pair.mp_Source) CKT_Drawing_Part::get().merge_beam_drawings(building, pair, report);
}

void merge_DRAWING_COLUMN(CKT_Model& building, CTALM_Building2& pair, CString& report) {
    if (pair.mp_Source) CKT_Drawing_Part::get().merge_column_drawings(building, pair, report);
}

// ---- group-beam attributes --------------------------------------------------------------------

void merge_attributes(CKT_Model& building, CTALM_Building2& pair, CString& report) {
    if (!pair.mp_Source) return;
    CVORN_Attribute_by_GroupBeam& source = pair.mp_Source->get_Attribute_by_GroupBeam();
    for (int32_t type : building.get_Attribute_by_GroupBeam().get_order()) {
        if (source.inq_RawData(type).empty()) continue;
        building.get_Attribute_by_GroupBeam().empty(type);
        building.get_Attribute_by_GroupBeam().inq_RawData(type) = source.inq_RawData(type);
    }
    CString problems;
    validate_GroupBeam_Attributes(building, &problems);
    // Only the kinds that failed are worth a line of the report.
    std::vector<CString> lines;
    string_2_tokens(problems, lines, "\r\n", 0);
    for (const CString& line : lines) {
        CString t = line;
        t.Trim();
        if (t.IsEmpty() || t.Find(" :  completed !") >= 0) continue;
        report += "  " + t + "\n";
    }
}
