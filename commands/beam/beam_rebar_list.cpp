#include "beam_rebar_list.h"

#include <map>

#include "string_helpers.h"

namespace vorn::rebar_list {

size_t key_index(const CString& name, const std::vector<CString>& keys) {
    size_t index = keys.size();
    for (size_t k = 0; k < keys.size(); ++k)
        if (!keys[k].IsEmpty() && name.str().rfind(keys[k].str(), 0) == 0) index = k;
    return index;
}

std::vector<size_t> sorted(const std::vector<const void*>& stories, const std::vector<CString>& names,
                           const std::vector<size_t>& first, const std::vector<CString>& keys) {
    struct Story {
        const void* story;
        std::map<size_t, std::vector<size_t>> by_key;  // key index -> entries
    };
    std::vector<Story> order;
    for (size_t i = 0; i < stories.size(); ++i) {
        Story* s = nullptr;
        for (Story& e : order)
            if (e.story == stories[i]) {
                s = &e;
                break;
            }
        if (!s) s = &order.emplace_back(Story{stories[i], {}});
        s->by_key[key_index(names[i], keys)].push_back(i);
    }
    std::vector<size_t> out;
    out.reserve(stories.size());
    for (const Story& s : order)
        for (const auto& [key, entries] : s.by_key) {
            (void)key;
            std::vector<CString> texts;
            for (size_t i : entries) texts.push_back(names[i]);
            std::vector<long> sequence;
            sort_mix_string(texts, sequence);
            for (long k : sequence) out.push_back(first[entries[static_cast<size_t>(k)]]);
        }
    return out;
}

}  // namespace vorn::rebar_list
