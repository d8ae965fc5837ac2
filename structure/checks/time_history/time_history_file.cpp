// The time-history data file (".this") of the building: reading it into the
// building's data set, with the member states of the RC beams, the ground
// grid and the isolators; writing it back.
//
// The file is profile-style ("[SECTION]", then "KEY=<tab>value" lines) and
// parsed once by the profile's parser. A read goes into a fresh data set and
// a list of member states; nothing of the building changes before the whole
// file, the ground-motion file it names and every row have been read. Rows
// of YIELD_FAILURE_BEAM ("story, beam, yield, failure") are split on commas
// and trimmed, so names of any length are read as written.
#include "time_history_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "ascii_text.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Joint.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Isolator.h"
#include "atomic_write.h"
#include "CVORN_TimeHistory.h"
#include "profile_snapshot.h"
#include "field_limits.h"
#include "string_helpers.h"

namespace {

// put in save_data compares these pointers, not their text, to see where a new section starts, so
// each section has to be passed by its constant.
constexpr const char* kTitle = "TITLE";
constexpr const char* kGround = "Ground";
constexpr const char* kIsolator = "ISOLATOR";
constexpr const char* kFiles = "FILES.TIMEHISTORY";
constexpr const char* kLoad = "LOAD";
constexpr const char* kForce = "FILES.TIMEHISTORY.FORCE";
constexpr const char* kJoint = "FILES.TIMEHISTORY.JOINT";
constexpr const char* kRows = "YIELD_FAILURE_BEAM";

[[noreturn]] void throw_no_floor(const char* section, const char* key, const CString& value) {
    CString error;
    error.Format("NG: no such floor\n[%s]\n%s=%s", section, key, value.GetString());
    throw error;
}

// Also thrown for values that are present but count as not given: a load factor of 0 and a load
// direction of almost no length.
[[noreturn]] void throw_empty(const char* section, const char* key) {
    CString error;
    error.Format("空欄位: \n[%s]\n%s", section, key);
    throw error;
}

// Shows the value as it was read, before trimming, so that the user can find it in the file.
[[noreturn]] void throw_no_number(const char* section, const char* key, const CString& value) {
    CString error;
    error.Format("NG: not a number: \n[%s]\n%s=%s", section, key, value.GetString());
    throw error;
}

constexpr std::string_view kBlanks = " \t";

// Every RC beam of the stories with its story, story by story in list order.
std::vector<std::pair<CKT_Floor*, CKT_Beam_RC*>> rc_beams(const std::vector<CKT_Floor*>& floors) {
    std::vector<std::pair<CKT_Floor*, CKT_Beam_RC*>> out;
    // Beams of another type fail the dynamic_cast and are left out, so no pointer in the result is
    // null. save_data numbers its rows in this order.
    for (CKT_Floor* f : floors)
        for (CKT_Beam* b : f->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(b)) out.emplace_back(f, rc);
    return out;
}

// The data file's values by section and key, from one parse of the file
// (a row per beam: thousands of keys).
class DataFile {
public:
    explicit DataFile(const CString& path) : m_file(path.GetString()) {}
    CString text(const char* section, const char* key, const char* def = "") const {
        return m_file.read(section, key, def);
    }
    double number(const char* section, const char* key, const char* def) const {
        // The default is text too and takes the same path as a value from the file: without a DX
        // key, "200." is converted to 200.0. Text that is no number throws instead of falling back
        // to the default.
        const CString v = text(section, key, def);
        double x = 0.0;
        if (!text_to_double(trim_text(v.view(), kBlanks), x)) throw_no_number(section, key, v);
        return x;
    }

private:
    vorn::Profile_Snapshot m_file;
};

// A file the data set names lies in the model folder: a relative path that
// never climbs out of it (no "..", no root, no drive).
void check_in_folder(const char* section, const char* key, const CString& value) {
    const std::string_view v = value.view();
    // An empty value passes, since a story may go without a force or joint file; where a file is
    // required, the caller tests for empty first. A colon is refused at any place, which covers
    // "C:x" as well as "C:/x".
    bool inside = v.empty() || (v.front() != '/' && v.front() != '\\' && v.find(':') == std::string_view::npos);
    // Its parts between either separator.
    for (std::string_view rest = v; inside;) {
        const size_t at = rest.find_first_of("/\\");
        // Only a whole part equal to ".." counts: "a/../b" is refused, "a..b/c" passes. The test
        // stands before the break below so that the last part is looked at too, as in "a/..".
        if (rest.substr(0, at) == std::string_view("..")) inside = false;
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
    if (inside) return;
    CString error;
    error.Format("NG: the file must lie in the model folder: \n[%s]\n%s=%s", section, key, value.GetString());
    throw error;
}

// One value of a profile line: no line break (it would end the line).
void check_value(const char* section, const char* key, const CString& value) {
    if (value.view().find_first_of("\r\n") == std::string_view::npos) return;
    CString error;
    error.Format("NG: a value with a line break cannot be written: \n[%s]\n%s", section, key);
    throw error;
}

}  // namespace

namespace vorn::time_history {

void save_data(CKT_Model& building, const CString& name) {
    if (name.IsEmpty()) throw CString("NG: no time-history data file named");
    // The name is appended without a separator, so the folder must come with one at its end.
    const CString path = building.get_database_filepath() + name;
    std::vector<CKT_Floor*> floors;
    // The order of this list is the index into mo_Force_Files and mo_Joint_Files. read_data and
    // the runs ask for the same list, so entry i means the same story everywhere.
    building.get_FloorVector_No_Dummy_Base(floors);
    CVORN_TimeHistory& d = *building.get_TimeHistory();

    std::string out;
    const char* open_section = nullptr;
    // Appends one line to out and writes the section's header first when the section changes. The
    // first call gives "[TITLE]" and then "Building=<tab>value". Calls of one section must stay
    // together, or its header would be written twice. Nothing reaches the disk here, so a throw
    // from check_value leaves the existing file as it was.
    auto put = [&](const char* section, const char* key, const CString& value) {
        check_value(section, key, value);
        if (open_section != section) {
            if (!out.empty()) out += '\n';
            out += '[';
            out += section;
            out += "]\n";
            open_section = section;
        }
        out += key;
        out += "=\t";
        out += value.view();
        out += '\n';
    };
    // The format must take exactly one double. The ground values are rounded to three decimals,
    // the factors to the six that %lf gives.
    auto fmt = [](const char* format, double x) {
        CString v;
        v.Format(format, x);
        return v;
    };

    put(kTitle, "Building", d.mo_Building);
    put(kTitle, "Building_Owner", d.mo_Building_Owner);
    put(kTitle, "Architect_Designer", d.mo_Architect_Designer);
    put(kTitle, "Structure_Designer", d.mo_Structure_Designer);
    put(kGround, "Story", d.mo_Ground.mo_Story);
    put(kGround, "DX", fmt("%.3lf", d.mo_Ground.md_DX));
    put(kGround, "DY", fmt("%.3lf", d.mo_Ground.md_DY));
    put(kGround, "Higher", fmt("%.3lf", d.mo_Ground.md_Higher));
    put(kIsolator, "Story", d.mo_Isolator_Story);
    put(kFiles, "NAME", d.mo_Name);
    put(kFiles, "GALE", d.mo_Gale);
    put(kLoad, "DEAD", d.mo_Dead_Load);
    put(kLoad, "LIVE", d.mo_Live_Load);
    put(kLoad, "YIELD.FACTOR", fmt("%lf", d.md_Yield_Factor));
    put(kLoad, "FAILURE.FACTOR", fmt("%lf", d.md_Failure_Factor));
    CString direction;
    direction.Format("%lf,%lf,%lf", d.md_Direction[0], d.md_Direction[1], d.md_Direction[2]);
    put(kLoad, "DIRECTION", direction);
    put(kForce, "DL", d.mo_Force_DL);
    // This changes the building's own data set: the list is cut or filled with empty names to
    // match the stories, so that the index in the loop below is in range.
    d.mo_Force_Files.resize(floors.size());
    // The key is built from the story's name, not its number: story "3F" is written as "STEP.3F".
    // read_data builds the same key, so a file name follows its story even when the order of the
    // stories changes.
    for (size_t i = 0; i < floors.size(); ++i)
        put(kForce, ("STEP." + floors[i]->get_name()).GetString(), d.mo_Force_Files[i]);
    // A story beyond the joint list is written empty, as the reader sizes the
    // list to the stories.
    for (size_t i = 0; i < floors.size(); ++i)
        put(kJoint, ("STEP." + floors[i]->get_name()).GetString(),
            i < d.mo_Joint_Files.size() ? d.mo_Joint_Files[i] : CString());

    const long elastic = d.inq_elastic_id();
    std::vector<std::pair<CKT_Floor*, CKT_Beam_RC*>> beams;
    // Beams elastic in both states get no row. Nothing is lost by that, because read_data sets
    // every RC beam of these stories elastic before it applies the rows.
    for (const auto& fb : rc_beams(floors)) {
        long yield = 0, failure = 0;
        fb.second->TimeHistory_get_status(yield, failure);
        if (yield != elastic || failure != elastic) beams.push_back(fb);
    }
    CString count;
    count.Format("%ld", static_cast<long>(beams.size()));
    // The count must match the rows that follow: read_data asks for N1 up to N<count>, and a row
    // missing among them ends the read with an error.
    put(kRows, "count", count);
    long n = 0;
    for (const auto& [floor, b] : beams) {
        long yield = 0, failure = 0;
        b->TimeHistory_get_status(yield, failure);
        const CString& story = floor->get_name();
        // A comma in a name would split the row where it was not meant to.
        if (story.Find(',') >= 0 || b->get_name().Find(',') >= 0) {
            CString error;
            error.Format("NG: a name with a comma cannot be written in a row: \n[%s]\n%s %s", kRows,
                         story.GetString(), b->get_name().GetString());
            throw error;
        }
        CString key, row;
        key.Format("N%ld", ++n);
        // In the file 0 stands for elastic, and read_data turns it back into the elastic id. With
        // an elastic id of 2000, a beam B12 on 3F that yielded at step 350 and did not fail is
        // written as "3F, B12, 350, 0".
        row.Format("%s, %s, %ld, %ld", story.GetString(), b->get_name().GetString(), yield == elastic ? 0L : yield,
                   failure == elastic ? 0L : failure);
        put(kRows, key.GetString(), row);
    }

    std::string why;
    // The file is touched only here, once all rows have passed their checks. The reason for a
    // failure goes into the message next to the path.
    if (!vorn::write_file_atomically(path.GetString(), out, &why)) {
        CString error;
        error.Format("NG: can't write file= %s (%s)", path.GetString(), why.c_str());
        throw error;
    }
}

void read_data(CKT_Model& building, const CString& name) {
    if (name.IsEmpty()) throw CString("NG: no time-history data file named");
    const CString folder = building.get_database_filepath();
    const CString path = folder + name;
    {
        // With an error_code a path that cannot be examined answers false instead of throwing a
        // filesystem error, so this failure too reaches the caller as a CString. A folder of that
        // name is refused as well.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(path.GetString()), ec)) {
            CString error;
            error.Format("NG: can't open file= %s", path.GetString());
            throw error;
        }
    }
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    const DataFile file(path);

