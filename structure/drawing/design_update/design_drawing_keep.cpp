// The drawings kept across a design run (design_drawing_keep.h).
#include "design_drawing_keep.h"

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_DrawSpan.h"
#include "CKT_Model.h"

namespace vorn::design_drawings {

namespace {

// A drawing kept: the record (given back only while it lives), a copy of
// it and its place.
template <class T>
struct Kept {
    T* drawing = nullptr;
    // The pointer may dangle after the run, so the record is looked up by this serial and the
    // result compared with the pointer before the drawing is used.
    ULONGLONG serial = 0;
    std::unique_ptr<T> copy;
    MKT_Vector2d start;

    // The state is taken at construction, so this must be made before the run touches the drawing.
    // The copy is a separate record owned here and freed with this object; the starting point is
    // also noted as plain numbers for give_back to compare with.
    explicit Kept(T* d)
        : drawing(d), serial(d->get_serial()), copy(static_cast<T*>(d->duplicate())), start(d->get_starting_point()) {}
    // The drawing as kept: 1, or 0 when it went since.
    bool give_back() {
        // A drawing deleted during the run no longer answers to its serial, so the test fails
        // without touching its memory. Nothing is made anew in its place.
        if (!copy || CRecord::find_live(serial) != drawing) return false;
        drawing->copy(copy.get());
        // The drawing is asked where it stands after the copy and moved when either coordinate
        // differs: noted at (100, 50) and found at (100, 80), it is set back to (100, 50).
        const MKT_Vector2d at = drawing->get_starting_point();
        if (at.x != start.x || at.y != start.y) drawing->set_starting_point(start.x, start.y);
        return true;
    }
};

// The controller's update switches, which a design sets.
struct Switches {
    // Read at construction and written back by give_back. update_columns, for one, sets both to 1
    // and leaves them so.
    int boundary = 0, group_rebar = 0;
    explicit Switches(const CKT_DrawCtl& control)
        : boundary(control.inq_flag_ReCompute_Boundary()), group_rebar(control.inq_flag_ReCompute_Group_Rebar()) {}
    void give_back(CKT_DrawCtl& control) const {
        control.set_flag_ReCompute_Boundary(boundary);
        control.set_flag_ReCompute_Group_Rebar(group_rebar);
    }
};

// The frames of the controller's sheets, drawn again by the update.
class Frames {
public:
    explicit Frames(CKT_DrawCtl& control) {
        for (CKT_DrawSheet* sheet : control.get_DrawSheets()) {
            if (!sheet) continue;
            auto frame = std::make_unique<CKT_Draw>();
            // The rectangle belongs to its sheet, so its content goes into a separate drawing that
            // the run does not reach.
            frame->copy(&sheet->get_rect());
            m_frames.push_back({sheet, sheet->get_serial(), std::move(frame)});
        }
    }
    void give_back() {
        // A sheet removed since is skipped. The others keep their own rectangle object and take
        // back its content.
        for (Frame& f : m_frames)
            if (CRecord::find_live(f.serial) == f.sheet) f.sheet->get_rect().copy(f.frame.get());
    }

private:
    struct Frame {
        CKT_DrawSheet* sheet;
        ULONGLONG serial;
        std::unique_ptr<CKT_Draw> frame;
    };
    std::vector<Frame> m_frames;
};

class Kept_Beam_Drawings final : public CKT_Drawing_Part::Kept_Drawings {
public:
    explicit Kept_Beam_Drawings(CKT_DrawCtl_Beam& control)
        : m_control(control), m_switches(control), m_frames(control) {
        std::vector<CKT_DrawBeams*> drawings;
        control.get_DrawBeams(drawings);
        m_drawings.reserve(drawings.size());
        for (CKT_DrawBeams* d : drawings) {
            m_drawings.emplace_back(d);
            // The spans' links to their beams, which the run relates again.
            std::vector<CKT_DrawSpan*> spans;
            d->get_DrawSpans(spans);
            // The beams are stored as a list of their own, so relating the span to other beams
            // later does not alter it.
            for (CKT_DrawSpan* span : spans) m_links.emplace_back(span, span->get_serial(), span->inq_beam_RCs());
        }
    }
    // The links follow the drawings, so whatever copying a drawing back does to its spans' links,
    // the stored lists have the last word. A span gone by then is skipped, and one whose list
    // already matches is not set again.
    void restore() override {
        m_switches.give_back(m_control);
        for (Kept<CKT_DrawBeams>& k : m_drawings) k.give_back();
        for (auto& [span, serial, beams] : m_links)
            if (CRecord::find_live(serial) == span && span->inq_beam_RCs() != beams) span->set_Beam_RCs(beams);
        m_frames.give_back();
    }

private:
    // Held by reference: the controller must outlive this object.
    CKT_DrawCtl_Beam& m_control;
    Switches m_switches;
    Frames m_frames;
    std::vector<Kept<CKT_DrawBeams>> m_drawings;
    std::vector<std::tuple<CKT_DrawSpan*, ULONGLONG, std::vector<CKT_Beam_RC*>>> m_links;
};

class Kept_Column_Drawings final : public CKT_Drawing_Part::Kept_Drawings {
public:
    explicit Kept_Column_Drawings(CKT_DrawCtl_Column& control)
        : m_control(control), m_switches(control), m_frames(control) {
        std::vector<CKT_DrawColumns*> drawings;
        control.get_DrawColumns(drawings);
        m_drawings.reserve(drawings.size());
        for (CKT_DrawColumns* d : drawings) m_drawings.emplace_back(d);
        // The sheets' tables, laid out again by the update.
        for (CKT_DrawSheet* sheet : control.get_DrawSheets())
            if (sheet)
                for (CRecord* child : sheet->get_drawings())
                    if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(child)) m_tables.emplace_back(table);
    }
    void restore() override {
        m_switches.give_back(m_control);
        for (Kept<CKT_DrawColumns>& k : m_drawings) k.give_back();
        for (Kept<CKT_DrawGrid_Column>& k : m_tables) k.give_back();
        m_frames.give_back();
    }

private:
    CKT_DrawCtl_Column& m_control;
    Switches m_switches;
    Frames m_frames;
    std::vector<Kept<CKT_DrawColumns>> m_drawings;
    std::vector<Kept<CKT_DrawGrid_Column>> m_tables;
};

}  // namespace

// The constructors take the state at once, so call this before the run changes a drawing or a
// switch. A null result means there is nothing to restore.
CKT_Drawing_Part::Kept_Drawings* keep_drawings(CKT_Model& building, bool columns) {
    if (columns) {
        CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
        return control ? new Kept_Column_Drawings(*control) : nullptr;
    }
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    return control ? new Kept_Beam_Drawings(*control) : nullptr;
}

}  // namespace vorn::design_drawings
