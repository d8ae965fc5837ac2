#include "talm_mouse.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "CCmd.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "KTUI_view.h"
#include "KTUI_view_events.h"
#include "ascii_text.h"
#include "display_pick.h"
#include "display_sink_scope.h"
#include "string_helpers.h"
#include "talm_select.h"

namespace talm {

namespace {

constexpr std::string_view kBlanks = " \t\r";
// The key flags of the mouse messages.
constexpr unsigned kLeftButton = 0x01, kControl = 0x08, kMiddleButton = 0x10;
// A pick takes what lies within this many pixels, as the program's view.
constexpr double kPickPixels = 5;
// The moves of a drag between its press and its release.
constexpr int kDragSteps = 10;

using point3 = MKT_Vector3d;

// The plan seen from above, a pixel a centimetre: window x to the right,
// y downward, depth upward (a higher record is nearer the eye).
bool plan_projection(const point3& world, double& x, double& y, double& depth) {
    x = world.x;
    y = -world.y;
    depth = world.z;
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(depth);
}

// A point as a statement gives it, and the level it names: a record's (its
// story's), a typed third coordinate or the selected story's. Of records
// drawn as near the point in the plan, the one nearest that level is
// picked (the stories shown one above the other hide none of them).
struct typed_point {
    point3 at;
    std::optional<double> level;
    // Given as a record's name, not as coordinates.
    bool named = false;
};

display_pick_tester::projection projection_for(const typed_point& p) {
    if (!p.level) return &plan_projection;
    const double level = *p.level;
    return [level](const point3& world, double& x, double& y, double& depth) {
        x = world.x;
        y = -world.y;
        depth = -std::abs(world.z - level);
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(depth);
    };
}

// The view's pick tester of one event at its point, counting the picks a
// command made and the records they found under the cursor.
class counting_tester : public record_pick_tester {
public:
    counting_tester(display_pick_tester& view, const point3& at) : event_point(at), m_view(view) {}
    void pick_started() override { ++tried; }
    bool test(CRecord& record, CHit& hit) override {
        const bool found = m_view.test(record, hit);
        if (found) ++hits;
        return found;
    }
    bool cursor_distance(const MKT_Vector3d& world, double& pixels, double& depth) override {
        return m_view.cursor_distance(world, pixels, depth);
    }
    // The point of the event being delivered.
    const point3 event_point;
    long tried = 0, hits = 0;

private:
    display_pick_tester& m_view;
};

// The point a beam drawing's pick without a point takes: that of the event
// whose pick tester is in place, seen from above; none outside an event.
bool event_pick(point3& point, point3& eye) {
    const auto* event = dynamic_cast<const counting_tester*>(get_pick_tester());
    if (!event) return false;
    point = event->event_point;
    eye = point3(0.0, 0.0, 1.0);
    return true;
}

// Brackets a call in what the program keeps in force while command code
// runs (the active view's display options): what the view shows.
struct shown_scope {
    const bool entered = !CKTUI_Manager::get()->command_code_running();
    shown_scope() {
        if (entered) KTUI_command_scope(true);
    }
    ~shown_scope() {
        if (entered) KTUI_command_scope(false);
    }
};

// Gathers what a record draws: its points, the segments of its lines and
// the origins of its texts.
// With a mark, only what a drawing draws for that record (or for records
// below it: a span's bars) counts.
class drawn_points : public display_sink {
public:
    explicit drawn_points(CRecord* only_mark = nullptr) : m_only(only_mark) {}

    void mark_primitives(CRecord* mark) override {
        m_taken = !m_only;
        for (CRecord* r = mark; r && !m_taken; r = r->get_father()) m_taken = r == m_only;
    }
    void draw_points(CRecord&, const std::vector<point3>& points, double, long) override {
        if (!m_taken) return;
        for (const point3& p : points) add_point(p);
    }
    void draw_polyline(CRecord&, const std::vector<point3>& points) override {
        if (!m_taken) return;
        if (points.size() == 1) add_point(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            segments.push_back({points[i - 1], points[i]});
            grow(points[i - 1]);
            grow(points[i]);
        }
    }
    void draw_text(CRecord&, const CString&, const MKT_ReferencePlane& plane, double, double, long) override {
        if (m_taken) add_point(plane.get_origin());
    }

