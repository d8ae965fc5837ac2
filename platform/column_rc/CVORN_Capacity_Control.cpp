/*
 * Sizes and checks the main bars of reinforced concrete columns against capacity surfaces in unit
 * form. A section is reduced to a key of materials and bar-centre ratios; the table for that key
 * is sought in memory, then in its cache file, and is otherwise computed and written. The table
 * gives the steel ratio to start from, and a second store of surfaces, one per real bar layout,
 * decides whether a given number of bars carries the load. The lookups and the layout store share
 * one non-recursive mutex, so public entries lock and the find and add helpers expect the lock to
 * be held. Designs that cannot be met leave by an exception with an "NG:" text.
 */
#include "CVORN_Capacity_Control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CKT_SectionRebar_Column.h"
#include "CSection_Col.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Error.h"
#include "CVORN_Force.h"
#include "CVORN_RebarTableCtl.h"
#include "atomic_write.h"
#include "column_axes.h"
#include "string_helpers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Written as !(v > 0) so that a NaN is refused together with zero and negative values; infinity
// needs the separate test.
void check_positive(double v, const char* what) {
    if (!(v > 0.0) || !std::isfinite(v)) throw_formatted("NG: %s = %g, 須為正數", what, v);
}

// Any NaN or infinite component stops the design here; further on it would spoil the comparisons
// with 1.0, since a NaN ratio is not greater than 1 and would pass as carrying.
void check_force(const CVORN_Force& force) {
    if (!std::isfinite(force.md_P) || !std::isfinite(force.md_M2) || !std::isfinite(force.md_M3))
        throw_formatted("NG: 內力不是有限數值 (P=%g, M2=%g, M3=%g)", force.md_P, force.md_M2, force.md_M3);
}

// The least clear distance between bars of diameter db.
double clear_min(double db) { return std::max(CVORN_DesignCtl_Column_RC::get()->md_Clear_Min, 1.5 * db); }

}  // namespace

// The one instance is built on the first call and shared by all callers, so the tables, the steps
// and the ratio limits are common to the whole program.
CVORN_Capacity_Control& CVORN_Capacity_Control::get_control() {
    static CVORN_Capacity_Control control;
    return control;
}

// Gives n + 1 evenly spaced steel ratios, both ends included: from 0.01 to 0.04 in 3 steps they
// are 0.01, 0.02, 0.03 and 0.04. With zero or negative steps the start ratio alone is returned,
// which also avoids the division by n = 0.
std::vector<double> CVORN_Capacity_Control::inq_ratios() const {
    std::vector<double> ratios;
    const long n = std::max<long>(ml_Ratio_Steps, 0);
    for (long i = 0; i <= n; ++i)
        ratios.push_back(n == 0 ? md_Ratio_Start
                                : md_Ratio_Start + (md_Ratio_End - md_Ratio_Start) * static_cast<double>(i) /
                                                       static_cast<double>(n));
    return ratios;
}

// The names come in the order of mo_Tables, so a position in this list is an index for get_table()
// until tables are added or removed.
void CVORN_Capacity_Control::get_tables(std::vector<CString>& names) const {
    names.clear();
    for (const auto& t : mo_Tables) names.push_back(t->inq_name());
}

// An index out of range gives null. The control keeps ownership; the pointer survives the adding
// of further tables, because the list holds unique_ptrs, but not delete_table() or empty_tables().
CVORN_Capacity_Table* CVORN_Capacity_Control::get_table(long index) const {
    if (index < 0 || index >= get_count()) return nullptr;
    return mo_Tables[static_cast<size_t>(index)].get();
}

// An empty list counts as not ready, and one table without computed values is enough to make the
// whole set not ready.
int CVORN_Capacity_Control::is_ready() const {
    if (mo_Tables.empty()) return 0;
    for (const auto& t : mo_Tables)
        if (!t->is_computed()) return 0;
    return 1;
}

// An environment variable that is set but empty is treated like one that is not set. Without
// either variable the tables go to the temporary folder, where they may not last between sessions.
std::filesystem::path CVORN_Capacity_Control::data_folder() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    return base / "VORN_TALM" / "column_tables";
}

