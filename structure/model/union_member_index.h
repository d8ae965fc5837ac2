#pragma once
// The continuous beam or stacked column of a story that holds a member of a
// given name. The frame lines of a text model file name the single members;
// a member of a union puts its union on the line. Without an index every
// such name walks the story's beams or columns; while an index scope lives
// on the thread (the frame lines being read, no union made or taken apart
// meanwhile), each story's unions are indexed by their members' names once.
#include "std_unique_ptr.h"

class CKT_Floor;
class CRecord;

namespace vorn {

class union_member_index_scope {
public:
    union_member_index_scope();
    ~union_member_index_scope();
    union_member_index_scope(const union_member_index_scope&) = delete;
    union_member_index_scope& operator=(const union_member_index_scope&) = delete;

    struct Index;

private:
    std::unique_ptr<Index> m_index;
    Index* m_outer = nullptr;
};

// The last union in the story's list (of beams when beam, else of columns)
// whose members' list finds a member of that name; null when none does.
CRecord* union_of_member(CKT_Floor& story, bool beam, const char* name);

}  // namespace vorn
