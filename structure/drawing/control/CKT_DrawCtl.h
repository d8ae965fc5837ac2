#pragma once
// The common base of the building's drawing controllers (beams and columns):
// the root of their drawing sheets, the grid the sheets stand on in model
// space, the sheet size, the drawing unit and the table of entity attributes
// (how each kind of drawn entity looks: colour, line, text, layer) that the
// drawings address by index.
//
// Sheets. The controller owns its sheets as its children, in order: a new
// sheet is appended with add_record, empty() deletes them all. Records that
// are not sheets are not taken. In the binary model file the sheets are
// stored with the controller's record part (each sheet with its drawings
// below it); the settings are not stored there, they live in the profile.
//
// Sheet grid. Sheet i (its place among the controller's sheets, from 0)
// stands in column i mod n and row i div n (n sheets per row), rows going
// downward from the top-left corner of sheet 0, with the gaps of
// mo_Clear_Distance between neighbours. That corner is Starting_Point_LT
// unless the grid would lie on the building's plan or, for the column
// sheets, on the beam sheets (inq_grid_corner).
//
// Recompute switches: an update recomputes the drawings' geometric
// boundaries, and the bars of the drawn groups; both on after construction.
// The design commands bind their dialog rows to them; the text model
// reading turns them off around its own update of the drawings.
//
// Profile (section: the run-time class name without "CKT_", for example
// "DrawCtl_Beam"): the entity-attribute rows (profile_io_TALM), then
// "mb_All_Members_Must_Be_Ready", "Starting_Point_LT.x", "Starting_Point_LT.y",
// "sw_sh" (sheet width, height), "sheets_per_row", "mo_Clear_Distance",
// "node" (the controller's visible flag, unless the view keeps it: see the
// beam controller), "unit.current", then "scale" (N of
// 1:N) and "paper" (mm), which make the sheet size.
//
// Scale. The sheets are drawn 1:N: geometry in model cm, one to one, and the
// annotation (text sizes, gaps of texts from lines, arrows, ticks, row and
// cell heights) given in paper cm and drawn N times larger, so that a sheet
// printed on its paper shows every text at the size the settings give. The
// sheet frame is the paper times N. The entity-attribute table that the
// drawings point at holds its text sizes in model cm (paper size times N);
// the profile keeps them in paper cm.
#include <vector>

#include "CKT_Structure.h"
#include "CString.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_Unit.h"
#include "MKT_Vector2d.h"

class CKT_Model;
class CKT_Model;
class CKT_DrawSheet;
class MKT_RangeUV;
class CKT_Floor;

class CKT_DrawCtl : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawCtl)

