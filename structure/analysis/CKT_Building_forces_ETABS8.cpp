// The one-pass reading of the ETABS 7/8 family's force tables: each whole
// table is queried once, its rows staged per member and station, and every
// member then takes its stations and forces at once.
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Building.h"
#include "member_forces_read.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CVORN_Error.h"
#include "CVORN_Force.h"
#include "string_helpers.h"

namespace {

// Only the letters A to Z change; other characters pass through as they are. The result goes into
// the missing-table message, where "Beam Forces" reads "beam forces"; the query itself uses the
// name as given.
std::string lower_case(const char* text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

const char* const FUNCTION = "CKT_Building::member_read_forces_ETABS8";

// One member's rows of one pass: new stations by location, each with a slot
// per basic load, or, for a member that has its stations already, which of
// its (station, load) records a row filled.
struct StagedMember {
    CKT_Member_Line* member = nullptr;
    CKT_Floor* story = nullptr;
    // Kept in ascending order of location, which is the order the member's stations take at the
    // commit. An empty slot means that no row gave that load at that station.
    std::map<double, std::vector<std::optional<CVORN_Force>>> stations;
    std::vector<char> filled;  // existing stations: station * loads + load
};

// The index holds positions in entries, not pointers, because entries moves its elements as it
// grows. The number of names in loads is the length of each station's row of slots.
struct Staging {
    std::vector<CString> loads;
    std::unordered_map<CKT_Member_Line*, size_t> index;
    std::vector<StagedMember> entries;
};

// The entry's station within md_Tol_Loc of x, the first in ascending
// order, or a new one at x.
void stage_station_force(StagedMember& entry, size_t loads, long load, double x, const CVORN_Force& record) {
    // Both ends are exclusive: with a tolerance of 0.5, a row at 100.3 joins a station at 100.0,
    // while one at 100.5 opens its own. The station keeps the location of the row that opened it,
    // so later rows do not shift it.
    const double tol = CKT_Member_Line::md_Tol_Loc;
    for (auto it = entry.stations.lower_bound(x - tol); it != entry.stations.end() && it->first < x + tol; ++it)
        if (std::abs(it->first - x) < tol) {
            // A second row for the same load and station replaces the first.
            it->second[static_cast<size_t>(load)] = record;
            return;
        }
    // The new station gets one empty slot per basic load before its own load is written; without
    // the assign the vector would have no element to index.
    auto& slots = entry.stations[x];
    slots.assign(loads, std::nullopt);
    slots[static_cast<size_t>(load)] = record;
}

void stage_row_force(Staging& staging, CKT_Floor* story, CKT_Member_Line* member, long file, long load, double x,
                     CVORN_Force& record) {
    // The size of entries before the push is the position the new entry will get. For a member
    // already in the index, emplace changes nothing and returns the position it has.
    auto [it, fresh] = staging.index.emplace(member, staging.entries.size());
    if (fresh) staging.entries.push_back({member, story, {}, {}});
    StagedMember& entry = staging.entries[it->second];
    const size_t loads = staging.loads.size();
    // The member's own stations decide the way its rows go. Staged stations reach the member only
    // at the commit, after the last row, so a member that starts without stations stages all its
    // rows, and one that has them gets each row straight into its records.
    if (!member->get_Loc_array()->empty()) {
        // A row that matches none of the existing stations is thrown as a message. For a beam, run
        // reports it and goes on with the next row; for a column or brace it passes out of run to
        // the caller.
        const long s = member->get_Loc_position(x);
        if (s < 0) {
            CString text;
            text.Format("NG:%s,%s,%s有基本載重之位置串,但無位置序號", story->get_name().GetString(),
                        staging.loads[static_cast<size_t>(load)].GetString(), member->get_name().GetString());
            throw text;
        }
        if (CVORN_Force* kept = member->get_basic_force(file, load, s)) {
            record.ml_Loc = static_cast<int32_t>(s);
            kept->update(record);
            if (entry.filled.empty()) entry.filled.assign(member->get_Loc_array()->size() * loads, 0);
            // With 4 loads, station 2 and load 1 mark element 2 * 4 + 1 = 9. complete_loads walks
            // the same layout, so the two must change together.
            entry.filled[static_cast<size_t>(s) * loads + static_cast<size_t>(load)] = 1;
        }
        return;
    }
    stage_station_force(entry, loads, load, x, record);
}

// The member takes its staged stations and forces.
void commit_staged_forces(StagedMember& entry) {
    // An entry whose rows went straight into existing records has nothing staged; its stations and
    // forces must not be laid out anew.
    if (entry.stations.empty()) return;
    CKT_Member_Line& m = *entry.member;
    std::vector<double>& locs = *m.get_Loc_array();
    // The stations are in place before init_forces runs and before any record is asked for by
    // station number.
    for (const auto& [x, slots] : entry.stations) locs.push_back(x);
    m.init_forces();
    // Counts the stations in the same map order in which they were pushed, so record i belongs to
    // location i.
    long i = 0;
    for (auto& [x, slots] : entry.stations) {
        for (std::optional<CVORN_Force>& slot : slots) {
            // A slot without a row is passed over here; complete_loads finds the gap afterwards
            // and the member then loses its forces.
            if (!slot) continue;
            slot->ml_Loc = static_cast<int32_t>(i);
            if (CVORN_Force* record = m.get_basic_force(slot->ml_File, slot->ml_Load, i)) record->update(*slot);
        }
        ++i;
    }
}

// The basic loads the entry has at every one of its stations.
long complete_loads(const StagedMember& entry, size_t loads) {
    // A load counts only when no station lacks it: of 3 loads at 5 stations, one load missing at a
    // single station gives 2. In filled, load k is read at k, k + loads, k + 2 * loads and so on.
    long complete = 0;
    for (size_t k = 0; k < loads; ++k) {
        bool all = true;
        if (!entry.filled.empty()) {
            for (size_t s = 0; s * loads + k < entry.filled.size() && all; ++s) all = entry.filled[s * loads + k] != 0;
        } else if (!entry.stations.empty()) {
            for (const auto& [x, slots] : entry.stations)
                if (!slots[k]) {
                    all = false;
                    break;
                }
        } else {
            // No row was stored for this member, so no load is complete.
            all = false;
        }
        if (all) ++complete;
    }
    return complete;
}

enum class Kind { beam, column, brace };


// One Pass serves the beam, column and brace tables in turn, and incomplete adds up over all of
// them. The report is optional: with a null pointer the messages go to CVORN_Error alone.
struct Pass {
    CKT_Model& building;
    CKT_ForceFile_ETABS8& file;
    CString* report;
    long incomplete = 0;

    void say(const CString& text) {
        CVORN_Error::report(FUNCTION, __LINE__, text);
        if (report) *report += text + "\n";
    }

    // Reads one table; 0 when its query failed (reported).
    int run(Kind kind, const char* table, const char* name_field) {
        std::vector<std::pair<CKT_Floor*, CKT_Member_Line*>> members;
        for (CKT_Floor* story : building.get_Floors().get_list()) {
            if (kind == Kind::beam) {
                // A continuous beam's rows are its members'.
                std::vector<CKT_Beam*> beams;
                CKT_Beam_RC_Union::single_beams(*story, beams);
                for (CKT_Beam* m : beams) members.emplace_back(story, m);
            }
            if (kind == Kind::column)
                for (CKT_Column* m : story->get_Columns().get_list()) members.emplace_back(story, m);
            if (kind == Kind::brace)
                for (CKT_Brace* m : story->get_Braces().get_list()) members.emplace_back(story, m);
        }
        // A model without members of this kind needs no table, so a file that has no brace table
        // does not fail a building without braces.
        if (members.empty()) return 1;
        // Done before any row is read, because rows of members that already have stations are
        // written directly into their records.
        for (auto& [story, m] : members) m->init_forces();

        CKT_AdoDataBase& db = file.get_CKT_AdoDataBase();
        CKT_AdoTable t;
        if (!db.get_Table(table, t)) {
            CString text;
            text.Format("內力檔中: 無資料表[%s]", lower_case(table).c_str());
            return refuse(text, members);
        }
        CString sql;
        sql.Format("Select *\tFROM [%s]", table);
        CKT_AdoRecordSet& rows = file.get_CKT_AdoRecordSet();
        if (!db.Select(sql, rows)) {
            // Nothing is read from a failed query: the members keep no
            // forces from it and the failure is the caller's to see.
            CString text;
            text.Format("cmd fail: %s (%s)", sql.GetString(), db.get_error().GetString());
            rows.Close();
            return refuse(text, members);
        }

        double L = 1.0, F = 1.0;
        building.get_unit_scale(L, F);
        const double M = L * F;
        Staging staging;
        // The load number that inq_basic_load gives for a row indexes slots sized by the count of
        // these names.
        staging.loads = file.get_moLoadNames_Basic();
        const long c_load = rows.get_field_index(file.get_field_name(CKT_ForceFile::FIELD_LOAD));
        const long c_story = rows.get_field_index(file.get_field_name(CKT_ForceFile::FIELD_STORY));
        const long c_station = rows.get_field_index(file.get_field_name(CKT_ForceFile::FIELD_STATION));
        const long c_name = rows.get_field_index(name_field);
        const long c[6] = {rows.get_field_index(file.get_field_name(CKT_ForceFile::FIELD_P)),
                           rows.get_field_index(file.get_field_name(CKT_ForceFile::FIELD_V2)),
                           rows.get_field_index(file.get_field_name(CKT_ForceFile::FIELD_V3)),
                           rows.get_field_index(file.get_field_name(CKT_ForceFile::FIELD_T)),
                           rows.get_field_index(file.get_field_name(CKT_ForceFile::FIELD_M2)),
                           rows.get_field_index(file.get_field_name(CKT_ForceFile::FIELD_M3))};
        // Only the columns that identify a row are required. A force column that is absent is let
        // through, and number gives 0 for it.
        if (c_load < 0 || c_station < 0 || c_name < 0 || c_story < 0) {
            CString text;
            text.Format("NG: %s: table [%s] lacks a field it needs (story \"%s\", load case \"%s\", station \"%s\", "
                        "member \"%s\"): forces of %zu members not read",
                        db.get_filename().GetString(), table, file.get_field_name(CKT_ForceFile::FIELD_STORY).GetString(),
                        file.get_field_name(CKT_ForceFile::FIELD_LOAD).GetString(),
                        file.get_field_name(CKT_ForceFile::FIELD_STATION).GetString(), name_field, members.size());
            rows.Close();
            return refuse(text, members);
        }
        // A value that is no number spoils its row: the row is passed over
        // (its member then lacks it) and the table's line counts them.
        long bad_rows = 0, out_rows = 0;
        CString first_bad, first_out;
        bool row_bad = false;
        auto number = [&](long column) {
            double v = 0.0;
            // An absent column yields 0 without spoiling the row; only text that is present and
            // does not parse does.
            if (column < 0 || text_to_double(rows.get_value(column).view(), v)) return v;
            // Keeps the first bad value of the first bad row as the example for the table's single
            // message.
            if (!row_bad && bad_rows == 0)
                first_bad.Format("%s %s, \"%s\"", rows.get_value(c_story).GetString(), rows.get_value(c_name).GetString(),
                                 rows.get_value(column).GetString());
            row_bad = true;
            return 0.0;
        };
        // Members by story and name, looked up once per distinct pair.
        std::unordered_map<std::string, std::pair<CKT_Floor*, CKT_Member_Line*>> found;
        std::string key;
        for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext()) {
            long load = -1;
            // Rows for anything but a basic load of this file, and rows whose load name is unknown
            // to it, are skipped without being counted.
            if (!file.inq_basic_load(rows.get_value(c_load), load)) continue;
            const CString& story_name = rows.get_value(c_story);
            const CString& name = rows.get_value(c_name);
            // The separator keeps pairs apart that would join to the same text: story "2F" with
            // "B1" and story "2FB" with "1".
            key.assign(story_name.str()).append(1, '\x1f').append(name.str());
            auto hit = found.find(key);
            if (hit == found.end()) {
                CKT_Floor* story = building.get_floor(story_name);
                CKT_Member_Line* m = nullptr;
                if (story) {
                    if (kind == Kind::beam) m = story->get_beam(name);
                    // A name that is no beam of the story itself may belong to a member of a
                    // continuous beam, so those are searched next.
                    if (kind == Kind::beam && !m) m = CKT_Beam_RC_Union::search_member(*story, name);
                    if (kind == Kind::column) m = story->get_column(name);
                    if (kind == Kind::brace) m = story->get_brace(name);
                }
                // A name that was not found is stored too, with a null member, so its further rows
                // are skipped without another search.
                hit = found.emplace(key, std::make_pair(story, m)).first;
            }
            auto [story, m] = hit->second;
            if (!m) continue;
            row_bad = false;
            CVORN_Force record;
            record.init();
            record.ml_Type = 0;
            record.ml_File = 0;
            record.ml_Load = static_cast<int32_t>(load);
            // The station number is not known yet; stage_row_force or the commit sets it.
            record.ml_Loc = -1;
            // Forces scale by F and moments by L * F. For a model in tonnes and metres, F is 1000
            // and L is 100, so a moment of 2 becomes 200000 kgf-cm.
            record.md_V2 = number(c[1]) * F;
            record.md_T = number(c[3]) * M;
            record.md_M3 = number(c[5]) * M;
            // For beams these three columns are not even parsed, so bad text in them does not
            // spoil a beam's row.
            if (kind != Kind::beam) {
                record.md_P = number(c[0]) * F;
                record.md_V3 = number(c[2]) * F;
                record.md_M2 = number(c[4]) * M;
            }
            const double x = number(c_station) * L;
            // A value too large in kgf and cm, or a station outside the
            // member (a hundredth of its length allowed past either end),
            // spoils the row as well.
            const double length = m->inq_c2c_length();
            const bool finite = std::isfinite(record.md_V2) && std::isfinite(record.md_T) &&
                                std::isfinite(record.md_M3) && std::isfinite(record.md_P) &&
                                std::isfinite(record.md_V3) && std::isfinite(record.md_M2) && std::isfinite(x);
            // A member 600 cm long accepts stations from -6 to 606. With a length of zero or less
            // there is nothing to compare with, and any finite station passes.
            const bool inside = !finite || length <= 0.0 || (x >= -0.01 * length && x <= 1.01 * length);
            // An unreadable value was replaced by 0, so such a row is not judged here but counted
            // below; each spoiled row enters one count only.
            if (!row_bad && (!finite || !inside)) {
                if (out_rows == 0)
                    first_out.Format("%s %s, %s", story_name.GetString(), name.GetString(),
                                     !finite ? "a value too large in kgf and cm" : "a station outside the member");
                ++out_rows;
                continue;
            }
            if (row_bad) {
                ++bad_rows;
                continue;
            }
            if (kind == Kind::beam) {
                try {
                    stage_row_force(staging, story, m, 0, load, x, record);
                } catch (const CString& text) {
                    say(text);
                }
            } else {
                stage_row_force(staging, story, m, 0, load, x, record);
            }
        }
        rows.Close();
        if (bad_rows) {
            CString text;
            text.Format("NG: %s: table [%s]: %ld rows with a value that is no number, passed over (the first: %s)",
                        db.get_filename().GetString(), table, bad_rows, first_bad.GetString());
            say(text);
        }
        if (out_rows) {
            CString text;
            text.Format("NG: %s: table [%s]: %ld rows with a value too large in kgf and cm or a station outside its "
                        "member, passed over (the first: %s)",
                        db.get_filename().GetString(), table, out_rows, first_out.GetString());
            say(text);
        }
        // Runs after the last row, since laying the stations earlier would switch the member's
        // remaining rows to the direct way. The staged slots stay filled for complete_loads.
        for (StagedMember& entry : staging.entries) commit_staged_forces(entry);

        // A member without every basic load at every station has incomplete
        // forces: it keeps none, so that design refuses it.
        const size_t loads = staging.loads.size();
        // Goes over the members of the model, not the staged entries, so that a member without a
        // single row is reported as well, with 0 loads read.
        for (auto& [story, m] : members) {
            auto it = staging.index.find(m);
            const long complete = it == staging.index.end() ? 0 : complete_loads(staging.entries[it->second], loads);
            // Without the second test, a file with no basic loads would make every member
            // complete, 0 of 0.
            if (complete == static_cast<long>(loads) && loads > 0) continue;
            CString text;
            text.Format("%s %s: 基本載重不足:應讀%ld,實讀%ld", story->get_name().GetString(), m->get_name().GetString(),
                        static_cast<long>(loads), complete);
            say(text);
            clear(*m);
            ++incomplete;
        }
        // The table was read; members found incomplete show in the count, not in this result.
        return 1;
    }

    // Removes the forces only. The stations stay, so a later reading matches its rows against
    // them.
    void clear(CKT_Member_Line& m) { m.get_basic_forces().clear(); }

    // Nothing read for the members: one line says why.
    int refuse(const CString& text, std::vector<std::pair<CKT_Floor*, CKT_Member_Line*>>& members) {
        say(text);
        for (auto& [story, m] : members) clear(*m);
        incomplete += static_cast<long>(members.size());
        return 0;
    }
};

}  // namespace

