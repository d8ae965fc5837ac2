// The line member's forces: the force table, the load combinations built
// from it, the governing moment over the combinations, force names, force
// reading by analysis program, station zones and the members' positions in
// the force and rebar files.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CKT_Database_Channel.h"
#include "CKT_ForceFile.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "model_of.h"

// The combinations being expanded, innermost last: a combination met again
// on its own path refers to itself.
struct CKT_Member_Line::CombinationPath {
    // Holds only the combinations still open, outermost first. One that is finished has been
    // popped, so the same combination may be used twice side by side: 1 -> 2 and 1 -> 3 -> 2 is no
    // cycle, as 2 is off the path before 3 is entered.
    std::vector<long> combinations;
};

namespace {

// Gives inq_ForceFiles something to return a reference to when there is no model or channel. The
// list is one per thread and is emptied on each call, so entries a caller may have added to it do
// not come back.
std::vector<CKT_ForceFile*>& no_force_files() {
    static thread_local std::vector<CKT_ForceFile*> none;
    none.clear();
    return none;
}

// Enters a combination on the path; throws the cycle it closes.
template <class Path>
void enter_combination(Path& path, CKT_ForceFile* file, long file_index, long combination) {
    auto& list = path.combinations;
    // The check comes before the push, so the list never holds a combination twice, and the
    // recursion in add_combination ends even when the input refers to itself.
    if (std::find(list.begin(), list.end(), combination) != list.end()) {
        CString cycle;
        // With 2 and 5 open and 2 met again, the text reads as the names of 2 -> 5 -> 2, the
        // repeated one closing the chain.
        for (long c : list) cycle += file->get_moLoadNames_Combination(c) + " -> ";
        cycle += file->get_moLoadNames_Combination(combination);
        CString text;
        text.Format("NG: load combination %s of force file %ld refers to itself (%s)",
                    file->get_moLoadNames_Combination(combination).GetString(), file_index + 1, cycle.GetString());
        // Thrown as a CString by value. The path is not unwound here; it is a local of the cal_
        // functions below and goes away with them.
        throw text;
    }
    list.push_back(combination);
}

}  // namespace

// ---- the force table ---------------------------------------------------------------

std::vector<CKT_ForceFile*>& CKT_Member_Line::inq_ForceFiles() const {
    auto* building = model_of(this);
    CKT_Database_Channel* channel = building ? building->get_database_channel() : nullptr;
    return channel ? channel->get_forcefile_array() : no_force_files();
}

// Callers must test for null: an index outside the list is reported and answered with nullptr, not
// thrown.
CKT_ForceFile* CKT_Member_Line::inq_ForceFile(long index) const {
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    if (index < 0 || index >= static_cast<long>(files.size())) {
        CString text;
        text.Format("NGS: force file %ld of %zu", index, files.size());
        CVORN_Error::report("CKT_Member_Line::inq_ForceFile", __LINE__, text);
        return nullptr;
    }
    return files[index];
}

// The first station nearer than md_Tol_Loc wins. The comparison is strict, so a station exactly
// the tolerance away does not match, and -1 means that none does.
long CKT_Member_Line::get_Loc_position(double x) const {
    for (size_t i = 0; i < mo_Locs.size(); ++i)
        if (std::fabs(mo_Locs[i] - x) < md_Tol_Loc) return static_cast<long>(i);
    return -1;
}

