#pragma once
// Finding a member's group by name in its story, for beams and columns.
#include "CKT_Floor.h"
#include "CKT_Group.h"
#include "CVORN_Error.h"

// The group of the member's story for members of member_class named name;
// one of class Group is made and added to the story when there is none.
// Null when the member is in no story (no_story reported under where and
// line) or the story refuses the new group.
template <class Group>
CKT_Group* story_group_named(CRecord& member, const CRuntimeClass* member_class, const CString& name,
                             const char* where, long line, const char* no_story) {
    auto* story = static_cast<CKT_Floor*>(member.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (!story) {
        CVORN_Error::report(where, line, no_story);
        return nullptr;
    }
    if (CKT_Group* group = story->floorgroup_search_group(member_class, name)) return group;
    auto* made = new Group;
    made->set_name(name);
    if (!story->add_record(made)) {
        delete made;
        return nullptr;
    }
    return made;
}
