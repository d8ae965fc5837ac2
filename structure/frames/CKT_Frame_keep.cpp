// A frame section read again over the frame lines it was written from: the
// floor frames that the file gives again exactly as the model holds them
// are kept, with their references, instead of being deleted and made anew.
// Kept or made, the model comes out the same: what a kept floor frame holds
// beyond what taking the lines gives is reset, and anything that cannot be
// reset to that state sends the whole section the long way.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "CAttribute.h"
#include "CAttribute_Obj.h"
#include "CAttribute_Records.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Member.h"
#include "CKT_Wall.h"

namespace {

bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// The fields every attribute stores (CAttribute::write_byte), compared in
// place.
bool same_common_fields(const CAttribute& a, const CAttribute& b) {
    return a.get_mmFlag() == b.get_mmFlag() && same_bits(a.get_mfRed(), b.get_mfRed()) &&
           same_bits(a.get_mfGreen(), b.get_mfGreen()) && same_bits(a.get_mfBlue(), b.get_mfBlue()) &&
           same_bits(a.get_mfAlpha(), b.get_mfAlpha()) && a.get_mmLinePattern() == b.get_mmLinePattern() &&
           a.get_mmLineWidth() == b.get_mmLineWidth() && a.get_mmLayer() == b.get_mmLayer();
}

// A record collection's attribute stores no more than those.
static_assert(std::is_same_v<decltype(&CAttribute_Records::write_byte),
                             long (CAttribute::*)(std::vector<unsigned char>&) const>);

// The same attribute: both absent, or of one class with the same stored
// bytes. The classes a floor frame, its lists and its references are made
// with are compared in place, field by field (a model record's attribute
// stores the 2-D switch after the common fields: a field added to
// CAttribute_Obj::write_byte belongs here too); any other class by its
// bytes.
bool same_attribute(const CAttribute* a, const CAttribute* b) {
    if (!a || !b) return a == b;
    const std::type_info& type = typeid(*a);
    if (type != typeid(*b)) return false;
    if (type == typeid(CAttribute) || type == typeid(CAttribute_Records)) return same_common_fields(*a, *b);
    if (type == typeid(CAttribute_Obj))
        return same_common_fields(*a, *b) &&
               static_cast<const CAttribute_Obj*>(a)->get_2drv() == static_cast<const CAttribute_Obj*>(b)->get_2drv();
    thread_local std::vector<unsigned char> bytes_a, bytes_b;
    bytes_a.clear();
    bytes_b.clear();
    a->write_byte(bytes_a);
    b->write_byte(bytes_b);
    return bytes_a == bytes_b;
}

// What reset cannot give back: the attribute and the children. (The rest of
// the record part is copied over.)
bool resettable_to(const CRecord& record, const CRecord& fresh) {
    return record.get_children().empty() && fresh.get_children().empty() &&
           same_attribute(record.get_attribute(), fresh.get_attribute());
}

}  // namespace

// ---- floor frames -----------------------------------------------------------------------

bool CKT_FloorFrame::holds_talm_lines(const TalmLines& lines, const CKT_FloorFrame& fresh, const CRecordP& reference,
                                      std::vector<CKT_Column*>& columns, std::vector<CKT_Member*>& linked) {
    if (typeid(*this) != typeid(CKT_FloorFrame) || !mo_Unlinked.empty() || !resettable_to(*this, fresh)) return false;
    CRecords<CRecordP*>* lists[] = {&mo_ColumnPs, &mo_BeamPs, &mo_BracePs, &mo_WallPs};
    const CRecords<CRecordP*>* fresh_lists[] = {&fresh.mo_ColumnPs, &fresh.mo_BeamPs, &fresh.mo_BracePs,
                                                &fresh.mo_WallPs};
    for (int k = 0; k < 4; ++k)
        if (!resettable_to(*lists[k], *fresh_lists[k])) return false;
    // add_record over the members, in order, into empty lists: each member
    // goes to the list of its kind unless listed there already.
    size_t at[4] = {};
    for (CRecord* member : lines.members) {
        const int k = list_of(member);
        if (k < 0) continue;
        const std::vector<CRecordP*>& items = lists[k]->get_list();
        if (std::any_of(items.begin(), items.begin() + static_cast<long>(at[k]),
                        [member](CRecordP* p) { return p->get_obj() == member; }))
            continue;
        if (at[k] == items.size() || items[at[k]]->get_obj() != member) return false;
        ++at[k];
    }
    for (int k = 0; k < 4; ++k) {
        const std::vector<CRecordP*>& items = lists[k]->get_list();
        if (at[k] != items.size()) return false;
        for (size_t i = 0; i < items.size(); ++i) {
            CRecordP* p = items[i];
            if (typeid(*p) != typeid(CRecordP) || p->get_father() != lists[k] ||
                p->get_name() != reference.get_name() || !resettable_to(*p, reference))
                return false;
            CRecord* member = p->get_obj();
            if (k == 0) columns.push_back(static_cast<CKT_Column*>(member));
            if (k == 1 || k == 3) linked.push_back(static_cast<CKT_Member*>(member));
        }
    }
    return true;
}