// The table runs over the basic loads of all files, with the stations of one load side by side.
// With 3 stations and a file whose first basic load is 4, load 2 at station 1 is record (4 + 2) *
// 3 + 1 = 19. The pointer leads into mo_Forces and is lost when init_forces grows the table.
CVORN_Force* CKT_Member_Line::get_basic_force(long file, long load, long station) {
    // A file or load of -1 is answered with null and no report; other values out of range are
    // reported below.
    if (file == -1 || load == -1) return nullptr;
    CKT_ForceFile* force_file = inq_ForceFile(file);
    const long n = get_Loc_count();
    // The file is tested first because the load test needs it. The first problem found is the one
    // named in the report.
    const char* problem = nullptr;
    if (!force_file)
        problem = "force file";
    else if (load < 0 || load >= force_file->get_basic_load_count())
        problem = "basic load";
    else if (station < 0 || station >= n)
        problem = "station";
    const long index = force_file ? (force_file->get_first_basic_load() + load) * n + station : -1;
    // All three indexes can be in range while the table is still empty or shorter than the loads
    // need, so the final index is checked against the table itself.
    if (!problem && (index < 0 || index >= static_cast<long>(mo_Forces.size()))) problem = "force table";
    if (problem) {
        CString text;
        text.Format("NGS: %s out of range (file %ld, load %ld, station %ld) of %s", problem, file, load, station,
                    get_name().GetString());
        CVORN_Error::report("CKT_Member_Line::get_basic_force", __LINE__, text);
        return nullptr;
    }
    return &mo_Forces[index];
}

// Sizes the table to stations times the basic loads of all files: 5 stations with files of 3 and 2
// loads give 25 records. The stations must be in place first; without them nothing happens. The
// table only grows here, and growing it can move the records.
void CKT_Member_Line::init_forces() {
    const size_t n = mo_Locs.size();
    if (n == 0) return;
    size_t loads = 0;
    for (CKT_ForceFile* f : inq_ForceFiles()) loads += static_cast<size_t>(f->get_basic_load_count());
    const size_t total = n * loads;
    // The records there are cleared, the new ones come clear.
    std::fill_n(mo_Forces.begin(), std::min(total, mo_Forces.size()), CVORN_Force());
    if (mo_Forces.size() < total) mo_Forces.resize(total);
}

// Says only that stations and records exist. The two sizes are not compared, and cleared records
// fresh from init_forces count as ready too.
int CKT_Member_Line::inq_forces_ready() { return !mo_Locs.empty() && !mo_Forces.empty() ? 1 : 0; }

// ---- combinations ------------------------------------------------------------------

void CKT_Member_Line::add_combination(long file, long combination, long station, CVORN_Force& out,
                                      CombinationPath& path) {
    // Adds onto whatever is in out, so the callers start from a clear record. A missing file or
    // combination adds nothing and leaves before the path is touched, which keeps the entering and
    // the pop at the end in pairs.
    CKT_ForceFile* force_file = inq_ForceFile(file);
    if (!force_file) return;
    CKT_LoadingCombination* comb = force_file->get_LoadingCombination_EQ(combination);
    if (!comb) return;
    enter_combination(path, force_file, file, combination);
    double* factors = nullptr;
    long* ids = nullptr;
    unsigned char* types = nullptr;
    // The three arrays run in parallel: entry t of each gives the factor, the id and the kind of
    // one term. How ids[t] is read, as a basic load or as a combination, depends on types[t].
    const long terms = comb->get_data(factors, ids, types);
    for (long t = 0; t < terms; ++t) {
        if (types[t] == CKT_LoadingCombination::TERM_BASIC || types[t] == CKT_LoadingCombination::TERM_BASIC2) {
            if (CVORN_Force* basic = get_basic_force(file, ids[t], station)) out.add(factors[t], *basic);
        } else if (types[t] == CKT_LoadingCombination::TERM_COMBINATION) {
            // The nested combination is summed by itself and then scaled as a whole. A factor of
            // 1.2 on a combination of 1.0 D + 0.5 L adds 1.2 D + 0.6 L.
            CVORN_Force inner;
            add_combination(file, ids[t], station, inner, path);
            out.add(factors[t], inner);
        }
    }
    // Takes this combination off again so that a later sibling term may use it without being taken
    // for a cycle.
    path.combinations.pop_back();
}

// The ids are written whether or not any term was found, so a missing file or combination gives a
// zero force that still carries its file, combination and station. Type 1 marks the record as a
// combination's.
void CKT_Member_Line::cal_combination_force(long file, long combination, long station, CVORN_Force& out) {
    out.init();
    CombinationPath path;
    add_combination(file, combination, station, out, path);
    out.ml_Type = 1;
    out.ml_File = file;
    out.ml_Load = combination;
    out.ml_Loc = station;
}

