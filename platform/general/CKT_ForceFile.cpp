/*
 * Keeps basic loads and load combinations as parallel lists, with a name-to-index map beside each
 * kind, and refers to loads elsewhere by their index in those lists. Data comes in through the add
 * functions, a reader's replace_loads, equation text or the archive. Whatever replaces a list
 * whole must also rebuild or copy its map, or lookups by name answer from the old content.
 * Equations are written by resolving indices to names and read by resolving names to indices, so
 * the basic loads have to be in place before equations are imported. Choices from a replaced file
 * are carried over after the new loads and combinations are set.
 */
#include "CKT_ForceFile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "CArchive.h"
#include "CVORN_Error.h"
#include "string_helpers.h"

// The schema number stays 0; the versions of the stored form are told apart by a mark inside the
// stream, see kVersionSeismic.
IMPLEMENT_SERIAL(CKT_ForceFile, CObject, 0)

namespace {

// The count is written as a fixed int32 because read_strings takes exactly that width back,
// whatever size_t is on the platform.
void write_strings(CArchive& ar, const std::vector<CString>& list) {
    ar << static_cast<int32_t>(list.size());
    for (const CString& s : list) ar << s;
}

void read_strings(CArchive& ar, std::vector<CString>& list, const char* what) {
    int32_t count = 0;
    ar >> count;
    // Refused before the cast below: -1 turned into a size_t would be the largest possible size,
    // not a small error.
    if (count < 0) throw CString("NG: force file with a negative count of ") + what;
    // A stored string takes at least its one-byte length.
    ar.check_count(static_cast<ULONGLONG>(count), 1, what);
    list.assign(static_cast<size_t>(count), CString());
    for (CString& s : list) ar >> s;
}

void write_longs(CArchive& ar, const std::vector<long>& list) {
    ar << static_cast<int32_t>(list.size());
    // long is 4 or 8 bytes depending on the platform; narrowing to int32 keeps the stored width at
    // the 4 bytes read_longs counts on.
    for (long v : list) ar << static_cast<int32_t>(v);
}

// The list of a count already read.
void read_longs(CArchive& ar, int32_t count, std::vector<long>& list, const char* what) {
    // The count is a parameter because Serialize may already have taken it from the stream while
    // looking for the version mark; any negative value that is not the mark ends here.
    if (count < 0) throw CString("NG: force file with a negative count of ") + what;
    ar.check_count(static_cast<ULONGLONG>(count), 4, what);
    list.assign(static_cast<size_t>(count), 0);
    for (long& v : list) {
        int32_t x = 0;
        ar >> x;
        v = x;
    }
}

// For lists whose count is still in the stream: reads it, then hands over to the overload above,
// so both ways share the same checks.
void read_longs(CArchive& ar, std::vector<long>& list, const char* what) {
    int32_t count = 0;
    ar >> count;
    read_longs(ar, count, list, what);
}

// The stored form's versions. Version 1 has no version number: its dead
// loads' count stands where version 2 writes its mark (-2), which version 1
// refuses as a negative count. Version 2 adds the seismic loads after the
// live ones.
constexpr int32_t kVersionSeismic = -2;

// emplace does not overwrite, so a repeated name keeps its first place: D, L, D gives D 0 and L 1.
// add_LoadingCombination_EQ follows the same rule.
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
    // Taken before the push_back, when the count still equals the place the new name will get.
    const long index = get_basic_load_count();
    mo_LoadNames_Basic.push_back(key);
    mo_Map_Basic.emplace(key, index);
    return index;
}

int CKT_ForceFile::inq_basic_load(const CString& name, long& index) const {
    auto it = mo_Map_Basic.find(name);
    if (it == mo_Map_Basic.end()) return 0;
    // Written only on success; a caller's index keeps its earlier value when the name is unknown.
    index = it->second;
    return 1;
}

// The combination and its name are appended together, so one index n serves both lists. The other
// functions rely on that pairing.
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

// With switches 0, 1, 0 only combination 1 is taken; with 0, 0, 0 each valid n is.
// get_LoadingCombination_EQs2 does not apply this fallback and would list the latter three as off.
bool CKT_ForceFile::is_design_combination(long n) const {
    if (n < 0 || n >= get_LoadingCombination_EQ_count()) return false;
    if (mo_Combinations[static_cast<size_t>(n)].mb_Design) return true;
    return std::none_of(mo_Combinations.begin(), mo_Combinations.end(),
                        [](const CKT_LoadingCombination& c) { return c.mb_Design != 0; });
}

