#include "union_member_index.h"

#include <unordered_map>
#include <vector>

#include "CKT_Beam_RC_Union.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Floor.h"
#include "record_kind.h"

namespace vorn {

namespace {

// The unions of the story's list in list order, as the story walk meets them.
template <class Union, class List>
std::vector<Union*> unions_of(const List& list) {
    std::vector<Union*> out;
    for (auto* m : list)
        if (auto* u = kind_of<Union>(m)) out.push_back(u);
    return out;
}

template <class Union>
auto& members_of(Union* u) {
    if constexpr (std::is_same_v<Union, CKT_Beam_RC_Union>)
        return u->get_members();
    else
        return u->get_columns();
}

// The walk: the last union whose members' list finds the name.
template <class Union>
CRecord* last_holding(const std::vector<Union*>& unions, const char* name) {
    CRecord* found = nullptr;
    for (Union* u : unions)
        if (members_of(u).search_name(name)) found = u;
    return found;
}

struct StoryIndex {
    std::vector<CKT_Beam_RC_Union*> beam_unions;
    std::vector<CKT_Column_RC_Union*> column_unions;
    // A member's name -> the unions holding a member of that name, in list
    // order (a name in two unions is possible in a damaged model).
    std::unordered_map<CString, std::vector<CRecord*>> beams, columns;
};

thread_local union_member_index_scope::Index* t_index = nullptr;

}  // namespace

struct union_member_index_scope::Index {
    std::unordered_map<CKT_Floor*, StoryIndex> stories;

    StoryIndex& of(CKT_Floor& story) {
        auto [it, made] = stories.try_emplace(&story);
        StoryIndex& s = it->second;
        if (!made) return s;
        s.beam_unions = unions_of<CKT_Beam_RC_Union>(story.get_Beams().get_list());
        s.column_unions = unions_of<CKT_Column_RC_Union>(story.get_Columns().get_list());
        for (CKT_Beam_RC_Union* u : s.beam_unions)
            for (auto* m : u->get_members().get_list()) s.beams[m->get_name()].push_back(u);
        for (CKT_Column_RC_Union* u : s.column_unions)
            for (auto* m : u->get_columns().get_list()) s.columns[m->get_name()].push_back(u);
        return s;
    }
};

union_member_index_scope::union_member_index_scope() : m_index(std::make_unique<Index>()), m_outer(t_index) {
    t_index = m_index.get();
}

union_member_index_scope::~union_member_index_scope() { t_index = m_outer; }

CRecord* union_of_member(CKT_Floor& story, bool beam, const char* name) {
    if (!t_index) {
        return beam ? last_holding(unions_of<CKT_Beam_RC_Union>(story.get_Beams().get_list()), name)
                    : last_holding(unions_of<CKT_Column_RC_Union>(story.get_Columns().get_list()), name);
    }
    StoryIndex& s = t_index->of(story);
    // The indexed unions are those whose member bears the name; each is
    // asked as the walk asks it. A name the index does not give is looked
    // for by the walk.
    const auto& names = beam ? s.beams : s.columns;
    if (auto it = names.find(CString(name)); it != names.end())
        for (auto u = it->second.rbegin(); u != it->second.rend(); ++u) {
            if (beam ? static_cast<bool>(members_of(static_cast<CKT_Beam_RC_Union*>(*u)).search_name(name))
                     : static_cast<bool>(members_of(static_cast<CKT_Column_RC_Union*>(*u)).search_name(name)))
                return *u;
        }
    return beam ? last_holding(s.beam_unions, name) : last_holding(s.column_unions, name);
}

}  // namespace vorn