    // The drawn point nearest the middle of the box of all (in the plan).
    bool nearest_middle(point3& out) const {
        if (!m_any) return false;
        const double mx = (m_low.x + m_high.x) / 2, my = (m_low.y + m_high.y) / 2;
        double best = std::numeric_limits<double>::infinity();
        const auto consider = [&](const point3& p) {
            const double d = std::hypot(p.x - mx, p.y - my);
            if (d < best) best = d, out = p;
        };
        for (const point3& p : points) consider(p);
        for (const auto& [a, b] : segments) {
            const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
            double t = len2 > 0 ? ((mx - a.x) * ex + (my - a.y) * ey) / len2 : 0;
            t = std::min(1.0, std::max(0.0, t));
            consider(point3(a.x + t * ex, a.y + t * ey, a.z + t * (b.z - a.z)));
        }
        return std::isfinite(best);
    }

    std::vector<point3> points;
    std::vector<std::pair<point3, point3>> segments;

private:
    void add_point(const point3& p) {
        points.push_back(p);
        grow(p);
    }
    void grow(const point3& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
        if (!m_any) m_low = m_high = p;
        m_low.set(std::min(m_low.x, p.x), std::min(m_low.y, p.y), std::min(m_low.z, p.z));
        m_high.set(std::max(m_high.x, p.x), std::max(m_high.y, p.y), std::max(m_high.z, p.z));
        m_any = true;
    }
    bool m_any = false;
    point3 m_low, m_high;
    CRecord* m_only = nullptr;
    bool m_taken = true;  // outside a drawing's primitives: what a record draws itself
};

// "x,y" or "x,y,z": whole text, finite numbers.
bool parse_coordinates(const std::string& text, typed_point& out) {
    std::vector<double> values;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::string part = std::string(trim_text(text.substr(pos, comma - pos), kBlanks));
        double v = 0;
        if (part.empty() || part.find_first_of(" \t") != std::string::npos || !text_to_double(part, v)) return false;
        values.push_back(v);
        pos = comma + 1;
    }
    if (values.size() != 2 && values.size() != 3) return false;
    double z = 0;
    out.level.reset();
    if (values.size() == 3) {
        z = values[2];
        out.level = z;
    } else {
        // In the plane of the story the selection holds alone.
        const std::vector<KTUI_selected> selection = KTUI_selection();
        if (selection.size() == 1)
            if (auto* story = dynamic_cast<CKT_Floor*>(selection.front().object)) {
                z = story->get_mdElevation();
                out.level = z;
            }
    }
    out.at.set(values[0], values[1], z);
    return true;
}

// What hides a record from the view: the first record holding it (itself
// first) that is hidden, else null.
CRecord* hidden_by(CRecord* record) {
    for (CRecord* r = record; r; r = r->get_father())
        if (!r->is_visible()) return r;
    return nullptr;
}

// A point or a record's point; "" or why not (without the verb).
std::string parse_point(const std::string& typed, typed_point& point) {
    const std::string text = std::string(trim_text(typed, kBlanks));
    if (text.empty()) return "no point";
    point.named = false;
    if (parse_coordinates(text, point)) return {};
    point3& out = point.at;
    point.level.reset();
    point.named = true;
    if (text.find(',') != std::string::npos && text.find_first_of(" \t") == std::string::npos)
        return "\"" + text + "\" is not a point x,y or x,y,z";
    auto* building = dynamic_cast<CKT_Model*>(CKTUI_Manager::get()->get_database());
    std::vector<CRecord*> named;
    std::string error = find_named_records(building, text, named);
    if (!error.empty()) return error.rfind("select: ", 0) == 0 ? error.substr(8) : error;
    if (named.size() != 1) return "\"" + text + "\" names " + std::to_string(named.size()) + " records, not one";
    CRecord* record = named.front();
    shown_scope shown;
    // Shown when it and every record that holds it are, as a view's walk
    // from the model's root finds it.
    CRecord* hidden = hidden_by(record);
    const bool shown_here = !hidden;
    if (hidden && hidden != record) {
        // The holder by its name as the tree shows it; the class only for a
        // record without one.
        std::string holder = std::string(trim_text(hidden->get_name().str(), kBlanks));
        if (holder.empty()) holder = hidden->GetRuntimeClass()->m_lpszClassName;
        std::string how;
        if (building && hidden == building->get_DrawCtl_Beam()) how = " (DispOpt 1.2 梁圖 shows it)";
        return "\"" + text + "\" is not shown in the view: its " + holder + " is hidden" + how;
    }
    drawn_points drawn;
    if (shown_here) {
        display_sink_scope scope(&drawn);
        record->disp_record();
    }
    if (drawn.nearest_middle(out)) {
        point.level = out.z;
        return {};
    }
    // A record its drawing draws (a span of a beam drawing): what the drawing
    // draws for it.
    CKT_Draw* drawing = nullptr;
    for (CRecord* r = record->get_father(); r && !drawing; r = r->get_father()) drawing = dynamic_cast<CKT_Draw*>(r);
    if (shown_here && drawing) {
        drawn_points marked(record);
        {
            display_sink_scope scope(&marked);
            drawing->disp_record();
        }
        if (marked.nearest_middle(out)) {
            point.level = out.z;
            return {};
        }
    }
    return "\"" + text + "\" is not shown in the view";
}

// Two points: "P1 to P2", or the one split at a blank where both read.
std::string parse_two_points(const std::string& text, typed_point& first, typed_point& second) {
    if (const size_t to = text.find(" to "); to != std::string::npos) {
        if (std::string e = parse_point(text.substr(0, to), first); !e.empty()) return e;
        return parse_point(text.substr(to + 4), second);
    }
    std::vector<std::pair<typed_point, typed_point>> found;
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', blank + 1)) {
        typed_point a, b;
        if (parse_point(text.substr(0, blank), a).empty() && parse_point(text.substr(blank + 1), b).empty())
            found.push_back({a, b});
        if (found.size() > 1) break;
    }
    if (found.size() == 1) {
        first = found.front().first;
        second = found.front().second;
        return {};
    }
    if (found.empty()) return "\"" + text + "\" is not two points (x,y or a record as select names it)";
    return "\"" + text + "\" reads as two points in more than one way: write P1 to P2";
}

