/*
 * Registers the counting classes for serialization, defines their shared deletion counters, which
 * carry over from test to test unless reset, and writes a record tree as text, each record ahead
 * of its fields.
 */
#include "building_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "private_profile.h"
#include "temp_dir.h"

IMPLEMENT_SERIAL(TCountedBeam, CKT_Beam_RC, 0)
IMPLEMENT_SERIAL(TCountedGroup, CKT_Group_Beam, 0)
IMPLEMENT_SERIAL(TCountedJoint, CKT_Joint, 0)
int TCountedBeam::deleted = 0;
int TCountedGroup::deleted = 0;
int TCountedJoint::deleted = 0;

long TCountedBeam::record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) {
    if (CString(what) == "Search_Frame_Section") ++searched;
    return CKT_Beam_RC::record_notify(what, p, q, item);
}

namespace {

void tree_lines(CRecord* r, int level, std::string& out) {
    CString label;
    r->get_name_display(label);
    out += std::string(static_cast<size_t>(2 * level), ' ') + label.str() + "\n";
    const long n = r->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = r->get_field(i);
        // A field can be null, and following one that is the record itself would recurse without
        // end.
        if (f && f != r) tree_lines(f, level + 1, out);
    }
}

VORN_TEST_PRIVATE_PROFILE();

}  // namespace

std::string tree_text(CRecord* root) {
    std::string out;
    tree_lines(root, 0, out);
    return out;
}