void CKT_FloorFrame::keep_as_taken(const TalmLines& lines, const CKT_FloorFrame& fresh, const CRecordP& reference) {
    CRecord::operator=(fresh);
    CRecords<CRecordP*>* lists[] = {&mo_ColumnPs, &mo_BeamPs, &mo_BracePs, &mo_WallPs};
    const CRecords<CRecordP*>* fresh_lists[] = {&fresh.mo_ColumnPs, &fresh.mo_BeamPs, &fresh.mo_BracePs,
                                                &fresh.mo_WallPs};
    for (int k = 0; k < 4; ++k) {
        lists[k]->CRecord::operator=(*fresh_lists[k]);
        for (CRecordP* p : lists[k]->get_list()) p->CRecord::operator=(reference);
    }
    mp_Floor = lines.story;
    set_name(lines.name);
    mo_Nesting_Spans = fresh.mo_Nesting_Spans;
    mo_Extent_Min = fresh.mo_Extent_Min;
    mo_Extent_Max = fresh.mo_Extent_Max;
    mo_Joints = fresh.mo_Joints;
}

// ---- frame lines ------------------------------------------------------------------------

bool CKT_Frame::plan_talm_keep(CRecords<CKT_Frame*>& frames, const std::vector<TalmBlock>& blocks, TalmKeep& keep) {
    keep.kept.clear();
    keep.reorder.clear();
    // The floor frames of the frame lines in order: the file's floor frames
    // that take members must be these, one for one.
    std::vector<CKT_FloorFrame*> held;
    for (CKT_Frame* frame : frames.get_list())
        for (CKT_FloorFrame* floor_frame : frame->mo_FloorFrames.get_list()) held.push_back(floor_frame);
    if (held.empty()) return false;
    const CKT_FloorFrame fresh;
    const CRecordP reference;
    // (column, place of the floor frame in held) for every column listed.
    std::vector<std::pair<CKT_Column*, uint32_t>> listed;
    // (beam or wall, its floor frame) for every beam and wall listed.
    std::vector<std::pair<CKT_Member*, CKT_FloorFrame*>> pointing;
    bool linked = false;
    if (pair_all_talm_lines(held, blocks, fresh, reference, keep, listed, pointing, linked)) {
        if (linked) return true;
    } else if (!pair_talm_lines_in_order(held, blocks, fresh, reference, keep, listed, pointing)) {
        return false;
    }
    return plan_talm_links(held, listed, pointing, keep);
}