    // Everything goes into a fresh set first.
    CVORN_TimeHistory fresh;
    // Copied whole to keep the fields the file does not hold; story, spacing and height are
    // overwritten from the file below.
    fresh.mo_Ground = building.get_TimeHistory()->mo_Ground;  // its display values
    fresh.mo_File_Name = name;

    // 1. titles
    fresh.mo_Building = file.text(kTitle, "Building", "建物名稱: XXX商業大樓");
    fresh.mo_Building_Owner = file.text(kTitle, "Building_Owner", "業主:     XXX建設");
    fresh.mo_Architect_Designer = file.text(kTitle, "Architect_Designer", "建築設計: XXX建築師");
    fresh.mo_Structure_Designer = file.text(kTitle, "Structure_Designer", "結構設計: Brenlow");

    // 2. ground
    const CString last = floors.empty() ? CString() : floors.back()->get_name();
    // Without a key the last story of the list serves as ground. With no stories at all the
    // default is empty, and the test below throws.
    fresh.mo_Ground.mo_Story = file.text(kGround, "Story", last.GetString());
    if (fresh.mo_Ground.mo_Story.IsEmpty() || !building.get_floor(fresh.mo_Ground.mo_Story))
        throw_no_floor(kGround, "Story", fresh.mo_Ground.mo_Story);
    fresh.mo_Ground.md_DX = file.number(kGround, "DX", "200.");
    fresh.mo_Ground.md_DY = file.number(kGround, "DY", "150.");
    fresh.mo_Ground.md_Higher = file.number(kGround, "Higher", "20.");
    // The grid counts its cells by these: a spacing of 0 or less has none.
    if (!(fresh.mo_Ground.md_DX > 0.0) || !(fresh.mo_Ground.md_DY > 0.0)) {
        // The condition is written as !(x > 0.0) so that a NaN, which fails every comparison, is
        // refused along with zero and negative spacings. calculate_ground divides by both values.
        CString error;
        error.Format("NG: the ground grid's spacing must be positive: \n[%s]\nDX=%.3lf, DY=%.3lf", kGround,
                     fresh.mo_Ground.md_DX, fresh.mo_Ground.md_DY);
        throw error;
    }