// Drops a last word "ctrl"; answers whether it was there.
bool take_ctrl(std::string& text) {
    text = std::string(trim_text(text, kBlanks));
    const size_t blank = text.find_last_of(" \t");
    if (blank == std::string::npos || text.substr(blank + 1) != "ctrl") return false;
    text = std::string(trim_text(text.substr(0, blank), kBlanks));
    return true;
}

// One gesture: its events in order, each with the pick tester of the plan
// at its point; the window tracker answers corner and swallows the rest of
// the gesture once the command took the window.
class gesture {
public:
    explicit gesture(const point3& corner) : m_corner(corner) {}

    // Answers "" or the failure of the command's event. The picks of the
    // event are counted.
    std::string send(KTUI_Mouse what, unsigned flags, const typed_point& point) {
        if (m_window_taken) return {};
        CKTUI_Manager* ui = CKTUI_Manager::get();
        if (!ui->active_command()) return {};
        const point3& at = point.at;
        display_pick_tester view(projection_for(point), at.x, -at.y, kPickPixels);
        counting_tester tester(view, at);
        pick_tester_scope picking(&tester);
        struct count_scope {
            counting_tester& t;
            gesture& g;
            ~count_scope() {
                g.tried = t.tried;
                g.hits = t.hits;
            }
        } counted{tester, *this};
        KTUI_window_tracker_scope windows([this](const double*, double* corner) {
            m_window_taken = true;
            corner[0] = m_corner.x, corner[1] = m_corner.y, corner[2] = m_corner.z;
            return true;
        });
        const size_t errors_before = ui->errors().size();
        const double coordinates[3] = {at.x, at.y, at.z};
        const long answer = KTUI_mouse_event(what, flags, coordinates);
        if (answer == KTUI_CMD_FAILED || ui->errors().size() > errors_before) return ui->last_error().str();
        return {};
    }
    bool window_taken() const { return m_window_taken; }
    // The picks the last event's command made, and the records they found.
    long tried = 0, hits = 0;

private:
    point3 m_corner;
    bool m_window_taken = false;
};

// The press, the moves and the release; press_tried and press_hits the
// picks the press's command made and the records they found.
std::string press_move_release(const typed_point& from, const typed_point& to, unsigned keys, gesture& g,
                               long* press_tried = nullptr, long* press_hits = nullptr) {
    if (std::string e = g.send(KTUI_Mouse::LBD, kLeftButton | keys, from); !e.empty()) return e;
    if (press_tried) *press_tried = g.tried;
    if (press_hits) *press_hits = g.hits;
    const point3 &a = from.at, &b = to.at;
    if (!(a == b))
        for (int i = 1; i <= kDragSteps; ++i) {
            const double t = static_cast<double>(i) / kDragSteps;
            typed_point at{point3(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)), to.level};
            if (from.level && to.level) at.level = *from.level + t * (*to.level - *from.level);
            if (std::string e = g.send(KTUI_Mouse::MSM, kLeftButton | keys, at); !e.empty()) return e;
        }
    return g.send(KTUI_Mouse::LBU, keys, to);
}

