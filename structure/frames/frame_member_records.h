// The frame's working records of a check, one a member in a map from the
// member: made (or made fresh) at the start of a pass, looked up after.
#pragma once

#include <map>

#include "std_unique_ptr.h"

class CKT_Beam;
class CKT_Column;

namespace vorn::frame_records {

// The member's record, new or reset to its start (the record's init()).
template <class Member, class Record>
Record* fresh(std::map<Member*, std::unique_ptr<Record>>& records, Member* member) {
    std::unique_ptr<Record>& record = records[member];
    if (!record)
        record = std::make_unique<Record>();
    else
        record->init();
    return record.get();
}

// The member's record; null when the pass made none.
template <class Member, class Record>
Record* find(const std::map<Member*, std::unique_ptr<Record>>& records, Member* member) {
    auto it = records.find(member);
    return it == records.end() ? nullptr : it->second.get();
}

// A check's records of one frame: one a beam and one a column that the
// frame's pass meets. A copy starts without any and an assignment keeps the
// records it has: they belong to the frame that made them.
template <class Beam_Record, class Column_Record>
struct Member_Records {
    Member_Records() = default;
    Member_Records(const Member_Records&) {}
    Member_Records& operator=(const Member_Records&) { return *this; }

    Beam_Record* fresh(CKT_Beam* beam) { return frame_records::fresh(beams, beam); }
    Column_Record* fresh(CKT_Column* column) { return frame_records::fresh(columns, column); }
    Beam_Record* find(CKT_Beam* beam) const { return frame_records::find(beams, beam); }
    Column_Record* find(CKT_Column* column) const { return frame_records::find(columns, column); }
    void clear() {
        beams.clear();
        columns.clear();
    }

    std::map<CKT_Beam*, std::unique_ptr<Beam_Record>> beams;
    std::map<CKT_Column*, std::unique_ptr<Column_Record>> columns;
};

}  // namespace vorn::frame_records