// The common case first: a file written from the model lists no floor frame
// that takes nothing (those are never kept), so the file's floor frames pair
// one for one with the model's, and each pair is compared (the comparison
// only reads the model). Any line that takes nothing
// or any pair that differs answers false, and the pairing is then worked
// out in order.
// The members' links back are looked at too: linked answers
// whether every beam and wall points back to its floor frame and every
// column's list of floor frames is already what the clear and the making
// leave (then listed and pointing stay empty); otherwise they are collected
// for plan_talm_links.
// A column's list L is that when it is exactly the floor frames that list
// the column, in the blocks' order. Each floor frame n listing column c
// finds itself in L and checks its neighbours there: the one before must be
// an earlier floor frame of the frame lines that lists c, the one after a
// later one. From any place of L the checks then run to both of its ends,
// so L holds only floor frames that list c, in order; and each of those
// found itself in L.
bool CKT_Frame::pair_all_talm_lines(const std::vector<CKT_FloorFrame*>& held, const std::vector<TalmBlock>& blocks,
                                    const CKT_FloorFrame& fresh, const CRecordP& reference, TalmKeep& keep,
                                    std::vector<std::pair<CKT_Column*, uint32_t>>& listed,
                                    std::vector<std::pair<CKT_Member*, CKT_FloorFrame*>>& pointing, bool& linked) {
    linked = false;
    std::vector<const CKT_FloorFrame::TalmLines*> lines;
    for (const TalmBlock& block : blocks)
        for (const CKT_FloorFrame::TalmLines& l : block.floors) lines.push_back(&l);
    if (lines.size() != held.size()) return false;
    // Each floor frame of the frame lines with its place among them.
    std::vector<std::pair<CKT_FloorFrame*, uint32_t>> places(held.size());
    for (size_t n = 0; n < held.size(); ++n) places[n] = {held[n], static_cast<uint32_t>(n)};
    std::sort(places.begin(), places.end(),
              [](const auto& a, const auto& b) { return std::less<CKT_FloorFrame*>()(a.first, b.first); });
    auto place_of = [&](CKT_FloorFrame* floor_frame) -> long {
        const auto it = std::lower_bound(
            places.begin(), places.end(), floor_frame,
            [](const auto& p, CKT_FloorFrame* f) { return std::less<CKT_FloorFrame*>()(p.first, f); });
        return it != places.end() && it->first == floor_frame ? static_cast<long>(it->second) : -1;
    };
    // Whether the floor frame at place m lists column c (its lines hold it:
    // the comparison of m says whether it lists exactly those).
    auto lists = [&](long m, CKT_Column* c) {
        const std::vector<CRecord*>& members = lines[static_cast<size_t>(m)]->members;
        return std::find(members.begin(), members.end(), static_cast<CRecord*>(c)) != members.end();
    };
    auto column_in_order = [&](CKT_Column* c, long n) {
        if (!c->get_UShear_FloorFrames().empty()) return false;
        const std::vector<CKT_FloorFrame*>& list = c->get_FloorFrames();
        const auto it = std::find(list.begin(), list.end(), held[static_cast<size_t>(n)]);
        if (it == list.end()) return false;
        if (it != list.begin()) {
            const long m = place_of(*(it - 1));
            if (m < 0 || m >= n || !lists(m, c)) return false;
        }
        if (it + 1 != list.end()) {
            const long m = place_of(*(it + 1));
            if (m <= n || !lists(m, c)) return false;
        }
        return true;
    };
    bool in_order = true;
    std::vector<CKT_Column*> columns;
    std::vector<CKT_Member*> linked_members;
    for (size_t n = 0; n < lines.size(); ++n) {
        const CKT_FloorFrame::TalmLines& l = *lines[n];
        columns.clear();
        linked_members.clear();
        if (std::none_of(l.members.begin(), l.members.end(),
                         [](CRecord* m) { return CKT_FloorFrame::list_of(m) >= 0; }) ||
            !held[n]->holds_talm_lines(l, fresh, reference, columns, linked_members))
            return false;
        for (CKT_Column* column : columns) listed.emplace_back(column, static_cast<uint32_t>(n));
        for (CKT_Member* member : linked_members) pointing.emplace_back(member, held[n]);
        if (!in_order) continue;
        for (CKT_Member* member : linked_members) in_order &= member->get_FloorFrame() == held[n];
        for (size_t i = 0; in_order && i < columns.size(); ++i)
            in_order = column_in_order(columns[i], static_cast<long>(n));
    }
    linked = in_order;
    if (linked) {
        listed.clear();
        pointing.clear();
    }
    keep.kept.resize(blocks.size());
    size_t n = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        keep.kept[i].assign(blocks[i].floors.size(), nullptr);
        for (size_t k = 0; k < blocks[i].floors.size(); ++k) keep.kept[i][k] = held[n++];
    }
    return true;
}