void CKT_Member_Line::cal_combination_force(long file, long combination, long station, double& outM3,
                                            double& outV2, double& outT) {
    // Set to zero before the sum, so the results are zero when the file or combination is missing
    // and also when a cycle is thrown.
    outM3 = outV2 = outT = 0.0;
    CVORN_Force sum;
    CombinationPath path;
    add_combination(file, combination, station, sum, path);
    outM3 = sum.md_M3;
    outV2 = sum.md_V2;
    outT = sum.md_T;
}

// Appends to out without clearing it, ordered by file, then combination, then station. Two design
// combinations over 5 stations add 10 records.
void CKT_Member_Line::cal_combination_forces(std::vector<CVORN_Force>& out) {
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    const long n = get_Loc_count();
    for (size_t i = 0; i < files.size(); ++i) {
        for (long j = 0; j < files[i]->get_LoadingCombination_EQ_count(); ++j) {
            // A combination without terms would only add zero forces, one per station.
            if (files[i]->get_LoadingCombination_EQ(j)->get_count() == 0) continue;
            // A combination switched off takes part in no design, as for
            // the beams.
            if (!files[i]->is_design_combination(j)) continue;
            for (long k = 0; k < n; ++k) {
                CVORN_Force f;
                cal_combination_force(static_cast<long>(i), j, k, f);
                out.push_back(f);
            }
        }
    }
}

// Looks at the first force file only. which 0 picks M3, any other value M2. sign 0 keeps
// combinations where the load's factor is not positive, sign 1 those where it is not negative, and
// any other sign keeps both; a factor of zero passes either way. The answer keeps its own sign,
// and is 0 when no combination qualifies.
double CKT_Member_Line::inq_combination_force_max_M3M2(long which, long load, long sign, long station) {
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    if (files.empty()) return 0.0;
    CKT_ForceFile* file = files[0];
    double best_m2 = 0.0, best_m3 = 0.0;
    for (long c = 0; c < file->get_LoadingCombination_EQ_count(); ++c) {
        CKT_LoadingCombination* comb = file->get_LoadingCombination_EQ(c);
        double f = 0.0;
        // A combination that yields no factor for this basic load does not compete, however large
        // its moment.
        if (!comb->inq_load_factor(CKT_LoadingCombination::TERM_BASIC, load, &f)) continue;
        if (sign == 0 && f > 0.0) continue;
        if (sign == 1 && f < 0.0) continue;
        double m2 = 0.0, m3 = 0.0;
        double* factors = nullptr;
        long* ids = nullptr;
        unsigned char* types = nullptr;
        const long terms = comb->get_data(factors, ids, types);
        for (long t = 0; t < terms; ++t) {
            if (types[t] == CKT_LoadingCombination::TERM_BASIC) {
                if (CVORN_Force* basic = get_basic_force(0, ids[t], station)) {
                    m2 += factors[t] * basic->md_M2;
                    m3 += factors[t] * basic->md_M3;
                }
                continue;
            }
            // Any other term is taken as another combination.
            CVORN_Force inner;
            // This starts a new path that does not hold c, yet a cycle through c is still caught:
            // with 1 -> 2 -> 1, expanding 2 runs 2 -> 1 -> 2 and throws there.
            cal_combination_force(0, ids[t], station, inner);
            m2 += factors[t] * inner.md_M2;
            m3 += factors[t] * inner.md_M3;
        }
        // Only a combination's complete value competes.
        const double candidate = which == 0 ? m3 : m2;
        const double best = which == 0 ? best_m3 : best_m2;
        // Sizes are compared but the signed values are kept, and a tie leaves the earlier one: 30,
        // -45 and 45 in that order give -45.
        if (std::fabs(candidate) > std::fabs(best)) {
            best_m2 = m2;
            best_m3 = m3;
        }
    }
    return which == 0 ? best_m3 : best_m2;
}

// ---- names and reading --------------------------------------------------------------

