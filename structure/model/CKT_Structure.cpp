/*
 * Supplies the default behaviour that model records inherit. Each record gets its own attribute
 * object on construction and gives it up on destruction, while assignment and serialization pass
 * straight to CRecord. The hooks do nothing, or return 1 for success, so a derived record
 * overrides just those it needs. Two free helpers append rectangle outlines and pick cycling
 * colours.
 */
#include "CKT_Structure.h"

#include "CAttribute_Obj.h"
#include "CTALM_Entity_Attribute.h"

IMPLEMENT_SERIAL(CKT_Structure, CRecord, 0)

CKT_Structure::CKT_Structure() { make_attribute<CAttribute_Obj>(); }

CKT_Structure::~CKT_Structure() { set_attribute(nullptr); }

CKT_Structure& CKT_Structure::operator=(const CKT_Structure& other) {
    CRecord::operator=(other);
    return *this;
}

void CKT_Structure::Serialize(CArchive& ar) { CRecord::Serialize(ar); }

int CKT_Structure::read_talm(CVORN_Ctl_CStdioFile&) { return 1; }

int CKT_Structure::write_data(CStdioFile&, int) { return 1; }

void CKT_Structure::write_talm(CStdioFile&, int) {}

void CKT_Structure::UShear_calculate(CKT_Frame*, MKT_Vector3d&, MKT_Vector3d&, CVORN_Ctl_UShear&) {}

void CKT_Structure::update_DisplayName() {}

void CKT_Structure::update_DisplayName_plane() {}

void CKT_Structure::set_member_attribute(CTALM_Entity_Attribute& a) {
    set_color(a.mf_Red, a.mf_Green, a.mf_Blue);
    set_mmLinePattern(a.mu_LinePattern);
    set_mmLineWidth(a.mu_LineWidth);
}

void draw_rect(double x1, double y1, double x2, double y2, std::vector<float>& out) {
    const double corners[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    for (const auto& c : corners) {
        out.push_back(static_cast<float>(c[0]));
        out.push_back(static_cast<float>(c[1]));
    }
}

void set_color_cycle(long index, long count, CRecord* record) {
    // Leaving on a zero count also protects the remainder below from a division by zero.
    if (!record || count <= 0) return;
    static const float kColors[6][3] = {
        {1.0f, 0.6f, 0.6f}, {0.6f, 1.0f, 0.6f}, {0.6f, 0.6f, 1.0f},
        {0.6f, 1.0f, 1.0f}, {1.0f, 0.6f, 1.0f}, {1.0f, 1.0f, 0.6f},
    };
    // The remainder takes the sign of index: with count 3, index 8 gives 2 (blue), while -1 stays
    // -1 and ends in grey.
    const long r = index % count;
    if (r >= 0 && r < 6)
        record->set_color(kColors[r][0], kColors[r][1], kColors[r][2]);
    else
        record->set_color(0.6f, 0.6f, 0.6f);
}
