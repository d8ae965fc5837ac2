// Building a beam drawing from a story and beam names, redrawing it in its
// format (the steps of CKT_DrawBeams_Layout::draw), and lending and copying
// spans between drawings. Its edits (cuts, joins, the geometry rows) are
// CKT_DrawBeams_Editor's.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_Diagnostics.h"
#include "diagnostics_held.h"
#include "CVORN_Error.h"
#include "reading_threads.h"

namespace {

// The beam drawing controller of the drawing's building, or null.
CKT_DrawCtl_Beam* controller_of(const CKT_DrawBeams& drawing) {
    CKT_Model* building = drawing.get_building();
    return building ? building->get_DrawCtl_Beam() : nullptr;
}

// Counts every member as changed while it lives.
class Changed_Members_Scope {
public:
    explicit Changed_Members_Scope(CKT_DrawCtl_Beam* control) : m_control(control) {
        if (m_control) m_control->set_changed_members(1);
    }
    ~Changed_Members_Scope() {
        if (m_control) m_control->set_changed_members(0);
    }
    Changed_Members_Scope(const Changed_Members_Scope&) = delete;
    Changed_Members_Scope& operator=(const Changed_Members_Scope&) = delete;

private:
    CKT_DrawCtl_Beam* m_control;
};

// A range start .. start + count - 1 inside n spans.
bool range_inside(long start, long count, long n) {
    return start >= 0 && start < n && count >= 1 && start + count - 1 < n;
}

}  // namespace

// ---- building -------------------------------------------------------------------------

int CKT_DrawBeams::init_data(double x, double y, CKT_Floor* story, long floors, const std::vector<CString>& names,
                             int format) {
    mp_Floor_Start = story;
    ml_Floor_Count = static_cast<short>(floors);
    set_starting_point(x, y);
    mo_DrawSpans.empty();
    const CString label = get_name_FloorGroup();
    for (const CString& name : names) {
        auto* span = new CKT_DrawSpan;
        span->set_model_name(name);
        if (!mo_DrawSpans.add_record(span)) {
            delete span;
            continue;
        }
        span->set_name(label + span->get_draw_name(0));
    }
    relate_DrawSpan_2_BeamRC();
    CKT_DrawCtl_Beam* control = controller_of(*this);
    if (format >= 0)
        ml_Format_Drawing = format;
    else if (control)
        ml_Format_Drawing = static_cast<int>(control->get_Parameters().mo_Format_Drawing.get_value());
    {
        Changed_Members_Scope changed(control);
        if (control) {
            DrawCtl_flags_scope flags(*control, 1, 1);
            update();
        } else {
            update();
        }
    }
    return 1;
}

int CKT_DrawBeams::init_data(double x, double y, CKT_Floor* story, long floors, std::vector<CKT_Beam_RC*>& beams,
                             int format) {
    std::vector<CString> names;
    for (CKT_Beam_RC* beam : beams)
        if (beam) names.push_back(beam->get_name());
    return init_data(x, y, story, floors, names, format);
}

int CKT_DrawBeams::init_data(double x, double y, CKT_Floor* story, long floors, const char* beam_name) {
    return init_data(x, y, story, floors, std::vector<CString>{CString(beam_name ? beam_name : "")});
}

int CKT_DrawBeams::init_data_option(CKT_DrawBeams* source, long start, long count, int copy) {
    if (!source || source == this) return 0;
    const long n = source->get_DrawSpans_Count();
    if (!range_inside(start, count, n)) return 0;
    ml_Format_Drawing = source->ml_Format_Drawing;
    // The spans held so far are handed back, not deleted: they may be lent.
    mo_DrawSpans.rem_records();
    for (long i = start; i < start + count; ++i) {
        CKT_DrawSpan* from = source->get_DrawSpan(i);
        if (copy) {
            auto* span = new CKT_DrawSpan;
            span->copy(from);
            if (!mo_DrawSpans.add_record(span)) delete span;
        } else {
            mo_DrawSpans.add_record(from);
        }
    }
    if (start > 0) {
        const CKT_DrawSpan* before = source->get_DrawSpan(start - 1);
        md_LSpan_Depth = static_cast<float>(before->get_depth());
        md_LSpan_Length = static_cast<float>(before->get_Length_C2C());
    } else {
        md_LSpan_Depth = source->md_LSpan_Depth;
        md_LSpan_Length = source->md_LSpan_Length;
    }
    if (start + count == n) {
        md_RSpan_Depth = source->md_RSpan_Depth;
        md_RSpan_Relative_Height = source->md_RSpan_Relative_Height;
        md_RSpan_Length = source->md_RSpan_Length;
        md_UpColumn_Width_R = source->md_UpColumn_Width_R;
        mo_Support_RD = source->mo_Support_RD;
    } else {
        const CKT_DrawSpan* next = source->get_DrawSpan(start + count);
        md_RSpan_Depth = static_cast<float>(next->get_depth());
        md_RSpan_Relative_Height = static_cast<float>(next->get_relative_height());
        md_RSpan_Length = static_cast<float>(next->get_Length_C2C());
        md_UpColumn_Width_R = static_cast<float>(next->get_UpColumn_Width_L());
        mo_Support_RD = next->get_support_LD();
    }
    mp_Floor_Start = source->mp_Floor_Start;
    ml_Floor_Count = source->ml_Floor_Count;
    return 1;
}

