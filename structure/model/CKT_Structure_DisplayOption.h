#pragma once
// What the model views show of the structure: which member kinds are drawn
// as lines, 2-D outlines or 3-D bodies, with names or rebar; which joint
// parts are drawn; which drawing controllers and geometry layers are on; and
// which rebar quantity the beam and column labels show. Every view preset
// owns one set, named after its view style ("view.ISO", "view.XOY",
// "view.XOZ", "view.YOZ"), and loads it from the profile section of that
// name; the drawing of members and joints reads the active set (get()).
//
// The switches are 32-bit integers used as on/off flags, named after their
// profile keys ("beam.group.on" is beam.group.on). Switches without a key
// (beam rebar titles, frame labels, walls, ground grid, isolators) are set by
// the display-option command and copied, never stored.
#include <vector>

#include "CAttribute_Obj.h"
#include "CString.h"
#include "CVORN_DisplayOption.h"

class CKT_Structure_DisplayOption : public CVORN_DisplayOption {
    DECLARE_DYNCREATE(CKT_Structure_DisplayOption)

public:
    // Positions in the switch lists.
    enum { DrawCtl_Beam = 2, DrawCtl_Column = 3 };  // in mo_DrawCtl
    enum { Geometry = 0, Label = 1 };               // in mo_Frame and mo_Floor

    // All switches 0 until the first profile_io(section, 0), which every
    // creator calls at once. Fills the class-wide rebar-type lists the first
    // time.
    CKT_Structure_DisplayOption();
    ~CKT_Structure_DisplayOption() override = default;

    // Takes every switch of other when it is a structure set (the base part
    // otherwise).
    void copy(CVORN_DisplayOption* other) override;
    // Mode 0 loads, 1 saves under section, after the base's part; integers
    // "%ld", the distance "%lf". Loading reads the view switches only for
    // the four view styles (compared without regard to case), each with the
    // style's own defaults; every section loads the line-release switch, the
    // rebar-type indices and the end-moment reduction marks. Saving writes
    // everything whatever the section. Other modes do only the base's part.
    // 1, or 0 when a save failed.
    long profile_io(const char* section, long mode) override;

    // 1 when a check box or button row (code 20) bound to the rebar-mark or
    // the I-J direction switch of this set was pressed; else 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);

    // The preset for rebar work: member lines and names on, beams without
    // outlines or bodies, column outlines of both stories on.
    void UI_switch_for_rebar();

    void set_beam_line(int on) { mbBeam_Line = on; }
    void set_beam_2D(int on) { mbBeam_2D = on; }
    void set_beam_3D(int on) { mbBeam_3D = on; }
    void set_beam_name(int on) { mbBeam_Name = on; }
    void set_column_line(int on) { mbColumn_Line = on; }
    void set_column_2D(int on) { mbColumn_2D = on; }
    void set_column_3D(int on) { mbColumn_3D = on; }
    void set_column_name(int on) { mbColumn_Name = on; }

    // The active set, when it is a structure set; else null.
    static CKT_Structure_DisplayOption* get();

    // ---- class-wide --------------------------------------------------------
    // The rebar quantity that beam and column labels show: index into the
    // lists below. 0 until a set is loaded; the set loaded last decides for
    // every view.
    static long mn_Beam_Rebar_Type;
    static long mn_Column_Rebar_Type;
    static std::vector<CString> mo_Beam_Rebar_Types;
    static std::vector<CString> mo_Column_Rebar_Types;

    // ---- switches --------------------------------------------------------------
    // The plan-view switch: 1 while the set draws a plan (the XOY preset).
    int mb_Plan = 0;
    // Drawing controllers shown: entries DrawCtl_Beam ("ID_DrawCtl_Beam") and
    // DrawCtl_Column ("ID_DrawCtl_Column"); entries 0 and 1 stay 0.
    std::vector<int> mo_DrawCtl;
    // Frame lines: Geometry ("Frame_Geometry") and Label (frame names).
    std::vector<int> mo_Frame;
    // Stories: Geometry ("Floor_Geometry"); Label stays 0.
    std::vector<int> mo_Floor;
    int mbLine_Release = 0;
    int mbBeam_Line = 0;
    int mbBeam_2D = 0;
    int mbBeam_3D = 0;
    int mbBeam_Name = 0;
    int mbBeam_Mark_DrawBeams = 0;  // rebar marks taken from the beam drawings
    int mbBeam_Rebar_Title = 0;
    struct {
        struct { int on = 0; } rebar;
        struct { int on = 0; } group;            // story beam numbers
        struct { int direction = 0; } IJ;        // I-to-J direction marks
        struct { int member = 0; } union_;       // sub-spans of connected beams
        struct {
            int on = 0;
            // From the member end towards its middle, model length units.
            double dx = 0.0;
            CAttribute_Obj m_Attr;               // colour and line of the marks
        } reduce_End_Moment_Factor;
    } beam;
    int mbColumn_Line = 0;
    int mbColumn_2D = 0;               // outline of this story (dashed)
    int mbColumn_2D_Higher_Floor = 0;  // outline of the story above (solid)
    int mbColumn_3D = 0;
    int mbColumn_Name = 0;
    int mbColumn_Rebar = 0;
    struct {
        struct { int on = 0; } group;  // story column numbers
        // Only the plan view reads these from the profile; the other views
        // keep the constructor's value, so it must show both kinds.
        struct { int on_RC = 1, on_ST = 1; } material;
    } column;
    int mbBrace_Line = 0;
    int mbBrace_2D = 0;
    int mbBrace_3D = 0;
    int mbBrace_Name = 0;
    int mbWall_Line = 0;
    int mbWall_2D = 0;
    int mbWall_3D = 0;
    int mbWall_Name = 0;
    int mbGround_Grid = 0;
    int mbIsolator_Line = 0;
    int mbIsolator_3D = 0;
    int mbObjectEdge = 0;
    int mbExtrusion = 0;
    struct {
        int point = 0;  // the joint point with its name
        int column_up = 0;
        int column_down = 0;
        int girder = 0;
        int beams_IEnd = 0;
        int beams_JEnd = 0;
        int model = 0;  // the joint solid
    } joint;
    struct { int on = 0; } UShear_Plastic_Hinge;

private:
    CKT_Structure_DisplayOption(const CKT_Structure_DisplayOption&) = default;
    CKT_Structure_DisplayOption& operator=(const CKT_Structure_DisplayOption&) = default;
};