CKT_LoadingCombination* CKT_ForceFile::get_LoadingCombination_EQ(long n) {
    if (n < 0 || n >= get_LoadingCombination_EQ_count()) {
        CString text;
        text.Format("NGS: load combination %ld of %ld", n, get_LoadingCombination_EQ_count());
        CVORN_Error::report("CKT_ForceFile::get_LoadingCombination_EQ", __LINE__, text);
        return nullptr;
    }
    // Points into the vector, so the caller can edit the combination in place, but the pointer
    // must not be kept across an add, import, copy or load, which may move or replace the
    // elements.
    return &mo_Combinations[n];
}

CString CKT_ForceFile::get_moLoadNames_Combination(long n) const {
    if (n < 0 || n >= static_cast<long>(mo_LoadNames_Combination.size())) return CString();
    return mo_LoadNames_Combination[n];
}

// Where a name is listed twice this answers the first one, as the map keeps the first index.
long CKT_ForceFile::inq_combo_nth(const CString& name) const {
    auto it = mo_Map_Combination.find(name);
    return it == mo_Map_Combination.end() ? -1 : it->second;
}

// Appends to text without clearing it. The design switches are not part of the lines;
// import_combo_eq recovers them by name.
void CKT_ForceFile::output_combo_eq(long only_designed, CString& text) const {
    for (size_t c = 0; c < mo_Combinations.size(); ++c) {
        if (only_designed && !mo_Combinations[c].mb_Design) continue;
        text += inq_equation_string(static_cast<long>(c)) + "\n";
    }
}

CString CKT_ForceFile::inq_equation_string(long n) const {
    if (n < 0 || n >= get_LoadingCombination_EQ_count()) return CString();
    CString line = get_moLoadNames_Combination(n) + " =";
    double* factors = nullptr;
    long* ids = nullptr;
    unsigned char* types = nullptr;
    // The cast is needed because get_data is not a const member; the arrays it hands out are only
    // read here.
    const long terms = const_cast<CKT_LoadingCombination&>(mo_Combinations[n]).get_data(factors, ids, types);
    for (long t = 0; t < terms; ++t) {
        CString term;
        // The type decides which list the id indexes: the same id 0 is the first combination or
        // the first basic load.
        if (types[t] == CKT_LoadingCombination::TERM_COMBINATION) {
            term = "[" + get_moLoadNames_Combination(ids[t]) + "]";
        } else if (ids[t] >= 0 && ids[t] < get_basic_load_count()) {
            term = mo_LoadNames_Basic[ids[t]];
        } else {
            // An id outside the basic loads still shows in the line, 7 as "?7", instead of
            // indexing past the list.
            term.Format("?%ld", ids[t]);
        }
        // Terms are joined by a plus whatever their sign, a negative factor carrying its own
        // minus. import_combo_eq takes the plus as the sign and leaves that minus in the factor
        // text.
        line += t == 0 ? " " : " + ";
        line += value_2_string(factors[t], "%.4lf") + "*" + term;
    }
    return line;
}

namespace {

// The carriage return counts as a blank so that lines ending in CR LF read like those ending in
// LF, where the statement is cut.
constexpr std::string_view kEqBlanks = " \t\r";

std::string_view trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(kEqBlanks);
    // Text of blanks alone has no first character to start from; substr at npos would throw.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kEqBlanks) - first + 1);
}

}  // namespace