int CKT_DrawBeams::init_data_borrow(CKT_DrawBeams* source, long start, long count) {
    return init_data_option(source, start, count, 0);
}

int CKT_DrawBeams::init_data_return(CKT_DrawBeams* source, long start, long count) {
    if (!source || source == this || !range_inside(start, count, source->get_DrawSpans_Count())) return 0;
    mo_DrawSpans.rem_records();
    for (long i = start; i < start + count; ++i) source->get_DrawSpan(i)->set_father(&source->mo_DrawSpans);
    return 1;
}

CKT_DrawSpan_Loan::CKT_DrawSpan_Loan(CKT_DrawBeams& borrower, CKT_DrawBeams& source, long start, long count)
    : m_borrower(borrower), m_source(source), ml_Start(start), ml_Count(count),
      mb_Lent(borrower.init_data_borrow(&source, start, count) == 1) {}

CKT_DrawSpan_Loan::~CKT_DrawSpan_Loan() {
    if (mb_Lent) m_borrower.init_data_return(&m_source, ml_Start, ml_Count);
}

long CKT_DrawBeams::update() {
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list()) span->update();
    update_name();
    CKT_DrawBeams_Layout(*this).draw();
    return 1;
}

void CKT_DrawBeams_Layout::draw() {
    CKT_DrawCtl_Beam* control = controller_of(m_drawing);
    m_drawing.empty();
    // Whether the texts found room is of this drawing: only the elevation
    // lays texts out where they can miss it.
    m_drawing.set_annotation_misfit(false);
    // Without a building there is no controller to draw by: the drawing
    // stays empty.
    if (!control) return;
    m_drawing.set_entity_attributes(&control->get_array_entity_attribute());
    switch (m_drawing.get_format_drawing()) {
    case CKT_DrawBeams::FORMAT_ELEVATION: {
        // Texts that find no room at the sheet's scale: the drawing is made
        // again, its stirrup texts under the beams, a face whose bar texts
        // did not fit with a row more (two, then a third once leading the
        // texts out of their spans found no room either), and says what it has
        // to say once, of the last drawing.
        mb_Stirrup_Texts_Under = inq_stirrup_texts_too_tall();
        ml_Extra_Text_Rows[0] = ml_Extra_Text_Rows[1] = 0;
        for (int pass = 0;; ++pass) {
            mb_Stirrup_Texts_Misfit = false;
            mb_Bar_Texts_Misfit[0] = mb_Bar_Texts_Misfit[1] = false;
            m_drawing.set_annotation_misfit(false);
            Diagnostics_Held held;
            draw_elevation_pass();
            bool again = false;
            if (mb_Stirrup_Texts_Misfit && !mb_Stirrup_Texts_Under) {
                mb_Stirrup_Texts_Under = true;
                again = true;
            }
            for (int face = 0; face < 2; ++face)
                if (mb_Bar_Texts_Misfit[face] && ml_Extra_Text_Rows[face] < kLast_Extra_Text_Rows) {
                    ++ml_Extra_Text_Rows[face];
                    again = true;
                }
            if (!again) {
                held.release();
                break;
            }
            m_drawing.empty();
            m_drawing.set_entity_attributes(&control->get_array_entity_attribute());
        }
        break;
    }
    case CKT_DrawBeams::FORMAT_SECTION3:
        drawing_boundary_Section3();
        drawing_rebar_Section3();
        break;
    case CKT_DrawBeams::FORMAT_TABLE:
        drawing_boundary_TableMOLP();
        drawing_rebar_TableMOLP();
        break;
    case CKT_DrawBeams::FORMAT_SECTION1:
        drawing_boundary_Section1();
        drawing_rebar_Section1();
        break;
    default:
        CVORN_Error::report("CKT_DrawBeams::update", 740, "");
        break;
    }
}

void CKT_DrawBeams_Layout::draw_elevation_pass() {
    drawing_boundary_Taiwan_phase0_setup_2D_supports();
    drawing_boundary_Taiwan();
    drawing_rebar_Taiwan();
}

void CKT_DrawBeams::update_drawings(const std::vector<CKT_DrawBeams*>& drawings, size_t threads) {
    if (threads == 0) threads = vorn::reading_threads(drawings.size(), 16);
    threads = std::min(threads, drawings.size());
    if (threads <= 1) {
        for (CKT_DrawBeams* d : drawings) d->update();
        return;
    }
    std::atomic<size_t> next{0};
    vorn::on_threads(threads, [&](size_t) {
        for (size_t k; (k = next++) < drawings.size();) drawings[k]->update();
    });
}
