/*
 * Reads a text of time and acceleration pairs into steps, keeps track of which step is shown, and
 * draws the ground as a grid of lines. read_data_gale loads the bytes, has parse_gale turn them
 * into steps, and then resets the display range to match. Failures are thrown as CString messages.
 * The assignment operators list their members by hand, and empty relies on that list to reset an
 * object.
 */
#include "CVORN_TimeHistory.h"

#include <cstdio>

#include "display_sink.h"
#include "string_helpers.h"

CVORN_TimeHistory_Ground& CVORN_TimeHistory_Ground::operator=(const CVORN_TimeHistory_Ground& other) {
    if (this == &other) return *this;
    // The base part is copied by its own operator; a member added to this class needs its own line
    // below.
    CKT_Structure::operator=(other);
    mo_Story = other.mo_Story;
    md_DX = other.md_DX;
    md_DY = other.md_DY;
    md_Higher = other.md_Higher;
    ml_NX = other.ml_NX;
    ml_NY = other.ml_NY;
    md_xmin = other.md_xmin;
    md_ymin = other.md_ymin;
    md_xmax = other.md_xmax;
    md_ymax = other.md_ymax;
    md_z[0] = other.md_z[0];
    md_z[1] = other.md_z[1];
    return *this;
}

// Fills out with point pairs, each pair being one line. NX = 2 and NY = 1 give 3 + 2 = 5 lines, so
// 10 points. A count of zero or less leaves out empty.
void CVORN_TimeHistory_Ground::grid_lines(std::vector<MKT_Vector3d>& out) const {
    out.clear();
    if (ml_NX <= 0 || ml_NY <= 0) return;
    const double z = md_z[0];
    for (int32_t i = 0; i <= ml_NX; ++i) {
        const double x = md_xmin + i * md_DX;
        out.emplace_back(x, md_ymin, z);
        out.emplace_back(x, md_ymax, z);
    }
    for (int32_t j = 0; j <= ml_NY; ++j) {
        const double y = md_ymin + j * md_DY;
        out.emplace_back(md_xmin, y, z);
        out.emplace_back(md_xmax, y, z);
    }
}

void CVORN_TimeHistory_Ground::disp_ele() {
    display_sink* sink = get_display_sink();
    if (!sink) return;
    std::vector<MKT_Vector3d> points;
    grid_lines(points);
    // Steps by two because each line owns two neighbouring points; joining all points would
    // connect separate grid lines.
    for (size_t i = 0; i + 1 < points.size(); i += 2) sink->draw_polyline(*this, {points[i], points[i + 1]});
}

CVORN_TimeHistory& CVORN_TimeHistory::operator=(const CVORN_TimeHistory& other) {
    if (this == &other) return *this;
    mo_Building = other.mo_Building;
    mo_Building_Owner = other.mo_Building_Owner;
    mo_Architect_Designer = other.mo_Architect_Designer;
    mo_Structure_Designer = other.mo_Structure_Designer;
    mb_Files_Read = other.mb_Files_Read;
    mb_Joints_Read = other.mb_Joints_Read;
    mb_Members_Checked = other.mb_Members_Checked;
    mo_File_Name = other.mo_File_Name;
    mo_Name = other.mo_Name;
    mo_Gale = other.mo_Gale;
    mo_Force_DL = other.mo_Force_DL;
    mo_Force_Files = other.mo_Force_Files;
    mo_Joint_Files = other.mo_Joint_Files;
    for (int i = 0; i < 3; ++i) md_Direction[i] = other.md_Direction[i];
    mo_Dead_Load = other.mo_Dead_Load;
    mo_Live_Load = other.mo_Live_Load;
    md_Yield_Factor = other.md_Yield_Factor;
    md_Failure_Factor = other.md_Failure_Factor;
    mo_Ground = other.mo_Ground;
    mo_Isolator_Story = other.mo_Isolator_Story;
    mo_Steps = other.mo_Steps;
    md_Step_Size = other.md_Step_Size;
    ml_NP_Start = other.ml_NP_Start;
    ml_NP_End = other.ml_NP_End;
    ml_NP_INC = other.ml_NP_INC;
    md_Scale = other.md_Scale;
    ml_Timer_Elapse = other.ml_Timer_Elapse;
    ml_Current_Step = other.ml_Current_Step;
    ml_Current_Value = other.ml_Current_Value;
    mb_Step_Shown = other.mb_Step_Shown;
    return *this;
}

void CVORN_TimeHistory::empty() {
    // Resetting goes through operator=, so a member left out there would also survive empty().
    const CVORN_TimeHistory fresh;
    *this = fresh;
}

