#include "CKT_ForceFile.h"

#include <cstdint>

#include "CArchive.h"
#include "CVORN_Error.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_ForceFile, CObject, 0)

namespace {

void write_strings(CArchive& ar, const std::vector<CString>& list) {
    ar << static_cast<int32_t>(list.size());
    for (const CString& s : list) ar << s;
}

void read_strings(CArchive& ar, std::vector<CString>& list, const char* what) {
    int32_t count = 0;
    ar >> count;
    if (count < 0) throw CString("NG: force file with a negative count of ") + what;
    // A stored string takes at least its one-byte length.
    ar.check_count(static_cast<ULONGLONG>(count), 1, what);
    list.assign(static_cast<size_t>(count), CString());
    for (CString& s : list) ar >> s;
}

void write_longs(CArchive& ar, const std::vector<long>& list) {
    ar << static_cast<int32_t>(list.size());
    for (long v : list) ar << static_cast<int32_t>(v);
}

void read_longs(CArchive& ar, std::vector<long>& list, const char* what) {
    int32_t count = 0;
    ar >> count;
    if (count < 0) throw CString("NG: force file with a negative count of ") + what;
    ar.check_count(static_cast<ULONGLONG>(count), 4, what);
    list.assign(static_cast<size_t>(count), 0);
    for (long& v : list) {
        int32_t x = 0;
        ar >> x;
        v = x;
    }
}

void index_names(const std::vector<CString>& names, std::map<CString, long>& map) {
    map.clear();
    for (size_t i = 0; i < names.size(); ++i) map.emplace(names[i], static_cast<long>(i));
}

}  // namespace

void CKT_ForceFile::close_files() {}

int CKT_ForceFile::setup_table_member_rebar(CString&, CString&, int, int, CKT_Model*) { return 0; }

int CKT_ForceFile::forcefile_is_ready() { return 0; }

void CKT_ForceFile::write_talm(CStdioFile&, CString&) {}

long CKT_ForceFile::add_basic_load(const char* name) {
    CString key(name);
    if (mo_Map_Basic.count(key)) return -1;
    const long index = get_basic_load_count();
    mo_LoadNames_Basic.push_back(key);
    mo_Map_Basic.emplace(key, index);
    return index;
}

int CKT_ForceFile::inq_basic_load(const CString& name, long& index) const {
    auto it = mo_Map_Basic.find(name);
    if (it == mo_Map_Basic.end()) return 0;
    index = it->second;
    return 1;
}

long CKT_ForceFile::add_LoadingCombination_EQ(const char* name, const CKT_LoadingCombination& c) {
    const long index = get_LoadingCombination_EQ_count();
    mo_Combinations.push_back(c);
    mo_LoadNames_Combination.emplace_back(name);
    mo_Map_Combination.emplace(CString(name), index);
    return index;
}

void CKT_ForceFile::get_LoadingCombination_EQs2(std::vector<long>& on, std::vector<long>& off) const {
    on.clear();
    off.clear();
    for (size_t n = 0; n < mo_Combinations.size(); ++n)
        (mo_Combinations[n].mb_Design ? on : off).push_back(static_cast<long>(n));
}

CKT_LoadingCombination* CKT_ForceFile::get_LoadingCombination_EQ(long n) {
    if (n < 0 || n >= get_LoadingCombination_EQ_count()) {
        CString text;
        text.Format("NGS: load combination %ld of %ld", n, get_LoadingCombination_EQ_count());
        CVORN_Error::report("CKT_ForceFile::get_LoadingCombination_EQ", __LINE__, text);
        return nullptr;
    }
    return &mo_Combinations[n];
}

CString CKT_ForceFile::get_moLoadNames_Combination(long n) const {
    if (n < 0 || n >= static_cast<long>(mo_LoadNames_Combination.size())) return CString();
    return mo_LoadNames_Combination[n];
}

long CKT_ForceFile::inq_combo_nth(const CString& name) const {
    auto it = mo_Map_Combination.find(name);
    return it == mo_Map_Combination.end() ? -1 : it->second;
}

