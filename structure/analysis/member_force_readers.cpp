/*
 * Holds the steps that the member force and rebar readers share: finding a member's place in a
 * force file, scaling its values to the building's units, checking them and storing them as
 * records by file, basic load and station. File 0 settles the member's stations and starts its
 * force table, so it has to be read before the later files. Failures are told in two ways: the
 * ETABS readers mostly return 0 or null with a message, while the QUBEX reading and the number and
 * range checks throw a CString that the caller must catch.
 */
#include "member_force_readers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "CKT_Floor.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"
#include "CVORN_Error.h"
#include "CVORN_Force.h"
#include "CVORN_ForceID.h"
#include "KT_CStdioFile_locate.h"
#include "model_of.h"
#include "field_limits.h"
#include "string_helpers.h"

namespace vorn::forces {

namespace {

// A force or moment of a member within what any building carries: a
// finite -8.7e300 is as wrong as an infinite one.
bool force_ok(double value) { return vorn::within(vorn::Field::member_force, value); }

}  // namespace

// Both scales stay 1 for a member that belongs to no building, so its values pass unchanged.
void unit_scales(const CKT_Member_Line& member, double& length, double& force) {
    length = force = 1.0;
    if (auto* building = model_of(member))
        building->get_unit_scale(length, force);
}

// Empty when the member has no floor above it; the queries and section names built from it then
// simply carry an empty story.
CString story_name(const CKT_Member_Line& member) {
    auto* floor = static_cast<CKT_Floor*>(member.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    return floor ? floor->get_name() : CString();
}

// The stream returned belongs to force_file and is shared by the members read from it, so the
// position set here holds only until the next seek. When the file is of another kind, force_file
// comes back null along with the result.
CStdioFile* etabs6_block(CKT_Member_Line& member, long file, CKT_ForceFile_ETABS6*& force_file, CString& message) {
    force_file = dynamic_cast<CKT_ForceFile_ETABS6*>(member.inq_ForceFile(file));
    if (!force_file || !force_file->forcefile_is_ready()) {
        message.AppendFormat("NG: %s: the ETABS 6 force output is not open", member.who_am_I().GetString());
        return nullptr;
    }
    CStdioFile& text = force_file->get_file(CKT_ForceFile_ETABS6::FORCE);
    text.Seek(static_cast<long long>(member.get_ForceFile_Position(file)), CFile::begin);
    return &text;
}

// Unlike etabs6_block, this gives null without a message for a file of another kind and throws
// when the output is not open, so callers have to handle both.
CStdioFile* conker_block(CKT_Member_Line& member, long file, CKT_ForceFile_ETABS6*& force_file) {
    force_file = dynamic_cast<CKT_ForceFile_ETABS6*>(member.inq_ForceFile(file));
    if (!force_file) return nullptr;
    CStdioFile& out = force_file->get_file(CKT_ForceFile_ETABS6::CONKER_OUTPUT);
    if (!out.IsOpen()) throw CString("檔案未開啟");
    out.Seek(static_cast<long long>(member.get_RebarFile_Position(file)), CFile::begin);
    return &out;
}

int etabs6_fail(CKT_Member_Line& member, CKT_ForceFile_ETABS6& force_file, const char* word, const char* what,
                CString& message) {
    CStdioFile& text = force_file.get_file(CKT_ForceFile_ETABS6::FORCE);
    // After a line is read the position stands at the start of the next one. One byte back lies
    // within the line just read, so that line's number is reported; at position 0 there is nothing
    // to step back over.
    message.AppendFormat("NG: %s, line %ld: %s, %s: %s", force_file.get_path(CKT_ForceFile_ETABS6::FORCE).GetString(),
                         KT_CStdioFile_line_at(text, text.GetPosition() > 0 ? text.GetPosition() - 1 : 0),
                         member.who_am_I().GetString(), word, what);
    // The cases read before the failure go too, so that a partly read member is not taken for a
    // complete one.
    member.get_basic_forces().clear();
    return 0;
}

// Selects the member's rows, takes the stations from the first load's rows if the member has none
// yet, and leaves the forces to read_etabs8_rows. The record set belongs to the force file and is
// closed here on the ways out once the query has succeeded.
int read_etabs8(CKT_Member_Line& member, long file, long& loads, CString& message, bool beam) {
    loads = 0;
    auto* force_file = dynamic_cast<CKT_ForceFile_ETABS8*>(member.inq_ForceFile(file));
    if (!force_file || !force_file->forcefile_is_ready()) {
        message += "No forces file";
        return 0;
    }
    CKT_AdoDataBase& db = force_file->get_CKT_AdoDataBase();
    const char* table = beam ? "Beam Forces" : "Column Forces";
    CKT_AdoTable t;
    if (!db.get_Table(table, t)) {
        message += beam ? "內力檔中: no beam forces " : "內力檔中: No column forces ";
        return 0;
    }
    // Names from the file and the model go into the query quoted only.
    CString sql;
    // The order by load and then station is what the reading relies on: a load's rows stand
    // together, and the j-th of them is station j.
    sql.Format("Select *\tFROM [%s] WHERE ([%s].Story = %s) AND ([%s].%s = %s) ORDER BY %s,%s", table, table,
               CKT_AdoDataBase::sql_quote(story_name(member)).GetString(), table, beam ? "Beam" : "Column",
               CKT_AdoDataBase::sql_quote(member.get_name()).GetString(),
               force_file->get_field_name(CKT_ForceFile::FIELD_LOAD).GetString(),
               force_file->get_field_name(CKT_ForceFile::FIELD_STATION).GetString());
    CKT_AdoRecordSet& rows = force_file->get_CKT_AdoRecordSet();
    if (!db.Select(sql, rows)) {
        message.Format("cmd fail: %s", sql.GetString());
        return 0;
    }
    double L = 1.0, F = 1.0;
    unit_scales(member, L, F);
    std::vector<double>& locs = *member.get_Loc_array();
    if (locs.empty()) {
        const char* load_field = force_file->get_field_name(CKT_ForceFile::FIELD_LOAD);
        const char* station_field = force_file->get_field_name(CKT_ForceFile::FIELD_STATION);
        // The first row's load serves as the pattern: its rows give the stations, and the walk
        // ends where the load name changes.
        const CString reference = rows[load_field];
        while (!rows.IsEof() && CString(rows[load_field]) == reference) {
            const CKT_AdoField station = rows[station_field];
            if (!station.is_number()) {
                message.Format("NG: %s: the station \"%s\" of %s is no number", db.get_filename().GetString(),
                               CString(station).GetString(), member.who_am_I().GetString());
                rows.Close();
                // A partial list left here would pass for the member's stations at the next read,
                // as stations are laid only when the list is empty.
                locs.clear();
                return 0;
            }
            const double x = static_cast<double>(station) * L;
            const double length = member.inq_c2c_length();
            // A hundredth of the length is allowed past either end: a member of 600 takes stations
            // from -6 to 606. Without a positive length only finiteness can be tested.
            if (!std::isfinite(x) || (length > 0.0 && (x < -0.01 * length || x > 1.01 * length))) {
                message.Format("NG: %s: the station %s of %s lies outside the member (0 to %g)",
                               db.get_filename().GetString(), CString(station).GetString(),
                               member.who_am_I().GetString(), length);
                rows.Close();
                locs.clear();
                return 0;
            }
            locs.push_back(x);
            rows.Update();
            rows.MoveNext();
        }
        if (locs.empty()) {
            rows.Close();
            message.Format("NG: %s: no rows of %s", db.get_filename().GetString(), member.who_am_I().GetString());
            return 0;
        }
        if (beam && !member.cal_middle_loc_BE()) {
            rows.Close();
            return 0;
        }
        // The walk above used up the first load's rows, which hold forces as well, so the reading
        // has to start over from the first row.
        rows.MoveFirst();
    }
    if (file == 0) member.init_forces();
    // Moments are force times length, hence the product as their scale.
    const int result = read_etabs8_rows(member, file, rows, F, L * F, loads, message, beam);
    rows.Close();
    return result;
}

// Needs rows sorted by load and station, with the cursor on the member's first row and the
// stations already laid. It takes rows until the file's count of basic loads is reached, and a
// failure within that loop clears the member's forces. The cursor is left after the member's rows,
// so a record set holding several members in turn can be read on from there.
int read_etabs8_rows(CKT_Member_Line& member, long file, CKT_AdoRecordSet& rows, double force_scale,
                     double moment_scale, long& loads, CString& message, bool beam) {
    message.Empty();
    loads = 0;
    CKT_ForceFile* force_file = member.inq_ForceFile(file);
    if (!force_file) return 0;
    const long n = member.get_Loc_count();
    const long nb = force_file->get_basic_load_count();
    const char* load_field = force_file->get_field_name(CKT_ForceFile::FIELD_LOAD);
    const char* name_field = force_file->get_field_name(beam ? CKT_ForceFile::FIELD_BEAM : CKT_ForceFile::FIELD_COLUMN);
    auto value = [&](CKT_ForceFile::DBField f) { return static_cast<double>(rows[force_file->get_field_name(f)]); };
    auto fail = [&]() {
        member.get_basic_forces().clear();
        return 0;
    };
    while (loads < nb) {
        if (rows.IsEof()) {
            // Too few basic loads: the member's forces are not complete.
            message.Format("基本載重不足:應讀%ld,實讀%ld", nb, loads);
            return fail();
        }
        const CString c = rows[load_field];
        long k = -1;
        // A load that is not one of the file's basic loads is passed over with its whole run of
        // rows and does not count towards nb. Moving past just one row would also work through the
        // run, but with a lookup for each row.
        if (!force_file->inq_basic_load(c, k)) {
            while (!rows.IsEof() && CString(rows[load_field]) == c) {
                rows.Update();
                rows.MoveNext();
            }
            continue;
        }
        ++loads;
        for (long j = 0; j < n; ++j) {
            // With 5 stations a load must bring 5 rows; if the load name changes or the rows end
            // at the fourth, the load is refused rather than stored with a gap.
            if (rows.IsEof() || CString(rows[load_field]) != c) {
                message = "斷面數不足";
                return fail();
            }
            const CString other = rows[name_field];
            if (other != member.get_name()) {
                message.Format(beam ? "讀到它梁資料: 本梁= %s, 它梁= %s" : "讀到它柱資料: 本柱= %s, 它柱= %s",
                               member.get_name().GetString(), other.GetString());
                return fail();
            }
            CVORN_Force* record = member.get_basic_force(file, k, j);
            if (!record) return fail();
            // stamp runs init on the record, so it has to come before the values are put in.
            stamp(*record, file, k, j);
            record->md_M3 = value(CKT_ForceFile::FIELD_M3) * moment_scale;
            record->md_V2 = value(CKT_ForceFile::FIELD_V2) * force_scale;
            record->md_T = value(CKT_ForceFile::FIELD_T) * moment_scale;
            if (!beam) {
                record->md_P = value(CKT_ForceFile::FIELD_P) * force_scale;
                record->md_V3 = value(CKT_ForceFile::FIELD_V3) * force_scale;
                record->md_M2 = value(CKT_ForceFile::FIELD_M2) * moment_scale;
            }
            // For a beam the last three fields are those init left, so one test serves beams and
            // columns alike.
            if (!force_ok(record->md_M3) || !force_ok(record->md_V2) || !force_ok(record->md_T) ||
                !force_ok(record->md_P) || !force_ok(record->md_V3) || !force_ok(record->md_M2)) {
                message.Format("NG: %s, load %s: a value is too large in the model's units (kgf, cm; at most 1e13)",
                               member.who_am_I().GetString(), c.GetString());
                return fail();
            }
            rows.Update();
            rows.MoveNext();
        }
    }
    // Passes over loads of this member that follow the last one counted, so they are not met as
    // the first rows of the next member.
    while (!rows.IsEof() && CString(rows[name_field]) == member.get_name()) {
        rows.Update();
        rows.MoveNext();
    }
    return 1;
}

// Opens the rebar rows of a member from force file 0, ordered by station. needed is a list of
// field names ended by a null pointer. On success the rows are left open for the caller to read
// and close; otherwise the reason is reported, not thrown, and the result is null.
CKT_ForceFile* rebar_rows(CKT_Member_Line& member, bool beam, const char* function, const char* name_field,
                          const char* station_field, const char* const* needed, CKT_AdoRecordSet& rows) {
    auto* file = dynamic_cast<CKT_ForceFile_ETABS9*>(member.inq_ForceFile(0));
    // A file of another kind gives an empty table name, so the one test below covers both that and
    // a file without such a table.
    const CString table = !file ? CString() : beam ? file->get_beam_table() : file->get_column_table();
    if (table.IsEmpty()) {
        CVORN_Error::report(function, __LINE__, beam ? "配筋檔: 無梁配筋" : "配筋檔: 無柱配筋");
        return nullptr;
    }
    const CString story = story_name(member);
    // Story and member names are quoted: they are data, not query text.
    CString sql;
    sql.Format("Select *\tFROM [%s] WHERE Story=%s AND %s=%s ORDER BY %s", table.GetString(),
               CKT_AdoDataBase::sql_quote(story).GetString(), name_field,
               CKT_AdoDataBase::sql_quote(member.get_name()).GetString(), station_field);
    CKT_AdoDataBase& db = file->get_rebar_database();
    CString text;
    if (!db.Select(sql, rows)) {
        text.Format("cmd fail: %s (%s)", sql.GetString(), db.get_error().GetString());
    } else if (rows.get_count() == 0) {
        text.Format("NG: %s: no rows of %s %s in [%s]", db.get_filename().GetString(), story.GetString(),
                    member.get_name().GetString(), table.GetString());
    } else {
        // Stops at the first field that is absent, since text is then no longer empty. Checking
        // here lets the callers read the needed fields without testing for each.
        for (const char* const* field = needed; *field && text.IsEmpty(); ++field)
            if (!rows[*field].is_present())
                text.Format("NG: %s: table [%s] has no field %s", db.get_filename().GetString(), table.GetString(),
                            *field);
    }
    if (text.IsEmpty()) return file;
    CVORN_Error::report(function, __LINE__, text);
    rows.Close();
    return nullptr;
}

// A name the file does not know has a negative index. The id then still records the station, but
// with 3 as its first value and -1 in place of the index, so it cannot be mistaken for combination
// 0.
void governing(CVORN_ForceID& id, const CKT_ForceFile& file, const CString& name, long station) {
    const long index = file.inq_combo_nth(name);
    if (index >= 0)
        id.set(1, 0, index, station);
    else
        id.set(3, 0, -1, station);
}

// init comes first because it would undo the keys set after it. Values from an earlier read of the
// same record are to be cleared here as well, so callers fill in the forces afterwards.
void stamp(CVORN_Force& record, long file, long load, long station) {
    record.init();
    record.ml_Type = 0;
    record.ml_File = static_cast<int32_t>(file);
    record.ml_Load = static_cast<int32_t>(load);
    record.ml_Loc = static_cast<int32_t>(station);
}

// Throws instead of returning a default, so that a damaged field does not become a force of 0.
// file, line and what serve the message alone.
double number(std::string_view text, const CString& file, long line, const char* what) {
    double value = 0.0;
    if (!text_to_double(text, value)) {
        CString message;
        message.Format("NG: %s, line %ld: %s: a number expected, not \"%s\"", file.GetString(), line, what,
                       std::string(text).c_str());
        throw message;
    }
    return value;
}

// x has to be in the building's length unit already, as it is held against the member's own
// length. For a length of 800, 807 passes and 809 throws; a length of 0 or less leaves only the
// test for a finite number.
void check_station(CKT_Member_Line& member, double x, const CString& file, long line, const char* what) {
    const double length = member.inq_c2c_length();
    // Stations are written rounded: a hundredth of the member is allowed
    // past either end.
    const double slack = 0.01 * length;
    if (std::isfinite(x) && (length <= 0.0 || (x >= -slack && x <= length + slack))) return;
    CString message;
    message.Format("NG: %s, line %ld: %s: %s: the station %g lies outside the member (0 to %g)", file.GetString(), line,
                   what, member.who_am_I().GetString(), x, length);
    throw message;
}

// The throwing form of force_ok, for values already scaled: the limit is in the model's units, so
// a raw file value could pass or fail wrongly.
void check_value(CKT_Member_Line& member, double value, const CString& file, long line, const char* what) {
    if (force_ok(value)) return;
    CString message;
    message.Format("NG: %s, line %ld: %s: %s: a value is too large in the model's units (kgf, cm; at most 1e13)", file.GetString(),
                   line, what, member.who_am_I().GetString());
    throw message;
}

long qubex_station_count(const CKT_ForceFile_QUBEX& file, const char* counts) {
    const long n = file.ini_read_long(counts, "Loc", 0);
    // ini_read_long gives 0 both for a missing key and for a written 0, so find_value is asked
    // which of the two the message should name.
    if (n == 0)
        throw file.key_text(CKT_ForceFile_QUBEX::missing_key_text(counts, "Loc", 1), counts, "Loc",
                            file.find_value(counts, "Loc") ? "a station count from 1 up expected, not 0"
                                                           : "the key is missing");
    // A file holds at least one key per station.
    if (n < 0 || n > file.key_count()) {
        CString text;
        text.Format("NG: %s, line %ld: [%s]Loc: a station count from 1 to %ld expected, not %ld",
                    file.get_path().GetString(), file.line_of(counts, "Loc"), counts, file.key_count(), n);
        throw text;
    }
    return n;
}

// Replaces locs with the stations of the member's rebar lines and hands each line's fields to
// take, in station order and after its station has passed the check. The tokens are overwritten by
// the next station, so take must copy what it keeps. Null means file 0 is no ready QUBEX file; bad
// content throws, by which time take may have had some stations.
CKT_ForceFile_QUBEX* read_qubex_rebar(CKT_Member_Line& member, bool beam, std::vector<double>& locs,
                                      const std::function<void(long, const std::vector<std::string_view>&, long)>& take) {
    auto* file = dynamic_cast<CKT_ForceFile_QUBEX*>(member.inq_ForceFile(0));
    if (!file || !file->forcefile_is_ready()) return nullptr;
    const long n = qubex_station_count(*file, beam ? "BEAM FORCES" : "COLUMN FORCES");
    CString section;
    section.Format(beam ? "BEAM REBAR.%s" : "COLUMN REBAR.%s", story_name(member).GetString());
    double L = 1.0, F = 1.0;
    unit_scales(member, L, F);
    locs.assign(static_cast<size_t>(n), 0.0);
    std::vector<std::string_view> tokens;
    for (long i = 0; i < n; ++i) {
        const std::string key = member.get_name().str() + "." + std::to_string(i);
        const std::string_view* value = file->find_value(section.view(), key);
        // A missing key is split as empty text, so it fails the same field count as a line that is
        // too short.
        if (CKT_ForceFile_QUBEX::split_value(value ? *value : std::string_view(), tokens) != 7)
            throw file->fields_text(section, key.c_str(), beam ? 1 : 0, 7, tokens.size());
        const long line = file->line_of(section.view(), key);
        // Stations in the building's length unit, as every other reader.
        locs[static_cast<size_t>(i)] = number(tokens[0], file->get_path(), line, key.c_str()) * L;
        check_station(member, locs[static_cast<size_t>(i)], file->get_path(), line, key.c_str());
        take(i, tokens, line);
    }
    return file;
}

// Stores the member's forces of one file by looking up a key for each load and station. The first
// file either appends to an empty table or clears it through init_forces; a later file writes into
// the rows kept for it and must have the same station count. Bad content throws.
void read_qubex(CKT_Member_Line& member, CKT_ForceFile_QUBEX& file, long file_index, bool beam) {
    const char* counts = beam ? "BEAM FORCES" : "COLUMN FORCES";
    const long n = qubex_station_count(file, counts);
    std::vector<double>& locs = *member.get_Loc_array();
    std::vector<CVORN_Force>& table = member.get_basic_forces();
    // An empty table that this first file starts: its records are written
    // whole, in table order, so they are appended to the reserved table
    // rather than cleared first and then overwritten. The rest of the table
    // (other files' rows, or what a failure leaves unread) is added clear on
    // the way out, so the table ends as init_forces would have left it.
    const bool append = file_index == 0 && n > 0 && table.empty() && member.inq_ForceFile(0) == &file &&
                        file.get_first_basic_load() == 0;
    // The destructor also runs when a throw leaves read_qubex, so the table gets its full size on
    // either way out.
    struct Fill {
        std::vector<CVORN_Force>* table = nullptr;
        size_t total = 0;
        ~Fill() {
            if (table) table->resize(total);  // within the reserved size: no allocation
        }
    } fill;
    if (append) {
        locs.assign(static_cast<size_t>(n), 0.0);
        size_t loads_all = 0;
        for (CKT_ForceFile* f : member.inq_ForceFiles()) loads_all += static_cast<size_t>(f->get_basic_load_count());
        // With 5 stations and files of 10 and 4 basic loads, 70 records are reserved. The first
        // file appends 50 and Fill adds the other 20, so the table does not move while it is
        // filled.
        table.reserve(static_cast<size_t>(n) * loads_all);
        fill.table = &table;
        fill.total = static_cast<size_t>(n) * loads_all;
    } else if (file_index == 0) {
        locs.assign(static_cast<size_t>(n), 0.0);
        member.init_forces();
    } else if (static_cast<long>(locs.size()) != n) {
        CString text;
        text.Format("NG: %s: [%s]Loc=%ld, but %s has %zu stations from the first force file",
                    file.get_path().GetString(), counts, n, member.get_name().GetString(), locs.size());
        throw text;
    }

    double L = 1.0, F = 1.0;
    unit_scales(member, L, F);
    const CString section = CString(counts) + "." + story_name(member);
    // The section is looked up once for the member; the key searches below then go by its index
    // instead of its name.
    const long at = file.section_index(section.view());
    const std::vector<CString>& loads = file.get_moLoadNames_Basic();
    // "<member>.<basic load>.<station>", built without formatting: the
    // member's and the load's part once a load, the station's digits after it.
    std::string key;
    const std::string& name = member.get_name().str();
    // The file's records are one after another, load by load and station by
    // station: when the table holds the last of them, each load's row
    // follows the one before; otherwise each load is checked at its first
    // and last station.
    CVORN_Force* const first = append || loads.empty() ? nullptr : member.get_basic_force(file_index, 0, 0);
    // Continuing that case, the second file starts at record 50, and 50 + 4 * 5 is 70, which fits,
    // so its rows are reached by pointer arithmetic alone.
    const bool whole = first && static_cast<size_t>(first - table.data()) + loads.size() * static_cast<size_t>(n) <=
                                    table.size();
    for (size_t i = 0; i < loads.size(); ++i) {
        CVORN_Force* row = append  ? nullptr
                           : whole ? first + i * static_cast<size_t>(n)
                           : i == 0 ? first
                                    : member.get_basic_force(file_index, static_cast<long>(i), 0);
        // When the table is not known to hold the whole file, the last station is asked for as
        // well: a row whose start exists could still run past the end.
        if (!append && (!row || (!whole && !member.get_basic_force(file_index, static_cast<long>(i), n - 1)))) {
            CString text;
            text.Format("NG: %s: no force records for %s, load %s", file.get_path().GetString(),
                        member.get_name().GetString(), loads[i].GetString());
            throw text;
        }
        key.assign(name).append(".").append(loads[i].str()).append(".");
        const size_t head = key.size();
        for (long j = 0; j < n; ++j) {
            char digits[24];
            // Cuts the key back to "B1.DL." before the next station's digits go on; without this,
            // station 1 would be looked up as "B1.DL.01".
            key.resize(head);
            // to_chars writes no terminating null, so the end pointer it returns marks how much to
            // append. 24 characters are enough for a 64-bit number with its sign.
            key.append(digits, std::to_chars(digits, digits + sizeof digits, j).ptr);
            const std::string_view* value = file.find_value(at, key);
            // Split and read in one pass; a value of any other count of
            // fields is missing before any of its numbers is bad.
            double v[7];
            int bad = -1;
            std::string_view bad_text;
            if (const int given = read_number_fields(value ? *value : std::string_view(), v, 7, bad, bad_text);
                given != 7)
                throw file.fields_text(section, key.c_str(), 0, 7, static_cast<size_t>(given));
            // Called for its throw: the field has already failed to read as a number, and its line
            // is looked up only now that a message needs it.
            if (bad >= 0) number(bad_text, file.get_path(), file.line_of(at, key), key.c_str());
            // The stations come from the first load of file 0; for the other loads v[0] is read
            // but not stored.
            if (i == 0 && file_index == 0) {
                locs[static_cast<size_t>(j)] = v[0] * L;
                check_station(member, v[0] * L, file.get_path(), file.line_of(at, key), key.c_str());
            }
            // The record written whole at once: a beam's M2, V3 and P are 0.
            CVORN_Force record;
            record.ml_File = static_cast<int32_t>(file_index);
            record.ml_Load = static_cast<int32_t>(i);
            record.ml_Loc = static_cast<int32_t>(j);
            // The fields run station, M3, V2, M2, V3, P, T. Moments take both scales, forces the
            // force scale alone.
            record.md_M3 = v[1] * L * F;
            record.md_V2 = v[2] * F;
            record.md_T = v[6] * L * F;
            if (!beam) {
                record.md_M2 = v[3] * L * F;
                record.md_V3 = v[4] * F;
                record.md_P = v[5] * F;
            }
            // The values are tested here without any line lookup. check_value is called just to
            // throw, and HUGE_VAL makes sure it does; its message does not print the value.
            if (!force_ok(record.md_M3) || !force_ok(record.md_V2) || !force_ok(record.md_T) ||
                !force_ok(record.md_M2) || !force_ok(record.md_V3) || !force_ok(record.md_P))
                check_value(member, HUGE_VAL, file.get_path(), file.line_of(at, key), key.c_str());
            // Appending load by load and station by station puts the record at i * n + j, the same
            // place the row pointers would give.
            if (append)
                table.push_back(record);
            else
                row[j] = record;
        }
        // "Loc" gives every member's station count: a further station of
        // this member is not to be dropped without a word.
        char digits[24];
        key.resize(head);
        key.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
        // Stations are numbered 0 to n - 1, so n is the first one too many: with Loc=5 the key
        // sought is "B1.DL.5".
        if (file.find_value(at, key)) {
            CString text;
            text.Format("NG: %s, line %ld: [%s]Loc=%ld, but %s gives a further station of %s", file.get_path().GetString(),
                        file.line_of(at, key), counts, n, key.c_str(), member.who_am_I().GetString());
            throw text;
        }
    }
}

}  // namespace vorn::forces