CString CKT_Member_Line::inq_force_name(CVORN_ForceID id) {
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    CString text;
    if (files.size() > 1) text.Format("%ld-", id.ml_File + 1);
    CKT_ForceFile* file = (id.ml_File >= 0 && id.ml_File < static_cast<long>(files.size())) ? files[id.ml_File]
                                                                                              : nullptr;
    text.AppendFormat("%s-", file ? file->get_moLoadNames_Combination(id.ml_Load).GetString() : "?");
    const double location =
        (id.ml_Loc >= 0 && id.ml_Loc < get_Loc_count()) ? mo_Locs[static_cast<size_t>(id.ml_Loc)] : 0.0;
    text.AppendFormat("%.2lf", location);
    // Drops trailing zeros but not the point: 3.50 becomes "3.5" and 3.00 becomes "3.".
    text.TrimRight('0');
    return text;
}

// The class of the first force file picks the reader for all of them. text is added to only on
// failure.
int CKT_Member_Line::read_forces(long& count, CString& text) {
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    // Forces that are already there are not read again; only the count is filled in.
    if (inq_forces_ready()) {
        count = files.empty() ? 0 : files[0]->get_basic_load_count();
        return 1;
    }
    if (files.empty()) {
        text += "...force file= , name= " + who_am_I();
        return 0;
    }
    // Looking the classes up by name avoids including their headers. The lookup gives null for a
    // class that is not registered, so each pointer is tested before use.
    const CRuntimeClass* etabs8 = CRuntimeClass::FromName("CKT_ForceFile_ETABS8");
    const CRuntimeClass* etabs6 = CRuntimeClass::FromName("CKT_ForceFile_ETABS6");
    const CRuntimeClass* qubex = CRuntimeClass::FromName("CKT_ForceFile_QUBEX");
    CKT_ForceFile* first = files[0];
    int result = 0;
    long failed = 0;
    if ((etabs8 && first->IsKindOf(etabs8)) || (etabs6 && first->IsKindOf(etabs6))) {
        const bool is8 = etabs8 && first->IsKindOf(etabs8);
        for (size_t i = 0; i < files.size(); ++i) {
            CString own;
            result = is8 ? Read_Etabs8_Forces(static_cast<long>(i), count, own)
                         : Read_Etabs6_Forces(static_cast<long>(i), count, own);
            if (!result) {
                failed = static_cast<long>(i);
                break;
            }
        }
    } else if (qubex && first->IsKindOf(qubex)) {
        // The S3D readers' results are not checked; a thrown text stops.
        for (size_t i = 0; i < files.size(); ++i) {
            CString own;
            try {
                Read_QUBEX_Forces(static_cast<long>(i), count, own);
            } catch (CString& thrown) {
                // Half-read data must not stay: inq_forces_ready would take it as complete, and
                // the next call would skip the reading.
                mo_Locs.clear();
                mo_Forces.clear();
                CVORN_Diagnostics::sink().report(thrown, CVORN_Diagnostics::kError);
                failed = static_cast<long>(i);
                result = 0;
                break;
            }
            result = 1;
        }
    }
    if (result) {
        // Each reader call was handed count, so it is set again from the first file, the same
        // source as in the early return above.
        count = first->get_basic_load_count();
        return result;
    }
    // failed is still 0 when the first file is of none of the three classes, so that file is the
    // one named.
    text.AppendFormat("...force file= %s, name= %s", files[failed]->get_filename().GetString(),
                      who_am_I().GetString());
    return 0;
}

// ---- zones and file positions ----------------------------------------------------------

unsigned char CKT_Member_Line::get_zone_count(long set, long zone) const {
    if (set < 0 || set > 1 || zone < 0 || zone > 2) return 0;
    return mu_Zone_Counts[set][zone];
}

// Only the first and last counts steer get_loc_BE, which takes the middle zone as whatever lies
// between them.
void CKT_Member_Line::set_zone_counts(long set, unsigned char first, unsigned char middle, unsigned char last) {
    if (set < 0 || set > 1) return;
    mu_Zone_Counts[set][0] = first;
    mu_Zone_Counts[set][1] = middle;
    mu_Zone_Counts[set][2] = last;
}