void CKT_ForceFile::output_combo_eq(long only_designed, CString& text) const {
    for (size_t c = 0; c < mo_Combinations.size(); ++c) {
        const CKT_LoadingCombination& comb = mo_Combinations[c];
        if (only_designed && !comb.mb_Design) continue;
        CString line = get_moLoadNames_Combination(static_cast<long>(c)) + " =";
        double* factors = nullptr;
        long* ids = nullptr;
        unsigned char* types = nullptr;
        const long n = const_cast<CKT_LoadingCombination&>(comb).get_data(factors, ids, types);
        for (long t = 0; t < n; ++t) {
            CString term;
            if (types[t] == CKT_LoadingCombination::TERM_COMBINATION) {
                term = "[" + get_moLoadNames_Combination(ids[t]) + "]";
            } else if (ids[t] >= 0 && ids[t] < get_basic_load_count()) {
                term = mo_LoadNames_Basic[ids[t]];
            } else {
                term.Format("?%ld", ids[t]);
            }
            line += t == 0 ? " " : " + ";
            line += value_2_string(factors[t], "%.4lf") + "*" + term;
        }
        text += line + "\n";
    }
}

CString CKT_ForceFile::join_load_names(const std::vector<long>& indices) const {
    CString out;
    for (long i : indices) {
        if (i < 0 || i >= get_basic_load_count()) continue;
        if (!out.IsEmpty()) out += ",";
        out += mo_LoadNames_Basic[i];
    }
    return out;
}

CString CKT_ForceFile::load_get_dead() const { return join_load_names(mo_Loads_Dead); }

CString CKT_ForceFile::load_get_live() const { return join_load_names(mo_Loads_Live); }

int CKT_ForceFile::set_loads(long kind, const char* text) {
    if (kind != 0 && kind != 1) return 0;
    std::vector<CString> names;
    string_2_tokens(text ? text : "", names, " ,;\t");
    std::vector<long> indices;
    for (const CString& name : names) {
        long index = -1;
        if (!inq_basic_load(name, index)) return 0;
        indices.push_back(index);
    }
    (kind == 0 ? mo_Loads_Dead : mo_Loads_Live) = indices;
    return 1;
}

long CKT_ForceFile::dead_loads_is_ready() const {
    long n = 0;
    for (long i : mo_Loads_Dead) n += (i >= 0 && i < get_basic_load_count()) ? 1 : 0;
    return n;
}

long CKT_ForceFile::live_loads_is_ready() const {
    long n = 0;
    for (long i : mo_Loads_Live) n += (i >= 0 && i < get_basic_load_count()) ? 1 : 0;
    return n;
}

void CKT_ForceFile::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << mo_FileName;
        write_strings(ar, mo_LoadNames_Basic);
        write_strings(ar, mo_LoadNames_Combination);
        ar << static_cast<int32_t>(mo_Combinations.size());
        for (CKT_LoadingCombination& c : mo_Combinations) c.Serialize(ar);
        write_longs(ar, mo_Loads_Dead);
        write_longs(ar, mo_Loads_Live);
        return;
    }
    ar >> mo_FileName;
    read_strings(ar, mo_LoadNames_Basic, "basic loads");
    read_strings(ar, mo_LoadNames_Combination, "load combinations");
    int32_t count = 0;
    ar >> count;
    if (count < 0) throw CString("NG: force file with a negative count of combinations");
    // A combination takes at least its flag and its term count.
    ar.check_count(static_cast<ULONGLONG>(count), 8, "load combinations");
    mo_Combinations.assign(static_cast<size_t>(count), CKT_LoadingCombination());
    for (CKT_LoadingCombination& c : mo_Combinations) c.Serialize(ar);
    if (mo_Combinations.size() != mo_LoadNames_Combination.size())
        throw CString("NG: force file whose combinations and combination names differ in number");
    read_longs(ar, mo_Loads_Dead, "dead loads");
    read_longs(ar, mo_Loads_Live, "live loads");
    index_names(mo_LoadNames_Basic, mo_Map_Basic);
    index_names(mo_LoadNames_Combination, mo_Map_Combination);
}

void CKT_ForceFile::replace_loads(const std::vector<CString>& basic, const std::vector<long>& dead,
                                  const std::vector<long>& live, const std::vector<CString>& combination_names,
                                  const std::vector<CKT_LoadingCombination>& combinations) {
    mo_LoadNames_Basic = basic;
    index_names(mo_LoadNames_Basic, mo_Map_Basic);
    mo_Loads_Dead = dead;
    mo_Loads_Live = live;
    mo_LoadNames_Combination = combination_names;
    index_names(mo_LoadNames_Combination, mo_Map_Combination);
    mo_Combinations = combinations;
    mo_Combinations.resize(mo_LoadNames_Combination.size());
}