// Parses into local lists and touches the members only after the last statement has been accepted,
// which is how a refusal leaves the file unchanged. The statement is cut at separators, its name
// split off at the first "=", and its terms are then consumed from the front of rest one by one.
int CKT_ForceFile::import_combo_eq(const char* text, CString& error) {
    // The statements and words below are views into this string, so it must stay alive and
    // unmodified until the function returns.
    const std::string all = text ? text : "";
    std::vector<CString> names;
    // Maps names to places in the new lists, not the member lists. A combination enters it after
    // its own terms are read, so a nested reference can only point backwards and no cycle can
    // arise.
    std::map<CString, long> index;
    std::vector<CKT_LoadingCombination> combinations;
    auto refuse = [&error](const std::string& why, std::string_view statement) {
        error = CString(("NG: " + why + ": \"" + std::string(statement) + "\"").c_str());
        return 0;
    };
    size_t pos = 0;
    while (pos < all.size()) {
        const size_t end = std::min(all.find_first_of(";\n", pos), all.size());
        const std::string_view statement = trimmed(std::string_view(all).substr(pos, end - pos));
        // Steps over the separator. For the last statement end is the text's size, so pos goes
        // beyond it and the loop ends.
        pos = end + 1;
        if (statement.empty()) continue;
        const size_t eq = statement.find('=');
        if (eq == std::string_view::npos) return refuse("no \"=\" in the equation", statement);
        const CString name(std::string(trimmed(statement.substr(0, eq))).c_str());
        if (name.IsEmpty()) return refuse("a combination without a name", statement);
        if (index.count(name)) return refuse("the combination " + name.str() + " is given twice", statement);
        CKT_LoadingCombination combination;
        std::string_view rest = statement.substr(eq + 1);
        bool first = true;
        // Each pass takes one term. An equation with nothing after "=" skips the loop and becomes
        // a combination without terms, while a trailing "+" enters it once more and is refused for
        // want of a "*".
        while (!(rest = trimmed(rest)).empty()) {
            double sign = 1.0;
            if (rest.front() == '+' || rest.front() == '-') {
                sign = rest.front() == '-' ? -1.0 : 1.0;
                rest.remove_prefix(1);
            } else if (!first) {
                return refuse("no \"+\" between two terms", statement);
            }
            first = false;
            const size_t star = rest.find('*');
            if (star == std::string_view::npos) return refuse("a term that is not <factor>*<load>", statement);
            double factor = 0.0;
            const std::string_view factor_text = trimmed(rest.substr(0, star));
            if (!text_to_double(factor_text, factor))
                return refuse("the factor \"" + std::string(factor_text) + "\" is not a number", statement);
            // The sign is applied before the range test, so factor_ok judges the very value that
            // will be stored.
            factor *= sign;
            if (!CKT_LoadingCombination::factor_ok(factor))
                return refuse("the factor " + std::string(factor_text) + " is out of range", statement);
            rest = trimmed(rest.substr(star + 1));
            if (!rest.empty() && rest.front() == '[') {
                const size_t close = rest.find(']');
                if (close == std::string_view::npos) return refuse("a \"[\" without its \"]\"", statement);
                const CString inner(std::string(trimmed(rest.substr(1, close - 1))).c_str());
                rest.remove_prefix(close + 1);
                if (inner == name) return refuse("the combination " + name.str() + " names itself", statement);
                auto found = index.find(inner);
                if (found == index.end())
                    return refuse("the combination " + inner.str() + " is not given before " + name.str(), statement);
                // The id is the place in the new lists, which becomes the combination's index once
                // they are taken over below.
                combination.add_data(factor, found->second, CKT_LoadingCombination::TERM_COMBINATION);
                continue;
            }
            // A basic load: the word up to a blank; without blanks around
            // the signs ("1.2*DL+1.6*LL") the longest load name before one.
            const std::string_view word = rest.substr(0, std::min(rest.find_first_of(kEqBlanks), rest.size()));
            long load = -1;
            size_t used = 0;
            // The whole word is tried first, so a load whose own name holds a sign, such as EQ+X,
            // is found before any splitting.
            if (inq_basic_load(CString(std::string(word).c_str()), load)) {
                used = word.size();
            } else {
                // Each sign is tried as the end of the name and a later match replaces an earlier
                // one, so the longest wins. In "1.2*DL+1.6*LL" the word is "DL+1.6*LL"; it is no
                // load, but the part before the first sign is, so used is 2 and "+1.6*LL" remains
                // for the next pass.
                for (size_t at = word.find_first_of("+-"); at != std::string_view::npos && at > 0;
                     at = word.find_first_of("+-", at + 1))
                    if (long l = -1; inq_basic_load(CString(std::string(word.substr(0, at)).c_str()), l)) {
                        load = l;
                        used = at;
                    }
            }
            // Tested before used, which is 0 here too, so that a missing load gets its own message
            // rather than one about an unknown name.
            if (word.empty()) return refuse("a term without its load", statement);
            if (used == 0) {
                // Cuts the message to the likely name: "XX+1.6*LL" is reported as XX. The search
                // starts at 1 so a word beginning with a sign is not shown empty.
                const std::string_view shown = word.substr(0, std::min(word.find_first_of("+-", 1), word.size()));
                return refuse("no basic load " + std::string(shown), statement);
            }
            combination.add_data(factor, load, CKT_LoadingCombination::TERM_BASIC);
            rest.remove_prefix(used);
        }
        index.emplace(name, static_cast<long>(names.size()));
        names.push_back(name);
        combinations.push_back(combination);
    }
    if (names.empty()) {
        error = "NG: no combination equation";
        return 0;
    }
    // Has to run before the members are replaced: inq_combo_nth and mo_Combinations still describe
    // the old combinations here, and their switches are what is being carried over.
    for (size_t c = 0; c < names.size(); ++c) {
        const long kept = inq_combo_nth(names[c]);
        combinations[c].mb_Design = kept >= 0 ? mo_Combinations[kept].mb_Design : 1;
    }
    mo_LoadNames_Combination = names;
    index_names(mo_LoadNames_Combination, mo_Map_Combination);
    mo_Combinations = combinations;
    error.Empty();
    return 1;
}