long CVORN_TimeHistory::inq_display_np() const {
    if (ml_NP_End < ml_NP_Start) return 0;
    // Both ends count: a range of 1 to 10 with an increment of 3 gives 9 / 3 + 1 = 4, for steps 1,
    // 4, 7 and 10.
    return (ml_NP_End - ml_NP_Start) / inq_increment() + 1;
}

void CVORN_TimeHistory::set_current_step(long t) {
    ml_Current_Value = t;
    ml_Current_Step = inq_display_index(t);
}

std::vector<CVORN_TimeHistory::Step> CVORN_TimeHistory::parse_gale(const std::string& text, const CString& name) {
    std::vector<Step> steps;
    long line_no = 0;
    size_t pos = 0;
    auto fail = [&](const char* why, std::string_view line) {
        CString error;
        // The excerpt is cut to 60 characters and copied into a string, since a view has no
        // terminating zero for %s.
        error.Format("NG: %s, line %ld: %s: %s", name.GetString(), line_no, why, std::string(line.substr(0, 60)).c_str());
        throw error;
    };
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // A last line without a line feed runs to the end of the text, and pos then passes the
        // size and ends the loop.
        if (nl == std::string::npos) nl = text.size();
        std::string_view line(text.data() + pos, nl - pos);
        pos = nl + 1;
        // Counted before blank and comment lines are skipped, so that messages give the line
        // number within the text.
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A UTF-8 byte order mark can stand only at the start of the text and would spoil the
        // first number.
        if (line_no == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.remove_prefix(3);
        size_t b = line.find_first_not_of(" \t");
        if (b == std::string_view::npos) continue;
        const std::string_view body = line.substr(b);
        if (body.front() == '#' || body.compare(0, 2, "//") == 0) continue;
        // Two numbers separated by blanks, tabs or one comma.
        std::vector<std::string_view> words;
        size_t i = 0;
        // Commas are counted over the whole line: "0.02,0.5" has one and passes, "0.02,,0.5" has
        // two and is refused.
        int commas = 0;
        while (i < body.size()) {
            if (body[i] == ' ' || body[i] == '\t') {
                ++i;
                continue;
            }
            if (body[i] == ',') {
                ++commas;
                ++i;
                continue;
            }
            size_t j = i;
            while (j < body.size() && body[j] != ' ' && body[j] != '\t' && body[j] != ',') ++j;
            words.push_back(body.substr(i, j - i));
            i = j;
        }
        Step s;
        if (words.size() != 2 || commas > 1 || !text_to_double(words[0], s.time) ||
            !text_to_double(words[1], s.acceleration))
            fail("not a \"time acceleration\" line", body);
        // Written as a negation so that an equal time, or one that does not compare at all, is
        // refused as well.
        if (!steps.empty() && !(s.time > steps.back().time)) fail("the time does not increase", body);
        // Tested before the step is added, so exactly kMaxSteps steps are accepted and the next
        // one throws.
        if (static_cast<long>(steps.size()) >= kMaxSteps) {
            CString error;
            error.Format("NG: %s: more than %ld steps (line %ld); a data set holds at most %ld", name.GetString(),
                         kMaxSteps, line_no, kMaxSteps);
            throw error;
        }
        steps.push_back(s);
    }
    if (steps.empty()) {
        CString error;
        error.Format("NG: %s: no step (\"time acceleration\" lines)", name.GetString());
        throw error;
    }
    return steps;
}

void CVORN_TimeHistory::read_data_gale(const CString& path) {
    // Binary mode leaves the bytes as they are; parse_gale strips the carriage returns itself.
    FILE* fp = std::fopen(path.GetString(), "rb");
    if (!fp) {
        CString error;
        error.Format("NG: can't open file= %s", path.GetString());
        throw error;
    }
    std::string bytes;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes.append(buf, n);
    std::fclose(fp);
    // Parsed into a local first: if parse_gale throws, the steps and the display range held so far
    // stay untouched.
    std::vector<Step> steps = parse_gale(bytes, path);
    mo_Steps = std::move(steps);
    // Taken from the first two times only: 0.00 and 0.02 give 0.02. A single step gives 0.
    md_Step_Size = mo_Steps.size() > 1 ? mo_Steps[1].time - mo_Steps[0].time : 0.0;
    ml_NP_Start = 1;
    ml_NP_End = inq_np();
    ml_NP_INC = 1;
    // The index counts from 0 while the step number counts from 1, so both name the first step.
    ml_Current_Step = 0;
    ml_Current_Value = ml_NP_Start;
}