// The file's floor frames that take members paired in order with the
// model's, those that take nothing passed over.
bool CKT_Frame::pair_talm_lines_in_order(const std::vector<CKT_FloorFrame*>& held,
                                         const std::vector<TalmBlock>& blocks, const CKT_FloorFrame& fresh,
                                         const CRecordP& reference, TalmKeep& keep,
                                         std::vector<std::pair<CKT_Column*, uint32_t>>& listed,
                                         std::vector<std::pair<CKT_Member*, CKT_FloorFrame*>>& pointing) {
    keep.kept.clear();
    listed.clear();
    pointing.clear();
    std::vector<CKT_Column*> columns;
    std::vector<CKT_Member*> linked;
    size_t next = 0;
    keep.kept.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const std::vector<CKT_FloorFrame::TalmLines>& floors = blocks[i].floors;
        keep.kept[i].assign(floors.size(), nullptr);
        for (size_t k = 0; k < floors.size(); ++k) {
            const CKT_FloorFrame::TalmLines& lines = floors[k];
            // Lines that take nothing make a floor frame that is dropped.
            if (std::none_of(lines.members.begin(), lines.members.end(),
                             [](CRecord* m) { return CKT_FloorFrame::list_of(m) >= 0; }))
                continue;
            if (next == held.size()) return false;
            CKT_FloorFrame* floor_frame = held[next];
            columns.clear();
            linked.clear();
            if (!floor_frame->holds_talm_lines(lines, fresh, reference, columns, linked)) return false;
            for (CKT_Column* column : columns) listed.emplace_back(column, static_cast<uint32_t>(next));
            for (CKT_Member* member : linked) pointing.emplace_back(member, floor_frame);
            keep.kept[i][k] = floor_frame;
            ++next;
        }
    }
    return next == held.size();
}

// The members' links back: beams and walls point to the floor frame that
// takes them; a column's list of floor frames comes out of the clear and
// the making in an order worked out here (put right when it differs). Only
// reads the model.
bool CKT_Frame::plan_talm_links(const std::vector<CKT_FloorFrame*>& held,
                                std::vector<std::pair<CKT_Column*, uint32_t>>& listed,
                                const std::vector<std::pair<CKT_Member*, CKT_FloorFrame*>>& pointing,
                                TalmKeep& keep) {
    std::vector<CKT_FloorFrame*> lined(held);
    std::sort(lined.begin(), lined.end(), std::less<CKT_FloorFrame*>());
    const auto is_lined = [&](CKT_FloorFrame* f) {
        return std::binary_search(lined.begin(), lined.end(), f, std::less<CKT_FloorFrame*>());
    };
    // A beam or wall taken again points to the floor frame that takes it:
    // its own (not another floor frame that also lists it).
    for (const auto& [member, floor_frame] : pointing)
        if (member->get_FloorFrame() != floor_frame) return false;
    // A column's list after the clear and the making: the floor frames that
    // list it taken out (del_pointer, one each), then appended in the
    // blocks' order (set_pointer). Any other floor frame of the frame lines
    // in its list would be left pointing nowhere by the clear: not kept
    // then. The columns to put right come by address.
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        return std::less<CKT_Column*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    });
    std::vector<CKT_FloorFrame*> taking, after;
    for (size_t a = 0; a < listed.size();) {
        CKT_Column* column = listed[a].first;
        // Floor frames that go would leave these pointing nowhere.
        if (!column->get_UShear_FloorFrames().empty()) return false;
        taking.clear();
        for (; a < listed.size() && listed[a].first == column; ++a) taking.push_back(held[listed[a].second]);
        after = column->get_FloorFrames();
        for (CKT_FloorFrame* floor_frame : taking) {
            auto it = std::find(after.begin(), after.end(), floor_frame);
            if (it != after.end()) after.erase(it);
        }
        if (std::any_of(after.begin(), after.end(), is_lined)) return false;
        for (CKT_FloorFrame* floor_frame : taking)
            if (std::find(after.begin(), after.end(), floor_frame) == after.end()) after.push_back(floor_frame);
        if (after != column->get_FloorFrames()) keep.reorder.emplace_back(column, taking);
    }
    return true;
}

void CKT_Frame::keep_talm_floor_frames(CRecords<CKT_Frame*>& frames, std::vector<TalmBlock>& blocks,
                                       const TalmKeep& keep) {
    for (CKT_Frame* frame : frames.get_list()) frame->mo_FloorFrames.rem_records();
    const CKT_FloorFrame fresh;
    const CRecordP reference;
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t k = 0; k < blocks[i].floors.size(); ++k)
            if (CKT_FloorFrame* floor_frame = keep.kept[i][k]) {
                CKT_FloorFrame::TalmLines& lines = blocks[i].floors[k];
                floor_frame->keep_as_taken(lines, fresh, reference);
                // Here, beside the floor frame, rather than all at once when
                // the section is done.
                std::vector<CRecord*>().swap(lines.members);
            }
    for (const auto& [column, taking] : keep.reorder) {
        for (CKT_FloorFrame* floor_frame : taking) column->del_pointer(floor_frame);
        for (CKT_FloorFrame* floor_frame : taking) column->set_pointer(floor_frame);
    }
}
