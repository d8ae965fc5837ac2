#include "time_history_check.h"

#include "CKT_AdoDataBase.h"
#include "field_limits.h"
#include "string_helpers.h"

namespace {

constexpr const char* kBeamTable = "Beam Forces";

// The column of a field, without regard to ASCII case; -1 when none.
long column_of(const CKT_AdoMemoryTable& table, std::string_view field) {
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t k = 0; k < a.size(); ++k) {
            char x = a[k], y = b[k];
            if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
            if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
            if (x != y) return false;
        }
        return true;
    };
    for (size_t c = 0; c < table.columns.size(); ++c)
        if (same(table.columns[c].view(), field)) return static_cast<long>(c);
    return -1;
}

}  // namespace

namespace vorn::time_history {

int story_beam_rows(CKT_AdoDataBase& db, const CString& story, Story_Rows& out, CString& error) {
    out.clear();
    // The table's rows are walked where the database holds them: a story
    // table of many thousand rows is neither copied nor indexed first.
    const CKT_AdoMemoryTable* table = db.get_table_rows(kBeamTable);
    if (!table) {
        error.Format("NG: %s: %s", db.get_filename().GetString(), db.get_error().GetString());
        return 0;
    }
    // The fields the query "SELECT Story, Beam, Load, Loc, M3" names, each
    // one the table lacks named as the query names it.
    static const char* const kFields[] = {"STORY", "BEAM", "LOAD", "LOC", "M3"};
    long column[5];
    for (size_t k = 0; k < 5; ++k) {
        column[k] = column_of(*table, kFields[k]);
        if (column[k] < 0) {
            error.Format("NG: %s: no field %s in table [%s] of %s", db.get_filename().GetString(), kFields[k],
                         table->name.GetString(), db.get_filename().GetString());
            return 0;
        }
    }
    const size_t c_story = static_cast<size_t>(column[0]), c_beam = static_cast<size_t>(column[1]),
                 c_loc = static_cast<size_t>(column[3]), c_m3 = static_cast<size_t>(column[4]);
    static const CString none;
    auto cell = [](const std::vector<CString>& row, size_t c) -> const CString& {
        return c < row.size() ? row[c] : none;
    };
    const bool has_lines = table->lines.size() == table->rows.size();
    // Rows of one beam mostly come together: the last beam's list is kept.
    const std::string* last_beam = nullptr;
    std::vector<Row>* last_rows = nullptr;
    long n = 0;
    for (size_t r = 0; r < table->rows.size(); ++r) {
        const std::vector<CString>& values = table->rows[r];
        if (cell(values, c_story).str() != story.str()) continue;
        Row row;
        const CString& beam = cell(values, c_beam);
        if (!text_to_double(cell(values, c_loc).view(), row.loc) || !text_to_double(cell(values, c_m3).view(), row.m3)) {
            // A text table names the line, any other database the row.
            CString where;
            if (has_lines && table->lines[r] > 0)
                where.Format("line %ld", table->lines[r]);
            else
                where.Format("row %ld of story %s", n + 1, story.GetString());
            error.Format("NG: %s: table [%s], %s (beam %s): Loc \"%s\" or M3 \"%s\" is no number",
                         db.get_filename().GetString(), kBeamTable, where.GetString(), beam.GetString(),
                         cell(values, c_loc).GetString(), cell(values, c_m3).GetString());
            out.clear();
            return 0;
        }
        if (!vorn::within(vorn::Field::result_moment, row.m3)) {
            CString where;
            if (has_lines && table->lines[r] > 0)
                where.Format("line %ld", table->lines[r]);
            else
                where.Format("row %ld of story %s", n + 1, story.GetString());
            error.Format("NG: %s: table [%s], %s (beam %s): %s", db.get_filename().GetString(), kBeamTable,
                         where.GetString(), beam.GetString(),
                         vorn::out_of_bounds(vorn::Field::result_moment, cell(values, c_m3).view()).c_str());
            out.clear();
            return 0;
        }
        ++n;
        if (!last_beam || *last_beam != beam.str()) {
            last_rows = &out[beam.str()];
            last_beam = &beam.str();
        }
        last_rows->push_back(row);
    }
    return 1;
}

}  // namespace vorn::time_history