public:
    // The entity-attribute rows of profiles written by this version.
    static constexpr long kProfile_Version = 20171120;
    // Line patterns the drawings know: 0 continuous, 1 and 2 dashed (the
    // controllers' own defaults use all three; the DXF draws every pattern
    // but 0 dashed). A profile row naming a pattern past the last is read as 0.
    static constexpr int kLinePattern_Count = 3;

    // Name "?圖", scale 1:50 on A1 paper (sheet 4205 x 2970), 5 sheets per
    // row, Starting_Point_LT (0, -150), gaps (1, 2), units "cm" (current) and
    // "mm", the controller not visible.
    CKT_DrawCtl();
    // The sheets go while the controller is whole.
    ~CKT_DrawCtl() override;

    // The built-in settings: Starting_Point_LT (0, -150), gaps (1, 2), name
    // "?圖", scale 1:50 on A1 paper (841 x 594 mm), 5 sheets per row, no
    // prefix. The derived
    // controllers extend it (their entity attributes) and call it from
    // their constructors.
    virtual void init_30();
    // The settings of another controller of the same kind: entity kinds,
    // members-ready switch, sheet grid and size, unit, page prefix and
    // visibility (the derived controllers add their parameters). Sheets are
    // not touched.
    void copy_base_settings(CKT_DrawCtl& from);

    void set_flag_ReCompute_Boundary(int flag) { mb_ReCompute_Boundary = flag; }
    void set_flag_ReCompute_Group_Rebar(int flag) { mb_ReCompute_Group_Rebar = flag; }
    int inq_flag_ReCompute_Boundary() const { return mb_ReCompute_Boundary; }
    int inq_flag_ReCompute_Group_Rebar() const { return mb_ReCompute_Group_Rebar; }

    // A sheet is appended to the controller's sheets and the controller's
    // tree label (its sheet count) redrawn; anything else is not taken (the
    // caller keeps it). 1 in both cases.
    int add_record(CRecord* record) override;
    // The record part with the sheets. A record of another kind read from a
    // file under the controller is kept there as it was read (other records
    // of the file may point at it); it is stored again with the sheets.
    void Serialize(CArchive& ar) override;
    // "<name> <number of sheets>".
    void get_name_display(CString& out) override;
    // The building supplies the controller's menu (its sheet commands, the
    // drawing parameters, "清空"); a controller outside a building shows the
    // record's standard items.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // The sheets, in order.
    void get_DrawSheets(std::vector<CKT_DrawSheet*>& out) const;
    std::vector<CKT_DrawSheet*> get_DrawSheets() const;
    // The sheet's place among the controller's sheets (0 for the first), -1
    // when it is not one of them.
    long get_sheet_index(const CKT_DrawSheet* sheet) const;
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
    CKT_Model* get_building() const;
    // Whether story is one of the building's stories (a drawing's story
    // pointer is used only while its story lives).
    static bool is_story_of(CKT_Model* building, const CKT_Floor* story);

    // ---- sheet grid ---------------------------------------------------------
    // Places the sheet at its grid place: its transformation becomes the
    // translation to its lower-left corner. Placing the beam controller's
    // last sheet places the column controller's sheets again (they keep off
    // the beam sheets' grid).
    void cal_sheet_location(CKT_DrawSheet* sheet);
    // The lower-left corner of the sheet's grid place, the sheet unmoved. A
    // sheet that is not the controller's is placed as sheet 0.
    void cal_sheet_location(CKT_DrawSheet* sheet, double& x, double& y);
    // The lower-left corner of grid place i (from 0).
    void cal_sheet_location(long i, double& x, double& y) const;
    // The top-left corner of sheet 0 as the grid of count sheets stands:
    // Starting_Point_LT, except where that grid would lie on what the view
    // shows with it. A grid that would cover the building's plan (its joints
    // and frame lines), or come within a tenth of a sheet's height of it,
    // hangs that far below the plan; the column controller's grid, where it
    // would cover the beam controller's sheets or come within a tenth of a
    // sheet's width of them, stands that far right of them. A controller
    // outside a building stands at Starting_Point_LT.
    MKT_Vector2d inq_grid_corner(long count) const;

    // Sheet width and height.
    const MKT_Vector2d& get_dimension() const { return mo_Dimension; }
    void get_dimension(double& width, double& height) const {
        width = mo_Dimension.x;
        height = mo_Dimension.y;
    }
    // Sets the sheet size (model cm; the paper follows at the scale): 1.
    int set_sheet_data(double width, double height);

    // ---- scale and paper ------------------------------------------------------
    // The default scale and paper: 1:50 on A1 landscape.
    static constexpr double kDefault_Scale = 50.0;
    static constexpr double kDefault_Paper_W = 841.0, kDefault_Paper_H = 594.0;
    // N of the sheets' scale 1:N.
    double get_scale() const { return md_Scale; }
    // The paper of a sheet's frame, mm: the sheet size times 10 / N.
    void get_paper(double& width_mm, double& height_mm) const;
    // Model cm per paper cm of annotation (N): what a text size, gap or
    // arrow of the settings is multiplied by where a drawing places it.
    double get_annotation_scale() const { return md_Scale; }
    // Whether N and the paper (mm) can be taken: N from 1 to 1000, each paper
    // side from 100 to 5000 mm. When not, error names the setting.
    static bool is_valid_scale_paper(double scale, double width_mm, double height_mm, CString* error);
    // Takes N and the paper (mm): the sheet becomes the paper times N / 10
    // and the table's text sizes follow N. Settings that cannot be taken are
    // refused (0, error naming the setting) and nothing changes; 1 when taken.
    int set_scale_paper(double scale, double width_mm, double height_mm, CString* error = nullptr);
    // The scale and the paper as they are typed: N or "1:N"; a paper by name
    // (A0 .. A3, landscape) or "WxH" in mm. An empty text gives the
    // controller's own. false, error naming the setting, when a text cannot
    // be read or the pair cannot be taken; nothing is changed here.
    bool read_scale_paper(const CString& scale_text, const CString& paper_text, double& scale, double& width_mm,
                          double& height_mm, CString& error) const;

    // The scale N as the text model file writes it before the sheet size:
    // "%.1f", with more digits where one decimal would not give N back.
    CString scale_text() const;
    // The scale field and the sheet size (model cm) of a text model file.
    // A field of 1.0 (what files wrote before they kept the sheets' scale)
    // or one that is no scale from 1 to 1000 leaves the scale in force; a
    // scale read is taken with its text sizes, so that the drawings read lay
    // out as they were written.
    void set_sheet_of_file(const CString& scale_field, double width, double height);

    // Sheets side by side in a row, at least 1.
    int get_Sheets_Per_Row() const { return ml_Sheets_Per_Row; }
    // 1 when taken as given; a count below 1 is taken as 1 and answers 0.
    int set_Sheets_Per_Row(long count);

    CVORN_Unit& get_unit() { return mo_Unit; }
    const CVORN_Unit& get_unit() const { return mo_Unit; }

    // Text put in front of every new sheet's name; empty by default.
    const CString& get_PageName_Prefix() const { return mo_PageName_Prefix; }
    void set_PageName_Prefix(const char* prefix) { mo_PageName_Prefix = prefix ? prefix : ""; }

    // ---- entity attributes ----------------------------------------------------
    // Entry index of the table; an index outside it (or an empty table)
    // answers a plain default attribute.
    CTALM_Entity_Attribute& get_entity_attribute(long index);
    std::vector<CTALM_Entity_Attribute>& get_array_entity_attribute() { return mo_Entity_Attributes; }

    // ---- profile ----------------------------------------------------------------
    // 0 reads the settings from the profile (missing keys take the profile
    // defaults), non-zero writes them: 1, or 0 when a write failed.
    long profile_io(long flag) override;
    // The controller's profile section: its class name without "CKT_".
    CString get_profile_section() const;
    // Reads (flag 0) or writes the entity-attribute table in the section:
    // one row per attribute, in table order, under its key name, and the
    // "version" key (see the file). Reading leaves an attribute whose row is
    // missing or empty as it was. 1, or 0 when a profile is not read (its
    // version is not one this program reads) or a write failed.
    static long profile_io_TALM(long flag, CString section, std::vector<CTALM_Entity_Attribute>& table);
    // A text size can be taken: finite, above 0 and at most 10 cm on paper.
    static bool is_valid_text_size(double paper_cm) { return paper_cm > 0.0 && paper_cm <= 10.0; }

    // Public for the design dialogs that bind their check boxes to them.
    int mb_ReCompute_Boundary = 1;
    int mb_ReCompute_Group_Rebar = 1;
    // Consulted by the update of the drawn spans: every member a span draws
    // must be ready (designed) before the span takes its bars.
    int mb_All_Members_Must_Be_Ready = 1;
    // Top-left corner of sheet 0 in model space.
    MKT_Vector2d Starting_Point_LT{0.0, -150.0};
    // Gap between neighbouring sheets: x between columns, y between rows.
    MKT_Vector2d mo_Clear_Distance{1.0, 2.0};