std::string with_verb(const char* verb, const std::string& error) {
    return error.empty() ? error : std::string(verb) + ": " + error;
}

std::string no_command(const char* verb) {
    if (CKTUI_Manager::get()->active_command()) return {};
    return std::string(verb) + ": no active command";
}

// The drawings a hidden drawing controller (beam or column drawings) would
// show under the point: "" where none, else what they are and how the view
// shows them.
std::string hidden_drawings_at(const typed_point& point) {
    auto* building = dynamic_cast<CKT_Model*>(CKTUI_Manager::get()->get_database());
    if (!building) return {};
    shown_scope shown;
    CRecord* controllers[] = {building->get_DrawCtl_Beam(), building->get_DrawCtl_Column()};
    for (CRecord* control : controllers) {
        if (!control || !hidden_by(control)) continue;
        display_pick_tester tester(projection_for(point), point.at.x, -point.at.y, kPickPixels);
        const long n = control->get_fieldcount();
        for (long i = 0; i < n; ++i) {
            CRecord* drawn = control->get_field(i);
            CHit hit;
            if (!drawn || drawn == control || !tester.test(*drawn, hit)) continue;
            return control == controllers[0]
                       ? "beam drawings the view hides (DispOpt 1.2 梁圖 shows them)"
                       : "column drawings the view hides";
        }
    }
    return {};
}

std::string click_statement(const std::string& rest) {
    if (std::string e = no_command("click"); !e.empty()) return e;
    std::string text = rest;
    const bool ctrl = take_ctrl(text);
    typed_point at;
    if (std::string e = parse_point(text, at); !e.empty()) return with_verb("click", e);
    gesture g(at.at);
    long tried = 0, hits = 0;
    if (std::string e = press_move_release(at, at, ctrl ? kControl : 0, g, &tried, &hits); !e.empty())
        return with_verb("click", e);
    if (g.window_taken() || tried == 0 || hits > 0) return {};
    // The command looked under the press and found nothing. A named record
    // was not hit: the click did nothing the script asked for. A typed point
    // may be meant for empty plane, unless drawings the view hides lie
    // there.
    if (at.named) return vorn_format("click: the command's pick found nothing at %s", text.c_str());
    if (std::string hidden = hidden_drawings_at(at); !hidden.empty())
        return vorn_format("click: %g,%g,%g lies on %s", at.at.x, at.at.y, at.at.z, hidden.c_str());
    return {};
}

std::string drag_statement(const std::string& rest) {
    if (std::string e = no_command("drag"); !e.empty()) return e;
    std::string text = rest;
    const bool ctrl = take_ctrl(text);
    typed_point from, to;
    if (std::string e = parse_two_points(text, from, to); !e.empty()) return with_verb("drag", e);
    gesture g(to.at);
    long tried = 0, hits = 0;
    if (std::string e = press_move_release(from, to, ctrl ? kControl : 0, g, &tried, &hits); !e.empty())
        return with_verb("drag", e);
    // A drag from a named record the command's pick missed moved nothing the
    // script named.
    if (from.named && !g.window_taken() && tried > 0 && hits == 0)
        return vorn_format("drag: the command's pick found nothing at the start point %g,%g,%g", from.at.x, from.at.y,
                           from.at.z);
    return {};
}

std::string window_statement(const std::string& rest) {
    if (std::string e = no_command("window"); !e.empty()) return e;
    typed_point from, to;
    if (std::string e = parse_two_points(std::string(trim_text(rest, kBlanks)), from, to); !e.empty())
        return with_verb("window", e);
    gesture g(to.at);
    if (std::string e = press_move_release(from, to, 0, g); !e.empty()) return with_verb("window", e);
    if (!g.window_taken()) return "window: the command took no window on the press (write drag for a drag)";
    return {};
}

std::string middle_statement(const std::string& rest) {
    if (!std::string(trim_text(rest, kBlanks)).empty()) return "middle: takes nothing after it";
    if (std::string e = no_command("middle"); !e.empty()) return e;
    gesture g(point3(0.0, 0.0, 0.0));
    return with_verb("middle", g.send(KTUI_Mouse::MBD, kMiddleButton, typed_point{point3(0.0, 0.0, 0.0), {}}));
}

}  // namespace

void register_mouse_statements() {
    CKT_DrawBeams::set_pick_source(&event_pick);
    vorn::DialogDriver::add_statement("click", &click_statement);
    vorn::DialogDriver::add_statement("drag", &drag_statement);
    vorn::DialogDriver::add_statement("window", &window_statement);
    vorn::DialogDriver::add_statement("middle", &middle_statement);
}

}  // namespace talm