// The map goes along with the lists so that they stay in step. Terms refer to basic loads by
// index, and those lists are not copied, so the equations keep their meaning only where both files
// have the same basic loads in the same order.
void CKT_ForceFile::copy_LoadingCombination_EQs(const CKT_ForceFile& from) {
    if (&from == this) return;
    mo_LoadNames_Combination = from.mo_LoadNames_Combination;
    mo_Map_Combination = from.mo_Map_Combination;
    mo_Combinations = from.mo_Combinations;
}

CString CKT_ForceFile::join_load_names(const std::vector<long>& indices) const {
    CString out;
    for (long i : indices) {
        if (i < 0 || i >= get_basic_load_count()) continue;
        // Depends on what has been written, not on the position, so a skipped index leaves no
        // stray comma: with loads D and L, indices 5, 0, 1 give "D,L".
        if (!out.IsEmpty()) out += ",";
        out += mo_LoadNames_Basic[i];
    }
    return out;
}

CString CKT_ForceFile::load_get_dead() const { return join_load_names(mo_Loads_Dead); }

CString CKT_ForceFile::load_get_live() const { return join_load_names(mo_Loads_Live); }

// Names are resolved into a local list first, so one unknown name returns before the stored list
// is changed. Repeated indices are not dropped here.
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

// Counts only indices that fit the basic loads, since get_loads_dead lets callers change the list
// directly. An index given twice counts twice.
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

// Storing and loading must go through the same fields in the same order; a change to one branch
// needs its counterpart in the other.
void CKT_ForceFile::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << mo_FileName;
        write_strings(ar, mo_LoadNames_Basic);
        write_strings(ar, mo_LoadNames_Combination);
        ar << static_cast<int32_t>(mo_Combinations.size());
        for (CKT_LoadingCombination& c : mo_Combinations) c.Serialize(ar);
        // Version 2 only where the seismic types say more than the fallback
        // a file without them gets: other files stay as they were.
        const std::vector<long> typed = typed_seismic();
        // With loads D, L, EX, EY, dead 0 and live 1, the fallback is 2, 3. Types 2, 3 equal it
        // and the version 1 form is written; type 2 alone differs and brings version 2. Order
        // counts as well: 3, 2 is also stored.
        const bool seismic = !typed.empty() && typed != untyped_seismic();
        if (seismic) ar << kVersionSeismic;
        write_longs(ar, mo_Loads_Dead);
        write_longs(ar, mo_Loads_Live);
        if (seismic) write_longs(ar, typed);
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
    // The two counts are stored separately, so their agreement is checked here; code that uses one
    // index for both lists depends on it.
    if (mo_Combinations.size() != mo_LoadNames_Combination.size())
        throw CString("NG: force file whose combinations and combination names differ in number");
    // Version 2 writes its mark where version 1 has the count of dead loads.
    int32_t mark = 0;
    // This int32 is either the mark or already the dead-load count. In the second case it is
    // passed on as the count, because it cannot be read from the stream again.
    ar >> mark;
    const bool seismic = mark == kVersionSeismic;
    if (seismic)
        read_longs(ar, mo_Loads_Dead, "dead loads");
    else
        read_longs(ar, mark, mo_Loads_Dead, "dead loads");
    read_longs(ar, mo_Loads_Live, "live loads");
    // Cleared for both versions, so a version 1 file does not keep seismic types the object held
    // before.
    mo_Loads_Seismic.clear();
    if (seismic) {
        read_longs(ar, mo_Loads_Seismic, "seismic loads");
        const long n = static_cast<long>(mo_LoadNames_Basic.size());
        for (long i : mo_Loads_Seismic)
            if (i < 0 || i >= n) throw CString("NG: force file with a seismic load that is no basic load");
    }
    // The maps are not stored. Until these two calls, lookups by name would answer from the
    // object's earlier content.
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
    // Makes the combinations match the names in number: missing ones are filled with default
    // combinations and surplus ones dropped, so an index valid for one list is valid for the
    // other.
    mo_Combinations.resize(mo_LoadNames_Combination.size());
    // A file read starts with its combinations switched on: the designs
    // read them so, and the force listing lists what the designs use.
    for (CKT_LoadingCombination& c : mo_Combinations) c.mb_Design = 1;
    // Types set earlier would index the old basic loads. A reader that has types of its own must
    // therefore set them after this call.
    mo_Loads_Seismic.clear();
}

