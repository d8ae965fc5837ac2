#pragma once
// The common base of the building's drawing controllers (beams and columns):
// the root of their drawing sheets and the two switches that say what an
// update of the drawings recomputes.
//
// Sheets. The controller owns its sheets as its children, in order: a new
// sheet is appended with add_record, empty() deletes them all. Records that
// are not sheets are not taken. In the binary model file the sheets are
// stored with the controller's record part (each sheet with its drawings
// below it).
//
// Recompute switches: an update recomputes the drawings' geometric
// boundaries, and the bars of the drawn groups; both on after construction.
// The design commands bind their dialog rows to them; the text model
// reading turns them off around its own update of the drawings.
#include <vector>

#include "CKT_Structure.h"

class CKT_Building;
class CKT_DrawSheet;
class CKT_Floor;

class CKT_DrawCtl : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawCtl)

public:
    CKT_DrawCtl() = default;
    // The sheets go while the controller is whole.
    ~CKT_DrawCtl() override;

    void set_flag_ReCompute_Boundary(int flag) { mb_ReCompute_Boundary = flag; }
    void set_flag_ReCompute_Group_Rebar(int flag) { mb_ReCompute_Group_Rebar = flag; }
    int inq_flag_ReCompute_Boundary() const { return mb_ReCompute_Boundary; }
    int inq_flag_ReCompute_Group_Rebar() const { return mb_ReCompute_Group_Rebar; }

    // A sheet is appended to the controller's sheets; anything else is not
    // taken (the caller keeps it). 1 in both cases.
    int add_record(CRecord* record) override;
    // The record part with the sheets. A record of another kind read from a
    // file under the controller is kept there as it was read (other records
    // of the file may point at it); it is stored again with the sheets.
    void Serialize(CArchive& ar) override;
    // The sheets, in order.
    void get_DrawSheets(std::vector<CKT_DrawSheet*>& out) const;
    // Updates every sheet in order under the recompute switches: 1.
    long update() override;
    // Updates every sheet of that class (or a subclass) in order: 1.
    long update_sheets(const CRuntimeClass* sheet_class);
    // Appends every drawing of class T on the sheets, sheet by sheet.
    template <class T>
    void get_drawings(std::vector<T*>& out) const {
        // The controller's children are its sheets.
        for (const CRecord* sheet : get_children())
            for (CRecord* child : sheet->get_children())
                if (auto* drawing = dynamic_cast<T*>(child)) out.push_back(drawing);
    }

    // The building the controller belongs to (its nearest ancestor), or null.
    CKT_Building* get_building() const;
    // Whether story is one of the building's stories (a drawing's story
    // pointer is used only while its story lives).
    static bool is_story_of(CKT_Building* building, const CKT_Floor* story);

    // Public for the design dialogs that bind their check boxes to them.
    int mb_ReCompute_Boundary = 1;
    int mb_ReCompute_Group_Rebar = 1;

private:
    bool mb_Reading = false;
};

// Saves both recompute switches of a controller, sets them, and puts the
// saved values back when it goes.
class DrawCtl_flags_scope {
public:
    DrawCtl_flags_scope(CKT_DrawCtl& control, int boundary, int group_rebar)
        : m_control(control),
          m_boundary(control.inq_flag_ReCompute_Boundary()),
          m_group_rebar(control.inq_flag_ReCompute_Group_Rebar()) {
        control.set_flag_ReCompute_Boundary(boundary);
        control.set_flag_ReCompute_Group_Rebar(group_rebar);
    }
    ~DrawCtl_flags_scope() {
        m_control.set_flag_ReCompute_Boundary(m_boundary);
        m_control.set_flag_ReCompute_Group_Rebar(m_group_rebar);
    }
    DrawCtl_flags_scope(const DrawCtl_flags_scope&) = delete;
    DrawCtl_flags_scope& operator=(const DrawCtl_flags_scope&) = delete;

private:
    CKT_DrawCtl& m_control;
    int m_boundary, m_group_rebar;
};
