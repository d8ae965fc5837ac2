#pragma once
// The order of the beam rebar list ("Export_Rebar", tmp-rebar.txt): story
// by story in order of first appearance, within a story by sort key (the
// last key that begins the beam's group name, else its own name; names
// that no key begins last), within a key by name with the numbers in the
// names compared as numbers.
#include <vector>

#include "CString.h"

namespace vorn::rebar_list {

// The index of the last key that begins name (case-sensitive); the number
// of keys when none does.
size_t key_index(const CString& name, const std::vector<CString>& keys);

// The order of the collected entries, given each entry's story (any value
// that tells stories apart) and sort name. An entry whose beam was
// collected before (first[i] < i) stands for that first position.
std::vector<size_t> sorted(const std::vector<const void*>& stories, const std::vector<CString>& names,
                           const std::vector<size_t>& first, const std::vector<CString>& keys);

}  // namespace vorn::rebar_list