    // 3. isolators: an empty story means the building has none.
    CString pending;
    fresh.mo_Isolator_Story = file.text(kIsolator, "Story");
    // An unknown isolator story does not end the read at once. It is reported here and kept in
    // pending, which is thrown after the last row, so that beams not found can be named in the
    // same error.
    if (!fresh.mo_Isolator_Story.IsEmpty() && !building.get_floor(fresh.mo_Isolator_Story)) {
        pending.Format("NG: no such floor\n[%s]\n%s=%s", kIsolator, "Story", fresh.mo_Isolator_Story.GetString());
        CVORN_Diagnostics::sink().report(pending.GetString(), CVORN_Diagnostics::kError);
    }

    // 4. loads
    fresh.mo_Dead_Load = file.text(kLoad, "DEAD");
    if (fresh.mo_Dead_Load.IsEmpty()) throw_empty(kLoad, "DEAD");
    fresh.mo_Live_Load = file.text(kLoad, "LIVE");
    if (fresh.mo_Live_Load.IsEmpty()) throw_empty(kLoad, "LIVE");
    // The default "0." sends a missing key into the zero test below, so the user is told that the
    // field is empty rather than that it is no number.
    fresh.md_Yield_Factor = file.number(kLoad, "YIELD.FACTOR", "0.");
    if (fresh.md_Yield_Factor == 0.0) throw_empty(kLoad, "YIELD.FACTOR");
    fresh.md_Failure_Factor = file.number(kLoad, "FAILURE.FACTOR", "0.");
    if (fresh.md_Failure_Factor == 0.0) throw_empty(kLoad, "FAILURE.FACTOR");
    // Within the bounds of the dialog's YIELD and FAILURE.
    for (const auto& [key, v] : {std::pair{"YIELD.FACTOR", fresh.md_Yield_Factor},
                                 std::pair{"FAILURE.FACTOR", fresh.md_Failure_Factor}})
        if (!vorn::within(vorn::Field::yield_factor, v)) {
            // Both factors are held to the limits of yield_factor. The message quotes the value as
            // it stands in the file, not the converted number.
            const vorn::FieldLimit& l = vorn::field_limit(vorn::Field::yield_factor);
            CString error;
            error.Format("NG: %s: \n[%s]\n%s=%s: 不在 %g 至 %g 之間", path.GetString(), kLoad, key,
                         file.text(kLoad, key).GetString(), l.low, l.high);
            throw error;
        }
    {
        // One to three numbers are accepted, and those left out count as 0: "1,0" becomes (1, 0,
        // 0). A missing key gives "0.", a direction of no length, and ends in throw_empty below.
        const CString v = file.text(kLoad, "DIRECTION", "0.");
        std::vector<std::string_view> parts;
        std::string_view rest = v.view();
        for (;;) {
            const size_t comma = rest.find(',');
            // Without a further comma, comma is npos and substr takes all that is left, so the
            // last part is stored before the loop ends.
            parts.push_back(trim_text(rest.substr(0, comma), kBlanks));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        double* dir = fresh.md_Direction;
        dir[0] = dir[1] = dir[2] = 0.0;
        // This must come before the conversion loop: dir has room for three values, and a fourth
        // part would be written past its end.
        if (parts.size() > 3) throw_no_number(kLoad, "DIRECTION", v);
        for (size_t i = 0; i < parts.size(); ++i)
            if (!text_to_double(parts[i], dir[i])) throw_no_number(kLoad, "DIRECTION", v);
        // The vector is stored as given, not scaled to length 1. "1,1,0" has length 1.414 and
        // passes, while "0.05,0.05,0" has about 0.07 and is treated as no direction.
        if (std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]) <= 0.1) throw_empty(kLoad, "DIRECTION");
    }

