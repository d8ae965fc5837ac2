// The frame's working records of a check, one a member in a map from the
// member: made (or made fresh) at the start of a pass, looked up after.
#pragma once

#include <map>
#include <memory>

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

}  // namespace vorn::frame_records