std::filesystem::path CVORN_Capacity_Control::table_path(const CVORN_Capacity_Table& table) {
    // The name and the key's Es and εcu, made a plain file name.
    std::string name = table.inq_name().str();
    // Entries 2 and 3 of the key are Es and εcu for both shapes; the size tests put 0 in the name
    // for a shorter key. With Es = 2040000 and εcu = 0.003 the suffix becomes "_2040000_0_00300"
    // after the replacement below.
    const std::vector<double>& key = table.get_key();
    char more[64];
    std::snprintf(more, sizeof more, " %.0f %.5f", key.size() > 2 ? key[2] : 0.0, key.size() > 3 ? key[3] : 0.0);
    name += more;
    for (char& c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = '_';
    return data_folder() / (name + ".txt");
}

// False means either that the file cannot be opened or that from_text() refuses its content; the
// callers treat both as no cached table. The key must already be set in the table, as the path is
// made from it.
bool CVORN_Capacity_Control::read_file(CVORN_Capacity_Table& table) {
    std::ifstream in(table_path(table), std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return table.from_text(bytes.str());
}

// The table is usable in memory once compute() returns, whatever happens to the file. A failure to
// create the folder is not reported by itself; it shows up as the failed write that follows.
void CVORN_Capacity_Control::compute_and_write(CVORN_Capacity_Table& table) {
    table.compute(ml_Direction_Steps, ml_Curve_Points);
    std::error_code ec;
    std::filesystem::create_directories(data_folder(), ec);
    std::string error;
    // A cache that cannot be written costs a recomputation next time, no more.
    if (!vorn::write_file_atomically(table_path(table), table.to_text(), &error))
        CVORN_Error::report("CVORN_Capacity_Control::compute_and_write", __LINE__, CString(error.c_str()));
}

// Takes the key and the tie kind from an existing table, so the layout surface has the same
// materials and proportions. The cast to the circular type relies on is_circle() having been asked
// first.
const CVORN_Capacity_Table& CVORN_Capacity_Control::arrangement(const CVORN_Capacity_Table& table, long nx, long ny) {
    const long tie = table.is_circle() ? static_cast<const CVORN_Capacity_Table_CIRC&>(table).inq_tie_kind() : 0;
    return arrangement(table.get_key(), table.is_circle(), tie, nx, ny);
}

// Returns the surface for bars lying exactly as nx by ny, or for nx bars on a circle, where ny is
// 0. It is computed on first use and held in memory without a file. The reference stays good until
// mo_Arrangements is cleared by empty_tables() or compute_and_write_tables_all().
const CVORN_Capacity_Table& CVORN_Capacity_Control::arrangement(const std::vector<double>& table_key, bool circle,
                                                                long tie, long nx, long ny) {
    std::vector<double> key = table_key;
    // A rectangle gets 0 here whatever tie is passed, so one layout is not stored twice. Circles
    // and rectangles cannot meet in the store: their keys come from 5 and 7 values and so end up
    // with 8 and 10 entries.
    key.push_back(circle ? static_cast<double>(tie) : 0.0);
    key.push_back(static_cast<double>(nx));
    key.push_back(static_cast<double>(ny));
    // Held during the computation as well, so two threads that want the same layout compute it
    // once and the second finds it. A caller that already holds mo_Lock would block itself here.
    const std::lock_guard<std::mutex> lock(mo_Lock);
    auto found = mo_Arrangements.find(key);
    if (found != mo_Arrangements.end()) return *found->second;
    std::unique_ptr<CVORN_Capacity_Table> exact;
    if (circle) {
        exact = std::make_unique<CVORN_Capacity_Table_CIRC>(table_key, tie, nx);
    } else {
        auto rect = std::make_unique<CVORN_Capacity_Table_RECT>(table_key, ml_Bar_Count);
        rect->set_bar_arrangement(nx, ny);
        exact = std::move(rect);
    }
    exact->compute(ml_Direction_Steps, ml_Curve_Points);
    // The entry is made after compute() has finished, so a computation that throws leaves no
    // half-filled surface behind for the next search.
    return *(mo_Arrangements[key] = std::move(exact));
}

// Checks a given layout against all forces and returns the largest strength ratio, with governing
// as the index of the force that gives it. The bars are not changed and a ratio above 1 is
// returned, not thrown. Without forces the result is 0 and governing stays -1.
double CVORN_Capacity_Control::layout_ratio_RECT(double fc, double fy, double Es, double ecu, double b, double h,
                                                 double bar_area, double bar_diameter, double tie_diameter,
                                                 double cover, long nx, long ny,
                                                 const std::vector<CVORN_Force>& forces, long& governing,
                                                 const std::vector<int>* ductile) {
    governing = -1;
    CString bad;
    if (!Column_Axes(b, h).valid(&bad)) throw bad;
    double gx = 0, gy = 0, share = 0;
    key_RECT(b, h, bar_diameter, tie_diameter, cover, gx, gy, share);
    if (nx < 2 || ny < 2) throw_formatted("NG: 主筋配置 %ld x %ld 不足", nx, ny);
    const CVORN_Capacity_Table& surface = arrangement({fc, fy, Es, ecu, gx, gy, share}, false, 0, nx, ny);
    // The four corner bars lie on two faces each, hence the -4: a 3 x 5 layout has 6 + 10 - 4 = 12
    // bars.
    const double rho = static_cast<double>(2 * nx + 2 * ny - 4) * bar_area / (b * h);
    double worst = 0.0;
    for (size_t k = 0; k < forces.size(); ++k) {
        check_force(forces[k]);
        const MKT_Vector3d unit = inq_force_UnitSpace_RECT(forces[k], b, h);
        // A force is taken as ductile when its flag exists and is not zero. With no flag list, or
        // one shorter than the forces, the remaining forces are checked with the reduction on.
        const bool reduce = !(ductile && k < ductile->size() && (*ductile)[k]);
        const double r = surface.capacity(rho, unit.z, unit.x, unit.y, reduce).ratio;
        // The test on governing lets the first force count even when its ratio is 0; after that a
        // larger ratio is needed, so on a tie the earlier force governs.
        if (governing < 0 || r > worst) worst = r, governing = static_cast<long>(k);
    }
    return worst;
}

// The circular counterpart of layout_ratio_RECT(), with the same rules for governing and for the
// ductile flags. n is the number of bars on the circle, and a hoop value other than 1 is taken as
// tie kind 0.
double CVORN_Capacity_Control::layout_ratio_CIRC(double fc, double fy, double Es, double ecu, double d, long hoop,
                                                 double bar_area, double bar_diameter, double tie_diameter,
                                                 double cover, long n, const std::vector<CVORN_Force>& forces,
                                                 long& governing, const std::vector<int>* ductile) {
    governing = -1;
    const double g = key_CIRC(d, bar_diameter, tie_diameter, cover);
    if (n < 1) throw_formatted("NG: 主筋配置 %ld 支不足", n);
    const long tie = hoop == 1 ? 1 : 0;
    const CVORN_Capacity_Table& surface = arrangement({fc, fy, Es, ecu, g}, true, tie, n, 0);
    const double rho = static_cast<double>(n) * bar_area / (kPi * d * d / 4.0);
    double worst = 0.0;
    for (size_t k = 0; k < forces.size(); ++k) {
        check_force(forces[k]);
        // md_P is negative in compression while the surfaces take compression as positive, hence
        // the minus sign. Force is divided by d² and moment by d³, which leaves both in units of
        // stress like fc and fy.
        const double p = -forces[k].md_P / (d * d);
        // A circle has no preferred axis, so both moments are joined into their resultant and
        // passed as one, with 0 for the other: 30 and 40 act as 50.
        const double m = std::hypot(forces[k].md_M2, forces[k].md_M3) / (d * d * d);
        const bool reduce = !(ductile && k < ductile->size() && (*ductile)[k]);
        const double r = surface.capacity(rho, p, m, 0.0, reduce).ratio;
        if (governing < 0 || r > worst) worst = r, governing = static_cast<long>(k);
    }
    return worst;
}

// Deletes the cache files of the tables now in memory, then the tables and layout surfaces. The
// files must go first, since each path is made from its table. A file that does not exist is no
// error. Table pointers handed out before are invalid afterwards.
void CVORN_Capacity_Control::empty_tables() {
    for (const auto& t : mo_Tables) {
        std::error_code ec;
        std::filesystem::remove(table_path(*t), ec);
    }
    mo_Tables.clear();
    mo_Arrangements.clear();
}

void CVORN_Capacity_Control::compute_and_write_tables_all() {
    // The bar arrangements follow the new parameters when next needed.
    mo_Arrangements.clear();
    // Every table in memory is recomputed in place with the current direction and curve steps, so
    // pointers to the tables stay valid while their values change.
    for (const auto& t : mo_Tables) compute_and_write(*t);
}

// Computes a chosen list, such as the missing tables from prepare_RC_Column_tables(). Null entries
// are skipped.
void CVORN_Capacity_Control::compute_and_write_tables_step1(std::vector<CVORN_Capacity_Table*>& tables) {
    for (CVORN_Capacity_Table* t : tables)
        if (t) compute_and_write(*t);
}

// Removes the table from memory and destroys it, but leaves its cache file, so a later search for
// the same key can read it back. A pointer that is not in the list changes nothing.
void CVORN_Capacity_Control::delete_table(CVORN_Capacity_Table* table) {
    std::erase_if(mo_Tables, [table](const auto& t) { return t.get() == table; });
}

CVORN_Capacity_Table_RECT* CVORN_Capacity_Control::inq_table_RECT(double fc, double fy, double m1, double m2,
                                                                  double gx, double gy, double ratio) {
    const std::lock_guard<std::mutex> lock(mo_Lock);
    return find_RECT(fc, fy, m1, m2, gx, gy, ratio);
}

// Expects mo_Lock to be held. Searches memory first and then the cache file; null means neither
// has the table, and then nothing is added. The key order fc, fy, Es, εcu, gx, gy, share must
// match the one in add_RECT() and in arrangement().
CVORN_Capacity_Table_RECT* CVORN_Capacity_Control::find_RECT(double fc, double fy, double m1, double m2, double gx,
                                                             double gy, double ratio) {
    const std::vector<double> key{fc, fy, m1, m2, gx, gy, ratio};
    for (const auto& t : mo_Tables)
        if (t->same_key(key, false)) return static_cast<CVORN_Capacity_Table_RECT*>(t.get());
    auto table = std::make_unique<CVORN_Capacity_Table_RECT>(key, ml_Bar_Count);
    if (!read_file(*table)) return nullptr;
    // The move empties the local pointer, so the address to return has to be taken from the list.
    mo_Tables.push_back(std::move(table));
    return static_cast<CVORN_Capacity_Table_RECT*>(mo_Tables.back().get());
}

CVORN_Capacity_Table_CIRC* CVORN_Capacity_Control::inq_table_CIRC(double fc, double fy, double m1, double m2,
                                                                  double g, long tie) {
    const std::lock_guard<std::mutex> lock(mo_Lock);
    return find_CIRC(fc, fy, m1, m2, g, tie);
}

// Expects mo_Lock to be held. The tie kind is not one of the five key values, so it is compared
// separately; otherwise a hooped and a spiral column of the same proportions would share a table.
CVORN_Capacity_Table_CIRC* CVORN_Capacity_Control::find_CIRC(double fc, double fy, double m1, double m2, double g,
                                                             long tie) {
    const std::vector<double> key{fc, fy, m1, m2, g};
    for (const auto& t : mo_Tables)
        if (t->same_key(key, true) && static_cast<CVORN_Capacity_Table_CIRC*>(t.get())->inq_tie_kind() == tie)
            return static_cast<CVORN_Capacity_Table_CIRC*>(t.get());
    auto table = std::make_unique<CVORN_Capacity_Table_CIRC>(key, tie, 4 * ml_Bar_Count);
    if (!read_file(*table)) return nullptr;
    mo_Tables.push_back(std::move(table));
    return static_cast<CVORN_Capacity_Table_CIRC*>(mo_Tables.back().get());
}

CVORN_Capacity_Table_RECT* CVORN_Capacity_Control::new_table_RECT(double fc, double fy, double m1, double m2,
                                                                  double gx, double gy, double ratio) {
    const std::lock_guard<std::mutex> lock(mo_Lock);
    return add_RECT(fc, fy, m1, m2, gx, gy, ratio);
}

// Expects mo_Lock to be held and does not look for an existing table, so a search should come
// first. The new table has no computed values yet.
CVORN_Capacity_Table_RECT* CVORN_Capacity_Control::add_RECT(double fc, double fy, double m1, double m2, double gx,
                                                            double gy, double ratio) {
    mo_Tables.push_back(
        std::make_unique<CVORN_Capacity_Table_RECT>(std::vector<double>{fc, fy, m1, m2, gx, gy, ratio}, ml_Bar_Count));
    return static_cast<CVORN_Capacity_Table_RECT*>(mo_Tables.back().get());
}

CVORN_Capacity_Table_CIRC* CVORN_Capacity_Control::new_table_CIRC(double fc, double fy, double m1, double m2,
                                                                  double g, long tie) {
    const std::lock_guard<std::mutex> lock(mo_Lock);
    return add_CIRC(fc, fy, m1, m2, g, tie);
}

CVORN_Capacity_Table_CIRC* CVORN_Capacity_Control::add_CIRC(double fc, double fy, double m1, double m2, double g,
                                                            long tie) {
    mo_Tables.push_back(std::make_unique<CVORN_Capacity_Table_CIRC>(std::vector<double>{fc, fy, m1, m2, g}, tie,
                                                                    4 * ml_Bar_Count));
    return static_cast<CVORN_Capacity_Table_CIRC*>(mo_Tables.back().get());
}

// Reduces a rectangle to its proportions, so that sections of different size can share a table.
// For b = 50, h = 70, cover 4, ties 1 and bars 2 the bar centres lie 6 inside each face: e = 38, s
// = 58, gx = 0.76, gy = 0.829 and ratio = 38 / 96 = 0.396.
void CVORN_Capacity_Control::key_RECT(double b, double h, double db, double dt, double cover, double& gx, double& gy,
                                      double& ratio) {
    const double f = 2.0 * (cover + dt + 0.5 * db);
    const double e = b - f, s = h - f;
    // If the bar centres of opposite faces meet or cross there is no layout to speak of, and ratio
    // would be meaningless or divide by zero. The negated tests also catch a NaN.
    if (!(e > 0.0) || !(s > 0.0))
        throw_formatted("NG: 保護層 %g + 箍筋 + 主筋半徑, 斷面 %g x %g 無主筋心距", cover, b, h);
    gx = e / b;
    gy = s / h;
    ratio = e / (e + s);
}

// Bar circle over outer diameter: d = 60 with cover 4, ties 1 and bars 2 gives 48 / 60 = 0.8.
double CVORN_Capacity_Control::key_CIRC(double d, double db, double dt, double cover) {
    const double f = 2.0 * (cover + dt + 0.5 * db);
    if (!(d - f > 0.0)) throw_formatted("NG: 保護層 %g + 箍筋 + 主筋半徑, 直徑 %g 無主筋圓", cover, d);
    return (d - f) / d;
}

// Collects the tables a set of columns will need, before any design is run. Tables not found are
// created without values and listed in missing, ready for compute_and_write_tables_step1().
// Columns of another shape are listed by name in others. A section whose cover leaves no room for
// bars throws and ends the whole pass.
void CVORN_Capacity_Control::prepare_RC_Column_tables(std::vector<CSection_Col>& sections,
                                                      std::vector<CVORN_Capacity_Table*>& needed,
                                                      std::vector<CVORN_Capacity_Table*>& missing,
                                                      std::vector<CString>& others) {
    // Comparing addresses is enough to keep the lists free of duplicates, because columns with
    // equal keys are given the same table object.
    auto add = [](std::vector<CVORN_Capacity_Table*>& list, CVORN_Capacity_Table* t) {
        if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
    };
    for (CSection_Col& s : sections) {
        const double db = REBAR_DIAMETER(s.ml_Bar), dt = REBAR_DIAMETER(s.ml_Hoop_Bar);
        CVORN_Capacity_Table* t = nullptr;
        if (s.ml_Shape == CSection_Col::SHAPE_RECT) {
            double gx = 0, gy = 0, ratio = 0;
            key_RECT(s.md_b, s.md_h, db, dt, s.md_Cover, gx, gy, ratio);
            t = inq_table_RECT(s.md_fc, s.md_fy, s.md_Es, s.md_ecu, gx, gy, ratio);
            // The new table goes straight into mo_Tables, so a later column with the same key
            // finds it and does not list it as missing again. The assignment inside the call also
            // sets t for the needed list below.
            if (!t) add(missing, t = new_table_RECT(s.md_fc, s.md_fy, s.md_Es, s.md_ecu, gx, gy, ratio));
        } else if (s.ml_Shape == CSection_Col::SHAPE_CIRC) {
            const double g = key_CIRC(s.md_b, db, dt, s.md_Cover);
            t = inq_table_CIRC(s.md_fc, s.md_fy, s.md_Es, s.md_ecu, g, s.ml_Hoop);
            if (!t) add(missing, t = new_table_CIRC(s.md_fc, s.md_fy, s.md_Es, s.md_ecu, g, s.ml_Hoop));
        } else {
            others.push_back(s.mo_Name);
            continue;
        }
        add(needed, t);
    }
}

// Expects lists as prepare_RC_Column_tables() fills them.
CString CVORN_Capacity_Control::tables_needed_text(const char* heading,
                                                  const std::vector<CVORN_Capacity_Table*>& needed,
                                                  const std::vector<CVORN_Capacity_Table*>& missing,
                                                  const std::vector<CString>& others) {
    CString text = heading;
    text += "\n";
    text.AppendFormat("柱表總數: %ld \n", static_cast<long>(needed.size()));
    // Relies on missing being a part of needed: 5 needed and 2 missing give 3 at hand. The sizes
    // are unsigned, so a longer missing list would not give a sensible number.
    text.AppendFormat("已有柱表: %ld \n", static_cast<long>(needed.size() - missing.size()));
    text.AppendFormat("尚需新增: %ld \n", static_cast<long>(missing.size()));
    text += "\n所有柱表資料如下:\ne: 底邊主筋心距\ns: 側邊主筋心距\nfc' .fy....gx....gy....e/(e+s)\n";
    text += CString(std::string(60, '-').c_str()) + "\n";
    for (CVORN_Capacity_Table* t : needed)
        text.AppendFormat("%s   %s\n", t->inq_name().GetString(), t->inq_status().GetString());
    if (!others.empty()) {
        text.AppendFormat("\n*** 其他形狀,無法處理之柱數: %ld \n", static_cast<long>(others.size()));
        for (size_t k = 0; k < others.size(); ++k)
            text.AppendFormat("%ld %s\n", static_cast<long>(k + 1), others[k].GetString());
        text += "\n";
    }
    return text;
}

// Search, creation and computation happen under one lock, so threads designing similar columns do
// not create the table twice. This is why the unlocked helpers are called here: inq_table_RECT()
// and new_table_RECT() would lock the same mutex again. A table that exists without values is
// computed now.
CVORN_Capacity_Table* CVORN_Capacity_Control::ready_table_RECT(double fc, double fy, double m1, double m2, double gx,
                                                               double gy, double ratio) {
    const std::lock_guard<std::mutex> lock(mo_Lock);
    CVORN_Capacity_Table* t = find_RECT(fc, fy, m1, m2, gx, gy, ratio);
    if (!t) t = add_RECT(fc, fy, m1, m2, gx, gy, ratio);
    if (!t->is_computed()) compute_and_write(*t);
    return t;
}

CVORN_Capacity_Table* CVORN_Capacity_Control::ready_table_CIRC(double fc, double fy, double m1, double m2, double g,
                                                               long tie) {
    const std::lock_guard<std::mutex> lock(mo_Lock);
    CVORN_Capacity_Table* t = find_CIRC(fc, fy, m1, m2, g, tie);
    if (!t) t = add_CIRC(fc, fy, m1, m2, g, tie);
    if (!t->is_computed()) compute_and_write(*t);
    return t;
}

MKT_Vector3d CVORN_Capacity_Control::inq_force_UnitSpace_RECT(const CVORN_Force& force, double b, double h) {
    return Column_Axes(b, h).unit(force);
}

// Finds bars for one force on a rectangle. The table gives a first steel amount, arrange_RECT()
// turns it into a layout that fits, and carries() tests that layout on its own surface. On success
// As_required is lowered to the steel provided if that is less. On failure it throws, and out may
// already hold the table and the required steel.
void CVORN_Capacity_Control::RECT_design_major_rebar1(double fc, double fy, double Es, double ecu, double b, double h,
                                                      double bar_area, double bar_diameter, double tie_diameter,
                                                      double cover, const CVORN_Force& force, int ductile,
                                                      CVORN_Column_Design& out) {
    out = CVORN_Column_Design();
    check_positive(fc, "fc'");
    check_positive(fy, "fy");
    check_positive(Es, "Es");
    check_positive(ecu, "εcu");
    CString bad;
    if (!Column_Axes(b, h).valid(&bad)) throw bad;
    check_force(force);
    check_positive(bar_area, "主筋面積");
    check_positive(bar_diameter, "主筋直徑");
    double gx = 0, gy = 0, share = 0;
    key_RECT(b, h, bar_diameter, tie_diameter, cover, gx, gy, share);
    CVORN_Capacity_Table* table = ready_table_RECT(fc, fy, Es, ecu, gx, gy, share);
    out.table = table;

    const bool reduce = !ductile;
    const MKT_Vector3d unit = inq_force_UnitSpace_RECT(force, b, h);
    const double p = unit.z, mx = unit.x, my = unit.y;
    // A negative result means that even the largest allowed steel ratio does not carry the force;
    // the strength ratio at that limit is then worked out for the message.
    const double rho = table->required_ratio(md_Ratio_Start, md_Ratio_End, p, mx, my, reduce);
    if (rho < 0.0) {
        const double r = table->capacity(md_Ratio_End, p, mx, my, reduce).ratio;
        throw_formatted("NG: 超出柱表, 鋼筋比 %.3lf 時強度比仍為 %.3lf", md_Ratio_End, r);
    }
    out.As_required = rho * b * h;

    // The fewest bars that carry the load as they lie. The table spreads
    // the steel over the faces its own way (the end faces along b hold
    // their share with the corners), which favours one axis over the other:
    // its steel is where the search starts, upwards to the first layout that
    // carries, then downwards while fewer bars (not below the least steel
    // ratio) still carry, so that a section turned 90° with its forces
    // turned gets the same bars turned.
    const bool square = std::fabs(b - h) < 1e-9;
    // The small deduction keeps rounding from adding a bar when the quotient is a whole number.
    // 24.5 cm² with bars of 5.07 cm² gives 4.83, so 5 bars, which arrange_RECT() raises to an even
    // count. Four is the least, one for each corner.
    const long n_need = std::max<long>(static_cast<long>(std::ceil(out.As_required / bar_area - 1e-9)), 4);
    auto carries = [&](long nx, long ny) {
        const double As = static_cast<double>(2 * nx + 2 * ny - 4) * bar_area;
        // Uses the steel of the whole bars and not the required ratio, on the surface of exactly
        // this layout. The reference is used at once and not kept.
        const CVORN_Capacity_Table::Capacity cap = arrangement(*table, nx, ny).capacity(As / (b * h), p, mx, my, reduce);
        if (cap.ratio > 1.0) return false;
        out.nx = nx;
        out.ny = ny;
        out.count = 2 * nx + 2 * ny - 4;
        out.As = As;
        out.ratio = cap.ratio;
        out.phi = cap.phi;
        out.plane = cap.plane;
        return true;
    };
    long nx = 0, ny = 0;
    for (long n = n_need; arrange_RECT(gx * b, gy * h, bar_diameter, square, n, nx, ny); ++n) {
        const double As = static_cast<double>(2 * nx + 2 * ny - 4) * bar_area;
        // arrange_RECT() may return more bars than asked for, so n is set to the real count before
        // the loop goes on; otherwise the same layout would be tried again.
        n = 2 * nx + 2 * ny - 4;
        // The steel grows with the count, so the first layout above the limit ends the search. The
        // tolerance keeps a layout lying exactly on the limit.
        if (As / (b * h) > md_Ratio_End + 1e-12)
            throw_formatted("NG: 主筋 %ld 支, 鋼筋比 %.4lf 超過 %.3lf", n, As / (b * h), md_Ratio_End);
        if (!carries(nx, ny)) continue;
        // carries() fills out only for a layout that carries.
        for (long fewer = n - 2; fewer >= 4; fewer -= 2) {
            long less_x = 0, less_y = 0;
            if (!arrange_RECT(gx * b, gy * h, bar_diameter, square, fewer, less_x, less_y)) break;
            // Asking for fewer bars can lead back to the layout already held: where counts must be
            // multiples of 4, asking for 14 after 16 gives 16 again. Such a result is passed over
            // and the search goes on to 12.
            const long count = 2 * less_x + 2 * less_y - 4;
            if (count >= out.count) continue;
            // The downward search stops at the least steel ratio or at the first layout that does
            // not carry. out then still describes the last one that did.
            if (static_cast<double>(count) * bar_area / (b * h) < md_Ratio_Start - 1e-12) break;
            if (!carries(less_x, less_y)) break;
        }
        // The steel the load needs is then no more than the bars that carry it.
        out.As_required = std::min(out.As_required, out.As);
        return;
    }
    throw_formatted("NG: 主筋排不下: 需 %.2lfcm2 (%ld 支 %.2lfcm), 斷面 %g x %g, 淨距 %.1lfcm", out.As_required, n_need,
         bar_diameter, b, h, clear_min(bar_diameter));
}

// Finds the smallest bar count from n upwards that fits with the clear distance, and splits it
// into nx bars along b and ny along h, corners counted in both. e and s are the distances between
// the outer bar centres. When nothing fits it returns false and leaves nx and ny untouched.
bool CVORN_Capacity_Control::arrange_RECT(double e, double s, double db, bool square, long n, long& nx, long& ny) {
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    const double pitch = clear_min(db) + db;
    // The number of pitches that fit plus one. With e = 38 and a pitch of 6 there are 6 whole
    // pitches, so 7 bars; s = 58 gives 10. The small addition keeps a distance of exactly whole
    // pitches from losing a bar to rounding.
    const long nx_max = static_cast<long>(std::floor(e / pitch + 1e-9)) + 1;
    const long ny_max = static_cast<long>(std::floor(s / pitch + 1e-9)) + 1;
    const long side_min = std::max<long>(ctl->ml_Min_Bars_Side, 2);
    const bool four = square && ctl->mb_Square_Multiple_4;
    for (n = std::max<long>(n, 4); n <= 2 * nx_max + 2 * ny_max - 4; ++n) {
        // Equal opposite faces always give an even total, so odd counts cannot be laid out. On a
        // square with the multiple-of-4 setting, nx and ny must also be equal.
        if (n % 2 != 0 || (four && n % 4 != 0)) continue;
        long best_x = 0, best_y = 0;
        double best = 1e300;
        for (long x = side_min; x <= nx_max; ++x) {
            // From n = 2x + 2y - 4. For n = 12 the sum x + y is 8; with e = 38 and s = 58 the
            // split 3 x 5 misses by 36 and 4 x 4 by 60, so 3 x 5 is taken.
            const long y = n / 2 + 2 - x;
            if (y < side_min || y > ny_max || (four && x != y)) continue;
            // Bars shared between the faces like the bar-centre distances.
            const double miss = std::fabs(static_cast<double>(x - 1) * s - static_cast<double>(y - 1) * e);
            if (miss < best) best = miss, best_x = x, best_y = y;
        }
        // No split of this count meets the limits on both faces, so the next count is tried.
        if (best_x == 0) continue;
        nx = best_x;
        ny = best_y;
        return true;
    }
    return false;
}

// Spacing is measured along the arc. A closed ring has as many gaps as bars, so no bar is added as
// on a straight face: a bar circle of 48 with a pitch of 6 gives 25.1, so 25 bars.
long CVORN_Capacity_Control::max_bars_CIRC(double bar_circle, double db) {
    return static_cast<long>(std::floor(kPi * bar_circle / (clear_min(db) + db) + 1e-9));
}

// Finds bars for one force on a circle, going upwards from the larger of the least bar count and
// the steel the table asks for. Unlike on the rectangle there is no search downwards, and
// As_required keeps the table's value even when more bars are placed.
void CVORN_Capacity_Control::CIRC_design_major_rebar1(double fc, double fy, double Es, double ecu, double d,
                                                      long hoop, double bar_area, double bar_diameter,
                                                      double tie_diameter, double cover, const CVORN_Force& force,
                                                      int ductile, CVORN_Column_Design& out) {
    out = CVORN_Column_Design();
    check_positive(fc, "fc'");
    check_positive(fy, "fy");
    check_positive(Es, "Es");
    check_positive(ecu, "εcu");
    check_positive(d, "D");
    check_force(force);
    check_positive(bar_area, "主筋面積");
    check_positive(bar_diameter, "主筋直徑");
    const double g = key_CIRC(d, bar_diameter, tie_diameter, cover);
    const long tie = hoop == 1 ? 1 : 0;
    CVORN_Capacity_Table* table = ready_table_CIRC(fc, fy, Es, ecu, g, tie);
    out.table = table;

    const bool reduce = !ductile;
    const double ag = kPi * d * d / 4.0;
    const double p = -force.md_P / (d * d);
    const double m = std::hypot(force.md_M2, force.md_M3) / (d * d * d);
    const double rho = table->required_ratio(md_Ratio_Start, md_Ratio_End, p, m, 0.0, reduce);
    if (rho < 0.0) {
        const double r = table->capacity(md_Ratio_End, p, m, 0.0, reduce).ratio;
        throw_formatted("NG: 超出柱表, 鋼筋比 %.3lf 時強度比仍為 %.3lf", md_Ratio_End, r);
    }
    out.As_required = rho * ag;
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    const long n_min = tie == 1 ? ctl->ml_Min_Bars_Circle_Spiral : ctl->ml_Min_Bars_Circle_Hoop;
    // g * d is the bar circle again, as key_CIRC() divided it by d.
    const long n_max = max_bars_CIRC(g * d, bar_diameter);
    if (n_max < n_min)
        throw_formatted("NG: 主筋排不下: 至少 %ld 支 %.2lfcm 主筋, 淨距 %.1lfcm", n_min, bar_diameter, clear_min(bar_diameter));
    for (long n = std::max(n_min, static_cast<long>(std::ceil(out.As_required / bar_area - 1e-9))); n <= n_max; ++n) {
        const double As = static_cast<double>(n) * bar_area;
        if (As / ag > md_Ratio_End + 1e-12)
            throw_formatted("NG: 主筋 %ld 支, 鋼筋比 %.4lf 超過 %.3lf", n, As / ag, md_Ratio_End);
        // A count must pass both the general table and the surface of its own layout. Asking the
        // table first also avoids computing a layout surface for a count that is refused anyway.
        if (table->capacity(As / ag, p, m, 0.0, reduce).ratio > 1.0) continue;
        const CVORN_Capacity_Table::Capacity cap = arrangement(*table, n, 0).capacity(As / ag, p, m, 0.0, reduce);
        if (cap.ratio > 1.0) continue;
        out.count = n;
        out.As = As;
        out.ratio = cap.ratio;
        out.phi = cap.phi;
        out.plane = 0;
        return;
    }
    throw_formatted("NG: 主筋排不下: 需 %.2lfcm2, 直徑 %g 最多 %ld 支", out.As_required, d, n_max);
}

// Decides whether the member force designs below run with the reduction off.
bool CVORN_Capacity_Control::is_ductile_force(const CVORN_Force& force) { return force.ml_Type == 2; }

namespace {

// One member force after another: the required steel and φ per force, the
// largest required steel per station with its load case.
template <class Design>
void design_forces(Design design, std::vector<CVORN_Force>& forces, std::vector<double>& As,
                   std::vector<double>& fai, std::vector<CKT_SectionRebar_Column>& set, CVORN_Capacity_Table*& table) {
    // Both lists are refilled with one entry per force in the order of forces. set is not cleared,
    // so its stations keep the largest steel from earlier calls too. If a design throws, the
    // remaining forces are not reached.
    As.clear();
    fai.clear();
    for (const CVORN_Force& f : forces) {
        CVORN_Column_Design d;
        design(f, d);
        As.push_back(d.As_required);
        fai.push_back(d.phi);
        // All forces of one call share the section and materials, so each design finds the same
        // table. With no forces the caller's pointer stays as it was.
        table = d.table;
        // A force whose station is outside set still has its steel and φ in the lists, but no
        // station is updated.
        if (f.ml_Loc < 0 || static_cast<size_t>(f.ml_Loc) >= set.size()) continue;
        CKT_SectionRebar_Column& s = set[static_cast<size_t>(f.ml_Loc)];
        // Type 0 marks a station without a load case yet. The first force is then recorded even if
        // its steel is not larger, while the maximum keeps a greater amount already there.
        if (d.As_required > s.md_As || s.mo_ID[CKT_SectionRebar_Column::ITEM_LONGITUDINAL].ml_Type == 0) {
            s.md_As = std::max(s.md_As, d.As_required);
            s.mo_ID[CKT_SectionRebar_Column::ITEM_LONGITUDINAL].set(f.ml_Type, f.ml_File, f.ml_Load, f.ml_Loc);
        }
    }
}

}  // namespace

// m1 and m2 are passed on as Es and εcu. The bars found for each force are dropped: the callers
// get the required steel, which may have been lowered to that of the layout found.
void CVORN_Capacity_Control::RECT_design_major_rebar(double fc, double fy, double m1, double m2, double b, double h,
                                                     double bar_area, double bar_diameter, double tie_diameter,
                                                     double cover, std::vector<CVORN_Force>& forces,
                                                     std::vector<double>& As, std::vector<double>& fai,
                                                     std::vector<CKT_SectionRebar_Column>& set,
                                                     CVORN_Capacity_Table*& table) {
    design_forces(
        [&](const CVORN_Force& f, CVORN_Column_Design& d) {
            RECT_design_major_rebar1(fc, fy, m1, m2, b, h, bar_area, bar_diameter, tie_diameter, cover, f,
                                     is_ductile_force(f), d);
        },
        forces, As, fai, set, table);
}

// The hoop kind arrives as a double and is cut to a whole number, so 1.0 selects the spiral.
void CVORN_Capacity_Control::CIRC_design_major_rebar(double fc, double fy, double m1, double m2, double d,
                                                     double hoop, double bar_area, double bar_diameter,
                                                     double tie_diameter, double cover,
                                                     std::vector<CVORN_Force>& forces, std::vector<double>& As,
                                                     std::vector<double>& fai,
                                                     std::vector<CKT_SectionRebar_Column>& set,
                                                     CVORN_Capacity_Table*& table) {
    design_forces(
        [&](const CVORN_Force& f, CVORN_Column_Design& out) {
            CIRC_design_major_rebar1(fc, fy, m1, m2, d, static_cast<long>(hoop), bar_area, bar_diameter,
                                     tie_diameter, cover, f, is_ductile_force(f), out);
        },
        forces, As, fai, set, table);
}
