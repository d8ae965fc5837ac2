/*
 * Stores story forces under their seismic load names, looks one up and moves the whole set through
 * an archive. The two public vectors share one index, so add_load grows both together,
 * inq_User_load walks them in step and Serialize refuses a file in which their sizes differ.
 * Reading fills local vectors and moves them in only after the last check.
 */
#include "CVORN_Auto_Seismic_User_Loads.h"

#include <cstdint>

#include "CArchive.h"

namespace {

// Smallest stored sizes: a text is at least its 1-byte length; a story force
// is three texts and three doubles.
constexpr ULONGLONG min_text_bytes = 1;
constexpr ULONGLONG min_count_bytes = 4;
// Comes to 27 bytes, so a stored count of 100 story forces needs at least 2700 bytes left in the
// archive.
constexpr ULONGLONG min_user_load_bytes = 3 * min_text_bytes + 3 * 8;

// Throws past INT32_MAX, since a narrowed count would no longer match the entries written after
// it.
int32_t stored_count(size_t n) {
    if (n > static_cast<size_t>(INT32_MAX)) throw CString("CVORN_Auto_Seismic_User_Loads: too many entries to store");
    return static_cast<int32_t>(n);
}

// Negative counts are refused before the cast, which would turn -1 into 18446744073709551615.
// check_count then weighs the count against the archive before a caller sizes a vector with it.
size_t read_count(CArchive& ar, ULONGLONG min_item_bytes, const char* what) {
    int32_t n = 0;
    ar >> n;
    if (n < 0) throw CString(CString("CVORN_Auto_Seismic_User_Loads: negative ") + what + " count");
    ar.check_count(static_cast<ULONGLONG>(n), min_item_bytes, what);
    return static_cast<size_t>(n);
}

}  // namespace

void CVORN_Auto_Seismic_User_Loads::add_load(const CString& load, const CString& name1, const CString& story,
                                             const CString& name3, double x, double y, double z) {
    size_t i = 0;
    while (i < mo_Load_Names.size() && mo_Load_Names[i] != load) ++i;
    if (i == mo_Load_Names.size()) {
        // A new name and its empty list are added as a pair, which leaves i on the list just made.
        mo_Load_Names.push_back(load);
        mo_Loads.emplace_back();
    }
    mo_Loads[i].emplace_back(name1, story, name3, x, y, z);
}

int CVORN_Auto_Seismic_User_Loads::inq_User_load(const CString& load, const CString& story, long component,
                                                 double& value) const {
    value = 0.0;
    for (size_t i = 0; i < mo_Load_Names.size() && i < mo_Loads.size(); ++i) {
        if (mo_Load_Names[i] != load) continue;
        for (const CVORN_Seismic_User_Load& entry : mo_Loads[i]) {
            if (entry.mo_Story != story) continue;
            switch (component) {
                case 0: value = entry.md_Value_X; return 1;
                case 1: value = entry.md_Value_Y; return 1;
                case 2: value = entry.md_Value_3; return 1;
                default: return 0;
            }
        }
        // The first list under the name decides; a later entry with the same name is not searched.
        return 0;
    }
    return 0;
}

void CVORN_Auto_Seismic_User_Loads::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << stored_count(mo_Load_Names.size());
        for (const CString& name : mo_Load_Names) ar << name;
        ar << stored_count(mo_Loads.size());
        for (std::vector<CVORN_Seismic_User_Load>& list : mo_Loads) {
            ar << stored_count(list.size());
            for (CVORN_Seismic_User_Load& entry : list) entry.Serialize(ar);
        }
        return;
    }
    std::vector<CString> names(read_count(ar, min_text_bytes, "seismic load name"));
    for (CString& name : names) ar >> name;
    std::vector<std::vector<CVORN_Seismic_User_Load>> loads(read_count(ar, min_count_bytes, "seismic load list"));
    for (std::vector<CVORN_Seismic_User_Load>& list : loads) {
        list.resize(read_count(ar, min_user_load_bytes, "story force"));
        for (CVORN_Seismic_User_Load& entry : list) entry.Serialize(ar);
    }
    // The lists are looked up by the position of their name: a file whose
    // counts differ would leave a name without its list.
    if (names.size() != loads.size())
        throw CString("CVORN_Auto_Seismic_User_Loads: the file holds " + std::to_string(names.size()) +
                      " seismic load names but " + std::to_string(loads.size()) + " lists of story forces");
    mo_Load_Names = std::move(names);
    mo_Loads = std::move(loads);
}