protected:
    // Sets the sheet's transformation to its grid place, nothing else.
    void place_sheet(CKT_DrawSheet* sheet);
    // The box a grid of count sheets (at least 1) takes with sheet 0's
    // top-left corner at corner.
    MKT_RangeUV grid_box(const MKT_Vector2d& corner, long count) const;
    // The derived controllers call it once they have filled the table with
    // its paper sizes: the text sizes are taken to model cm at the scale.
    void entity_attributes_filled_in_paper();
    // The table's text sizes multiplied to carry factor (model cm per paper
    // cm) instead of the one they carry now.
    void scale_entity_attributes(double factor);
    // Called when the sheets take a scale (the run's or a file's): what a
    // controller sizes by the scale follows it.
    virtual void scale_taken() {}

    std::vector<CTALM_Entity_Attribute> mo_Entity_Attributes;
    // Whether "node" keeps the visible flag in the profile; a controller
    // whose drawings a view's display option shows keeps it there instead.
    bool mb_Visible_In_Profile = true;

private:
    bool mb_Reading = false;
    int ml_Sheets_Per_Row = 5;
    MKT_Vector2d mo_Dimension{kDefault_Paper_W * kDefault_Scale / 10.0, kDefault_Paper_H * kDefault_Scale / 10.0};
    double md_Scale = kDefault_Scale;
    // Model cm per paper cm that the table's text sizes carry.
    double md_Table_Scale = 1.0;
    CVORN_Unit mo_Unit;
    CString mo_PageName_Prefix;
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