// Reads the first force file alone. The result is 1 only when all three tables were read and no
// member or continuous beam was left incomplete; what was read for the complete members stays even
// when it is 0.
int member_read_forces_ETABS8(CKT_Model& building, CString* report) {
    CKT_Database_Channel* channel = building.get_database_channel();
    if (channel->get_forcefile_array().empty()) return 0;
    auto* file = dynamic_cast<CKT_ForceFile_ETABS8*>(channel->get_forcefile_array().front());
    if (!file || !file->forcefile_is_ready()) {
        CVORN_Error::report(FUNCTION, __LINE__, "No forces file");
        if (report) *report += "No forces file\n";
        return 0;
    }
    Pass pass{building, *file, report};
    // The beam table comes first because the continuous beams are joined from their members'
    // forces right after it. Its failure is held until the end, so columns and braces are still
    // read.
    const int beams = pass.run(Kind::beam, "Beam Forces", file->get_field_name(CKT_ForceFile::FIELD_BEAM));
    // Every continuous beam joins what its members read.
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Beam* m : story->get_Beams().get_list())
            if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(m); u && !u->force_union_members()) ++pass.incomplete;
    // A failed column table ends the reading here, before the braces are touched.
    if (!pass.run(Kind::column, "Column Forces", file->get_field_name(CKT_ForceFile::FIELD_COLUMN))) return 0;
    if (!pass.run(Kind::brace, "Brace Forces", "Brace")) return 0;
    return beams && pass.incomplete == 0 ? 1 : 0;
}