// first and last are both inclusive. With 9 stations and 2 in each end zone, the zones are 0 to 1,
// 2 to 6 and 7 to 8. An unknown set or zone leaves both arguments as they were, so callers should
// give them a value beforehand.
void CKT_Member_Line::get_loc_BE(long zone, long set, long& first, long& last) {
    if (set < 0 || set > 1) return;
    const long n = get_Loc_count();
    const long c0 = mu_Zone_Counts[set][0];
    const long c2 = mu_Zone_Counts[set][2];
    switch (zone) {
        case 0:
            first = 0;
            last = c0 - 1;
            // A count of 0 would give last = -1; the zone then takes station 0 instead of being
            // empty.
            if (last < first) last = first;
            return;
        case 1:
            first = c0;
            last = n - c2 - 1;
            break;
        case 2:
            first = n - c2;
            last = n - 1;
            break;
        default: return;
    }
    // Keeps a zone from being empty or running past the end. With 8 stations and 4 in each end
    // zone, the middle comes out as 4 to 3 and is set to 4 to 4; a last zone with count 0 falls
    // back to the final station.
    if (first > n - 1) first = n - 1;
    if (last < first)
        last = first;
    else if (last > n - 1)
        last = n - 1;
}

// files counts only in the first call, which sizes the list; later calls keep that size whatever
// they pass. An index outside it is reported and the position dropped.
void CKT_Member_Line::set_position(int files, int index, unsigned long pos, int which, const char* function) {
    if (mo_FilePositions.empty() && files > 0) mo_FilePositions.resize(static_cast<size_t>(files));
    if (index < 0 || index >= static_cast<int>(mo_FilePositions.size())) {
        CString text;
        text.Format("NGS: force file %d of %zu", index, mo_FilePositions.size());
        CVORN_Error::report(function, __LINE__, text);
        return;
    }
    FilePosition& p = mo_FilePositions[static_cast<size_t>(index)];
    // Positions are kept in 32 bits, which is the width of unsigned long on Windows.
    const auto value = static_cast<uint32_t>(pos);
    (which == 0 ? p.force : which == 1 ? p.rebar : p.rebar1) = value;
}

// The list is empty until the first set_position, so asking earlier is reported as out of range.
// The 0 returned then looks the same as a stored position of 0.
unsigned long CKT_Member_Line::get_position(long index, int which, const char* function) const {
    if (index < 0 || index >= static_cast<long>(mo_FilePositions.size())) {
        CString text;
        text.Format("NGS: force file %ld of %zu", index, mo_FilePositions.size());
        CVORN_Error::report(function, __LINE__, text);
        return 0;
    }
    const FilePosition& p = mo_FilePositions[static_cast<size_t>(index)];
    return which == 0 ? p.force : which == 1 ? p.rebar : p.rebar1;
}

void CKT_Member_Line::set_ForceFile_Position(int files, int index, unsigned long pos) {
    // The public name is passed along so that an error is reported under the method the caller
    // used and not under the shared helper.
    set_position(files, index, pos, 0, "CKT_Member_Line::set_ForceFile_Position");
}

void CKT_Member_Line::set_RebarFile_Position(int files, int index, unsigned long pos) {
    set_position(files, index, pos, 1, "CKT_Member_Line::set_RebarFile_Position");
}

void CKT_Member_Line::set_RebarFile_Position1(int files, int index, unsigned long pos) {
    set_position(files, index, pos, 2, "CKT_Member_Line::set_RebarFile_Position1");
}

unsigned long CKT_Member_Line::get_ForceFile_Position(long index) const {
    return get_position(index, 0, "CKT_Member_Line::get_ForceFile_Position");
}

unsigned long CKT_Member_Line::get_RebarFile_Position(long index) const {
    return get_position(index, 1, "CKT_Member_Line::get_RebarFile_Position");
}

unsigned long CKT_Member_Line::get_RebarFile_Position1(long index) const {
    return get_position(index, 2, "CKT_Member_Line::get_RebarFile_Position1");
}