CString CKT_ForceFile::basic_load_name(long index) const {
    return index >= 0 && index < get_basic_load_count() ? mo_LoadNames_Basic[static_cast<size_t>(index)] : CString();
}

// Filters on each call because get_loads_seismic exposes the raw list. With four basic loads, 3,
// 3, 9, 2 becomes 3, 2: first appearances, in list order.
std::vector<long> CKT_ForceFile::typed_seismic() const {
    const long n = get_basic_load_count();
    std::vector<long> seismic;
    for (long i : mo_Loads_Seismic)
        if (i >= 0 && i < n && std::find(seismic.begin(), seismic.end(), i) == seismic.end()) seismic.push_back(i);
    return seismic;
}

std::vector<long> CKT_ForceFile::untyped_seismic() const {
    auto listed = [](const std::vector<long>& list, long i) {
        return std::find(list.begin(), list.end(), i) != list.end();
    };
    std::vector<long> seismic;
    for (long i = 0; i < get_basic_load_count(); ++i)
        if (!listed(mo_Loads_Dead, i) && !listed(mo_Loads_Live, i)) seismic.push_back(i);
    return seismic;
}

// With D, L, EQY, EQX, dead 0 and live 1, the seismic candidates are 2 and 3; the X pass skips EQY
// and takes 3, the Y pass takes 2. With E1 and E2 no name matches, and the fallbacks take them in
// order.
CKT_ForceFile::Proposed_Loads CKT_ForceFile::propose_loads() const {
    Proposed_Loads p;
    const long n = get_basic_load_count();
    auto first_of = [n](const std::vector<long>& list) {
        for (long i : list)
            if (i >= 0 && i < n) return i;
        return -1L;
    };
    p.dead = first_of(mo_Loads_Dead);
    p.live = first_of(mo_Loads_Live);
    std::vector<long> seismic = typed_seismic();
    // The fallback replaces the typed list only when that is empty; the two are not mixed.
    if (seismic.empty()) seismic = untyped_seismic();
    auto holds = [&](long i, char axis) {
        // A copy, so that upper-casing for the comparison leaves the stored name as it is.
        CString name = mo_LoadNames_Basic[static_cast<size_t>(i)];
        name.MakeUpper();
        return name.Find(axis) >= 0;
    };
    for (long i : seismic)
        if (holds(i, 'X')) {
            p.eqx = i;
            break;
        }
    // Must come before the Y search, which excludes eqx: a single load named EXY becomes the X
    // quake and leaves eqy at -1 rather than serving for both.
    if (p.eqx < 0 && !seismic.empty()) p.eqx = seismic.front();
    for (long i : seismic)
        if (i != p.eqx && holds(i, 'Y')) {
            p.eqy = i;
            break;
        }
    if (p.eqy < 0)
        for (long i : seismic)
            if (i != p.eqx) {
                p.eqy = i;
                break;
            }
    return p;
}

// Call it once this file's own loads and combinations are filled, since it looks the old names up
// in them. Seismic types are added to those already present, and a load that no longer exists is
// dropped.
void CKT_ForceFile::keep_choices_of(const CKT_ForceFile& previous) {
    for (long i : previous.mo_Loads_Seismic) {
        long index = -1;
        // Goes by name because the same load may have another index in the new file; the search
        // keeps a load already typed from being added twice.
        if (inq_basic_load(previous.basic_load_name(i), index) &&
            std::find(mo_Loads_Seismic.begin(), mo_Loads_Seismic.end(), index) == mo_Loads_Seismic.end())
            mo_Loads_Seismic.push_back(index);
    }
    // A file with every combination off had none chosen (the designs then
    // take them all): nothing to keep.
    const bool chosen = std::any_of(previous.mo_Combinations.begin(), previous.mo_Combinations.end(),
                                    [](const CKT_LoadingCombination& c) { return c.mb_Design != 0; });
    for (size_t c = 0; chosen && c < mo_Combinations.size(); ++c) {
        const long kept = previous.inq_combo_nth(mo_LoadNames_Combination[c]);
        // The equations are compared as text, which names loads instead of numbering them, so 1.2
        // times D matches even if D moved from index 0 to 3. A combination with a changed equation
        // keeps the switch it has now. Nested combinations are compared by name, not by their
        // terms.
        if (kept < 0 || previous.inq_equation_string(kept) != inq_equation_string(static_cast<long>(c))) continue;
        mo_Combinations[c].mb_Design = previous.mo_Combinations[static_cast<size_t>(kept)].mb_Design;
    }
}
