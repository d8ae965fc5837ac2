// The order of the beam rebar list: story by story in order of first
// appearance, by the last key that begins the sort name (G before B; GA1
// takes GA when the keys are G, GA; b and B are two keys), names without a
// key last, names with numbers compared as numbers; a beam collected twice
// comes twice, both times as its first position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beam_rebar_list.h"

using vorn::rebar_list::key_index;
using vorn::rebar_list::sorted;

TEST(RebarListOrder, KeyIndexIsTheLastMatchingKey) {
    const std::vector<CString> gb = {"G", "B"}, g_ga = {"G", "GA"}, bB = {"b", "B"};
    struct Case {
        const char* name;
        const std::vector<CString>* keys;
        size_t want;
    } const cases[] = {
        {"G12", &gb, 0}, {"B3", &gb, 1},   {"FB1", &gb, 2},  {"GA1", &g_ga, 1},
        {"G1", &g_ga, 0}, {"b1", &bB, 0},  {"B1", &bB, 1},   {"g1", &gb, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(key_index(c.name, *c.keys), c.want) << c.name;
}

TEST(RebarListOrder, StoriesThenKeysThenNumbers) {
    const int rf = 0, f2 = 0;
    const void* RF = &rf;
    const void* F2 = &f2;
    // Collected: RF B10, RF G2, 2F G1, RF X1, RF B9, RF G10, RF G2 again.
    const std::vector<const void*> stories = {RF, RF, F2, RF, RF, RF, RF};
    const std::vector<CString> names = {"B10", "G2", "G1", "X1", "B9", "G10", "G2"};
    const std::vector<size_t> first = {0, 1, 2, 3, 4, 5, 1};
    const std::vector<size_t> got = sorted(stories, names, first, {"G", "B"});
    // RF: G2, G2 (its first position twice), G10, B9, B10, X1; then 2F: G1.
    EXPECT_EQ(got, (std::vector<size_t>{1, 1, 5, 4, 0, 3, 2}));
}