    // 5. files and the ground motion
    fresh.mo_Name = file.text(kFiles, "NAME");
    if (fresh.mo_Name.IsEmpty()) throw_empty(kFiles, "NAME");
    fresh.mo_Gale = file.text(kFiles, "GALE");
    if (fresh.mo_Gale.IsEmpty()) throw_empty(kFiles, "GALE");
    // Tested before the path is built and opened on the next line.
    check_in_folder(kFiles, "GALE", fresh.mo_Gale);
    // Read into the fresh set before inq_elastic_id is asked below, since the rows are checked
    // against the steps of this ground motion.
    fresh.read_data_gale(folder + fresh.mo_Gale);

    // 6, 7. force and joint files of the stories
    fresh.mo_Force_DL = file.text(kForce, "DL");
    if (fresh.mo_Force_DL.IsEmpty()) throw_empty(kForce, "DL");
    // Both lists get one entry per story, so index i fits floors[i]. A story without a key keeps
    // an empty name, and the runs pass over such a story.
    fresh.mo_Force_Files.assign(floors.size(), CString());
    fresh.mo_Joint_Files.assign(floors.size(), CString());
    for (size_t i = 0; i < floors.size(); ++i) {
        const CString key = "STEP." + floors[i]->get_name();
        fresh.mo_Force_Files[i] = file.text(kForce, key.GetString());
        fresh.mo_Joint_Files[i] = file.text(kJoint, key.GetString());
        check_in_folder(kForce, key.GetString(), fresh.mo_Force_Files[i]);
        check_in_folder(kJoint, key.GetString(), fresh.mo_Joint_Files[i]);
    }
    fresh.mb_Files_Read = 1;

    // 9. member states
    const long elastic = fresh.inq_elastic_id();
    // A row already matched to its beam. The states wait here because a later row may still throw,
    // and the beams must not have changed by then.
    struct State {
        CKT_Beam_RC* beam;
        long yield, failure;
    };
    std::vector<State> states;
    {
        // A file without a count has no rows; after such a read all RC beams of the stories are
        // elastic.
        const CString count_text = file.text(kRows, "count", "0");
        long count = 0;
        if (!text_to_long(trim_text(count_text.view(), kBlanks), count) || count < 0)
            throw_no_number(kRows, "count", count_text);
        for (long i = 1; i <= count; ++i) {
            CString key;
            key.Format("N%ld", i);
            // A row missing from the file reads as empty text, which splits into one empty part
            // and fails the test for four parts below.
            const CString row = file.text(kRows, key.GetString());
            std::vector<std::string_view> parts;
            std::string_view rest = row.view();
            for (;;) {
                const size_t comma = rest.find(',');
                parts.push_back(trim_text(rest.substr(0, comma), kBlanks));
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            long yield = 0, failure = 0;
            // The size is tested first, so parts[0] to parts[3] are touched only when they exist.
            // The names must not be empty, and both steps must be whole numbers.
            if (parts.size() != 4 || parts[0].empty() || parts[1].empty() || !text_to_long(parts[2], yield) ||
                !text_to_long(parts[3], failure)) {
                // A missing or broken row ends the read here: the count
                // cannot be trusted past it.
                CString error;
                error.Format("NG: not a row \"story, beam, yield, failure\": \n[%s]\n%s=%s", kRows, key.GetString(),
                             row.GetString());
                throw error;
            }
            // Both ends are allowed: 0 and the elastic id each mean elastic. The test uses the
            // numbers as written, before 0 is replaced.
            if (yield < 0 || yield > elastic || failure < 0 || failure > elastic) {
                CString error;
                error.Format("NG: a step outside 0 .. %ld (the steps of %s): \n[%s]\n%s=%s", elastic,
                             fresh.mo_Gale.GetString(), kRows, key.GetString(), row.GetString());
                throw error;
            }
            const CString story_name(parts[0]), beam_name(parts[1]);
            CKT_Floor* story = building.get_floor(story_name);
            // Rows of a story that is_empty are dropped without a message; only an unknown story
            // or beam is held back as an error.
            if (story && story->is_empty()) continue;
            // A beam that exists but is not an RC beam also gives null here and is listed as not
            // found.
            CKT_Beam_RC* beam = story ? dynamic_cast<CKT_Beam_RC*>(story->get_beam(beam_name.GetString())) : nullptr;
            if (beam) {
                // If two rows name the same beam, both are kept and the later one wins, because
                // the states are applied in this order.
                states.push_back({beam, yield == 0 ? elastic : yield, failure == 0 ? elastic : failure});
                continue;
            }
            // The heading is written only when nothing is pending yet; after an isolator error the
            // rows follow that text directly. Each further row not found adds its own line, so one
            // failed read lists them all.
            if (pending.IsEmpty()) pending.Format("查無此梁: \n[%s]\n%s", kRows, key.GetString());
            pending.AppendFormat("%s= %s,%s,%ld,%ld\n", key.GetString(), story_name.GetString(),
                                 beam_name.GetString(), yield, failure);
        }
    }

    // 10. what was held back
    if (!pending.IsEmpty()) throw pending;

    // 11. all of it read: the building takes it.
    fresh.mb_Members_Checked = 1;
    *building.get_TimeHistory() = fresh;
    // The reset has to come before the rows are applied, or it would wipe them. It also clears the
    // states left by an earlier read or member check.
    for (const auto& fb : rc_beams(floors)) fb.second->TimeHistory_set_status(elastic, elastic);
    for (const State& s : states) s.beam->TimeHistory_set_status(s.yield, s.failure);
    // Both calls take their input from the building's data set, so they must follow its
    // replacement above.
    calculate_ground(building);
    create_isolators(building);
}

// Finds the extent of all joints in plan, widens it by 300 on each side, fits a whole number of
// cells into it and then moves the far edges to where the last cell ends.
void calculate_ground(CKT_Model& building) {
    CVORN_TimeHistory_Ground& g = building.get_TimeHistory()->mo_Ground;
    CKT_Floor* ground = building.get_floor(g.mo_Story);
    // A ground story that is not found puts the grid at level 0 instead of failing; read_data has
    // refused such a story before it comes here.
    const double z = ground ? ground->get_mdElevation() : 0.0;
    g.md_z[0] = g.md_z[1] = z;
    bool any = false;
    for (CKT_Joint* j : building.get_JPoints().get_list()) {
        const MKT_Vector3d& p = j->get_point();
        // The first joint sets all four limits, so extents left from an earlier call do not enter
        // the minimum and maximum.
        if (!any) {
            g.md_xmin = g.md_xmax = p.x;
            g.md_ymin = g.md_ymax = p.y;
            any = true;
            continue;
        }
        g.md_xmin = std::min(g.md_xmin, p.x);
        g.md_xmax = std::max(g.md_xmax, p.x);
        g.md_ymin = std::min(g.md_ymin, p.y);
        g.md_ymax = std::max(g.md_ymax, p.y);
    }
    g.md_xmin -= 300.0;
    g.md_ymin -= 300.0;
    g.md_xmax += 300.0;
    g.md_ymax += 300.0;
    // Guards the divisions. Without a positive spacing the grid has no cells, and the far edges
    // fall back onto the near ones.
    if (g.md_DX > 0.0 && g.md_DY > 0.0) {
        // Adding 0.6 before cutting off the fraction rounds up from a remainder of 0.4. Joints
        // from x = 0 to 1100 with DX = 200 give a width of 1700: 8.5 + 0.6 = 9.1, so 9 cells.
        // Joints up to 1050 give 8.25 + 0.6 = 8.85, so 8 cells.
        g.ml_NX = static_cast<int32_t>((g.md_xmax - g.md_xmin) / g.md_DX + 0.6);
        g.ml_NY = static_cast<int32_t>((g.md_ymax - g.md_ymin) / g.md_DY + 0.6);
    } else {
        g.ml_NX = g.ml_NY = 0;
    }
    // The far edge is set anew from the cell count: in the case of 9 cells above it moves from
    // 1400 to -300 + 9 * 200 = 1500.
    g.md_xmax = g.md_xmin + g.ml_NX * g.md_DX;
    g.md_ymax = g.md_ymin + g.ml_NY * g.md_DY;
    g.set_member_attribute(CKT_DrawCtl_Drawing::get()->get_entity_attribute(CKT_DrawCtl_Drawing::GROUND));
}

// Pairs joints at the isolator story's level with joints at the level of the next story in the
// list, and makes one isolator for each pair that stands nearly one above the other in plan.
long create_isolators(CKT_Model& building) {
    // A read replaces the isolators of the read before.
    for (CKT_Floor* f : building.get_Floors().get_list()) f->get_Isolators().empty();
    const CString& name = building.get_TimeHistory()->mo_Isolator_Story;
    // Tested after the lists were emptied, so a data set without isolators also removes those made
    // before.
    if (name.IsEmpty()) return 0;
    CKT_Floor* upper_story = nullptr;
    CKT_Floor* lower_story = nullptr;
    const std::vector<CKT_Floor*>& stories = building.get_Floors().get_list();
    for (size_t i = 0; i < stories.size(); ++i) {
        if (stories[i]->get_name() != name) continue;
        upper_story = stories[i];
        // The list runs from the top down, so the next entry is the story below. If the isolator
        // story is the last one, lower_story stays null and nothing is made.
        if (i + 1 < stories.size()) lower_story = stories[i + 1];
        break;
    }
    if (!upper_story || !lower_story) return 0;
    // A story's joints are those at its level (its elevation, within 1 cm).
    const double upper_z = upper_story->get_mdElevation(), lower_z = lower_story->get_mdElevation();
    std::vector<CKT_Joint*> upper, lower;
    for (CKT_Joint* j : building.get_JPoints().get_list()) {
        const double z = j->get_point().z;
        // An upper joint must carry a column above it and a lower joint a column below it, so the
        // isolator sits in the gap between the two columns.
        if (j->get_column_up() && std::abs(z - upper_z) < 1.0) upper.push_back(j);
        if (j->get_column_down() && std::abs(z - lower_z) < 1.0) lower.push_back(j);
    }
    long made = 0;
    for (CKT_Joint* a : upper) {
        const MKT_Vector3d& pa = a->get_point();
        for (CKT_Joint* b : lower) {
            const MKT_Vector3d& pb = b->get_point();
            const double dx = pa.x - pb.x, dy = pa.y - pb.y;
            // Only the distance in plan counts, and it must be under 20: offsets of 12 and 9 give
            // 15 and make a pair, offsets of 16 and 12 give exactly 20 and do not. The search goes
            // on after a match, so one joint can be part of several pairs.
            if (std::sqrt(dx * dx + dy * dy) >= 20.0) continue;
            auto* isolator = new CVORN_Isolator;
            // The lower joint gives the name, so two upper joints over the same lower one ask for
            // the same name; add_record may then refuse the second.
            isolator->set_name(b->get_name());
            isolator->mp_Joint_Upper = a;
            isolator->mp_Joint_Lower = b;
            isolator->md_Height = pa.z - pb.z;
            // The isolator belongs to the story's list only once add_record has accepted it; until
            // then it has to be freed here.
            if (!upper_story->add_record(isolator)) {
                delete isolator;  // the list refused it (its name)
                continue;
            }
            ++made;
        }
    }
    return made;
}

}  // namespace vorn::time_history
