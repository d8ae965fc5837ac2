#pragma once
// What the core and the files part of the structure library ask of its
// drawing part (drawing/control, drawing/beams, drawing/columns), which lies
// above them: they point to the drawing records but never include their
// headers. The drawing part registers its one implementation when the
// library loads (a static registrar in drawing/control/drawing_part.cpp);
// get() answers it.
#include <cstdio>
#include <utility>
#include <vector>

#include "CString.h"
#include "MKT_Vector2d.h"
#include "afx_types.h"

class CArchive;
class CKT_Beam_RC;
class CKT_Model;
class CKT_DrawBeams;
class CKT_DrawBeams_Parameters;
class CKT_DrawColumns;
class CKT_DrawCtl_Beam;
class CKT_DrawSpan;
class CKT_Floor;
class CKT_Member_Line;
class CKT_Model;
class CKT_Structure;
class CTALM_Building2;
class CVORN_Ctl_CStdioFile;
class CRecord;
class CVORN_Capacity_Table;
class CVORN_MemberRebar_BeamRC;
class CVORN_XAR;

class MKT_Vector3d;

class CKT_Drawing_Part {
public:
    virtual ~CKT_Drawing_Part() = default;

    // The building's beam and column drawing controllers, new; the building
    // owns them.
    virtual CKT_Structure* new_DrawCtl_Beam() = 0;
    virtual CKT_Structure* new_DrawCtl_Column() = 0;

    // After a binary model file is read: each drawn span takes back the RC
    // beams whose links name it.
    virtual void restore_DrawSpan_links(CKT_Model& building) = 0;
    // After a binary model file is read: a drawing's marks name drawn spans
    // of the building's beam drawings; a mark that names any other record (a
    // damaged file) is cleared, as a link to a record of another class is.
    // Returns how many were cleared.
    virtual long drop_foreign_marks(CKT_Model& building) = 0;
    // After a binary model file is read: every sheet at its place on the grid
    // with its frame (neither is stored; they follow the sheet's index and the
    // controller's settings).
    virtual void place_sheets(CKT_Model& building) = 0;
    // After a text model file is read (CKT_Building::read_talm_relate_drawings
    // and read_talm_update_drawings).
    virtual void read_talm_relate_drawings(CKT_Model& building) = 0;
    virtual void read_talm_update_drawings(CKT_Model& building) = 0;

    // The building's own menu commands on its drawing controllers:
    // "CKT_DrawCtl_Beam.empty", "CKT_DrawCtl_Column.empty" and
    // "RD.CKT_DrawCtl_Beam.relink". Answers what the command answers.
    virtual long Menuitem_execute(CKT_Model& building, const CString& command, const CString& arguments) = 0;

    // Story labels of column drawings: the column controller's title format
    // for the top story (top), a story with one below it (to) or the lowest
    // one. False when the building has no column controller.
    enum Label_Format { LABEL_TOP, LABEL_TO, LABEL_BOTTOM };
    virtual bool column_label_format(CKT_Model& building, Label_Format which, CString& format) = 0;

    // The beam controller's level tolerance (CKT_DrawCtl_Beam::md_Tol_Level,
    // cm) into tolerance; false, tolerance untouched, without a controller.
    virtual bool beam_level_tolerance(CKT_Model& building, double& tolerance) = 0;

    // The drawing settings a read's own building takes from the building it
    // is read for (CKT_Building::copy_settings): the beam controller's ranks.
    virtual void copy_settings(CKT_Model& to, CKT_Model& from) = 0;

    // The building's beam controller (CKT_Building::get_DrawCtl_Beam), or
    // none.
    virtual CKT_DrawCtl_Beam* DrawCtl_Beam(CKT_Model& building) = 0;
    // The beam controller's parameters of the beam elevation drawings, or
    // none without a controller.
    virtual const CKT_DrawBeams_Parameters* beam_parameters(CKT_Model& building) = 0;
    // The beam controller's ranking of beam names
    // (CKT_FloorFrame::rank_beam_names): whether girders and other beams
    // take part, the name prefixes best first and the characters that
    // exclude a name. The pointers are the controller's own.
    struct Beam_Ranks {
        bool girders = false;
        bool beams = false;
        const std::vector<CString>* prefixes = nullptr;
        const CString* excluded = nullptr;
    };
    virtual void beam_ranks(CKT_DrawCtl_Beam& control, Beam_Ranks& ranks) = 0;

    // Drawn spans of RC beams: the record as a drawn span, or none when it
    // is something else; the span's drawn bars; the bar sizes of its main
    // bars and its stirrups.
    virtual CKT_DrawSpan* as_DrawSpan(CRecord* record) = 0;
    virtual CVORN_MemberRebar_BeamRC& DrawSpan_rebar(CKT_DrawSpan& span) = 0;
    virtual void DrawSpan_reset_rebar(CKT_DrawSpan& span) = 0;
    virtual void DrawSpan_rebar_MS(CKT_DrawSpan& span, std::vector<long>& main, std::vector<long>& stirrups) = 0;
    // A drawn span's beam changed its group: the span and its drawing take
    // the names the group gives them at once (not at the next drawing).
    virtual void DrawSpan_rename(CKT_DrawSpan& span) { (void)span; }
    // The bar sizes of a column drawing's main bars and its ties.
    virtual void DrawColumns_rebar_MS(CKT_DrawColumns& drawing, std::vector<long>& main, std::vector<long>& ties) = 0;
    // A member's column drawing in a binary model file: written as its id
    // (CVORN_XAR::write_ptr); read back into the slot from its id
    // (CVORN_XAR::get_pointer, answers as it does).
    virtual void write_DrawColumns_ptr(CVORN_XAR& xar, CArchive& ar, CKT_DrawColumns* drawing) = 0;
    virtual int get_DrawColumns_pointer(CVORN_XAR& xar, ULONGLONG id, CKT_DrawColumns*& slot) = 0;

    // Beam elevation drawings of a floor frame: a new drawing of a run of
    // connected beams (CKT_DrawBeams::init_data), the caller's; and the
    // extent in a view of the drawing of one beam by name, made and
    // dropped
    // (CKT_FloorFrame::create_DrawBeams, prepare_nesting_data).
    virtual CKT_DrawBeams* new_DrawBeams(double x, double y, CKT_Floor* story, long floors,
                                         std::vector<CKT_Beam_RC*>& beams) = 0;
    virtual void DrawBeams_extent(double x, double y, CKT_Floor* story, long floors, const char* beam_name, int view,
                                  MKT_Vector3d& low, MKT_Vector3d& high, const MKT_Vector3d& eye,
                                  const MKT_Vector3d& target, const MKT_Vector3d& up) = 0;

    // The beam drawing block of the text model file (DRAWING_FLOORS_BEAMS),
    // written by the building's beam controller. Reading takes the block
    // into the controller's sheets and appends to notes what the reader has
    // to say; false, nothing read, when the file holds no such block. A
    // block that does not read throws a text naming the line.
    virtual void write_talm_beam_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file) = 0;
    virtual bool read_talm_beam_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& notes) = 0;
    // The merge of another model's beam drawings into the building (the
    // destination of the pair); what was merged and what was dropped goes to
    // report.
    virtual void merge_beam_drawings(CKT_Model& destination, CTALM_Building2& pair, CString& report) = 0;
    // ---- the column drawing block ----
    // The column drawing block of the text model file
    // (DRAWING_FLOORS_COLUMNS), written by the building's column controller
    // with comments, standard records. Reading takes the block into the
    // controller's sheets; false, nothing read, when the file holds no such
    // block; a block that does not read throws a text naming where.
    virtual void write_talm_column_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
        (void)building, (void)file;
    }
    virtual bool read_talm_column_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file) {
        (void)building, (void)file;
        return false;
    }
    // The merge of another model's column drawings into the building (the
    // destination of the pair); what was merged goes to report. False when
    // the drawing part cannot merge them.
    virtual bool merge_column_drawings(CKT_Model& destination, CTALM_Building2& pair, CString& report) {
        (void)destination, (void)pair, (void)report;
        return false;
    }
    // A new column drawing of the member's rectangular section
    // (CKT_Member_Line::create_1_DrawColumns), the caller's; null for a
    // section of another shape.
    virtual CKT_DrawColumns* new_DrawColumns(CKT_Member_Line& member) {
        (void)member;
        return nullptr;
    }

    // ---- one member -> column drawing lookup for a run ----
    // While open, find_DrawColumns (and the column controller's search)
    // answers from a lookup taken in one walk over the building's column
    // drawings instead of a walk per member. Opens nest; the drawings must
    // not change while it is open. Open it through DrawColumns_Lookup_Scope.
    virtual void DrawColumns_lookup_open(CKT_Model& building) { (void)building; }
    virtual void DrawColumns_lookup_close(CKT_Model& building) { (void)building; }
    // The drawing's bar list as its table names it ("16-#8", sizes in the
    // controller's sort, no trailing blank).
    virtual CString DrawColumns_rebars_text(CKT_DrawColumns& drawing) {
        (void)drawing;
        return CString();
    }

    // The hoops of the drawing's confined zone and middle zone joined by sep
    // ("#4@10/#4@15", column_hoops_text); empty for a drawing without hoops.
    virtual CString DrawColumns_hoops_text(CKT_DrawColumns& drawing, const char* sep) {
        (void)drawing, (void)sep;
        return CString();
    }

    // ---- column capacity from the drawings ----
    // The member's column drawing (the building's column controller finds
    // it), or none.
    virtual CKT_DrawColumns* find_DrawColumns(CKT_Member_Line& member) {
        (void)member;
        return nullptr;
    }
    // 1 when the drawing holds its bars (is_ready_rebar(1)).
    virtual int DrawColumns_is_ready_rebar(CKT_DrawColumns& drawing) {
        (void)drawing;
        return 0;
    }
    // The capacity table (the caller's) of a rectangular drawing's bars on a
    // b x h section, end bars along h when turned: points depths for each
    // compression direction of angles; null for a drawing of another kind.
    virtual CVORN_Capacity_Table* DrawColumns_PM_Surface_RECT(CKT_DrawColumns& drawing, double b, double h,
                                                              double fc, double fy, double cover, long points,
                                                              const std::vector<double>& angles, int turned) {
        (void)drawing, (void)b, (void)h, (void)fc, (void)fy, (void)cover, (void)points, (void)angles, (void)turned;
        return nullptr;
    }
    // The same of a circular drawing; null for one of another kind.
    virtual CVORN_Capacity_Table* DrawColumns_PM_Surface_CIRC(CKT_DrawColumns& drawing, double fc, double fy,
                                                              double cover, long points) {
        (void)drawing, (void)fc, (void)fy, (void)cover, (void)points;
        return nullptr;
    }
    // The building's column drawing parameter ml_Rules_Rectangle_Column_WH
    // (1: rectangular columns are drawn by their end side); 0 without a
    // column controller.
    virtual long column_rules_rectangle_WH(CKT_Model& building) {
        (void)building;
        return 0;
    }

    // ---- story shear: drawn spans and column drawings ----
    // The beam's drawn span as the building's beam controller finds it
    // (search_DrawSpan(beam, list): the span drawing the beam itself, else
    // the first span of the list), or none; whether a span's or a column
    // drawing's bars are ready (is_ready_rebar).
    virtual CKT_DrawSpan* search_DrawSpan(CKT_Beam_RC& beam) {
        (void)beam;
        return nullptr;
    }
    virtual int DrawSpan_is_ready_rebar(CKT_DrawSpan& span) {
        (void)span;
        return 0;
    }
    virtual int DrawColumns_ready_bars(CKT_DrawColumns& drawing) {
        (void)drawing;
        return 0;
    }
    // The drawing's P-M curve (cal_PM_curve of the drawing: curve 0 the
    // nominal one, fc', fy, the column clear cover, the angle of the push to the section's
    // first axis in radians, the point count), as (moment kgf-cm, axial
    // force kgf, compression positive) points.
    virtual void DrawColumns_PM_curve(CKT_DrawColumns& drawing, int mode, double fc, double fy, double cover,
                                      double angle, long points, std::vector<MKT_Vector2d>& curve) {
        (void)drawing, (void)mode, (void)fc, (void)fy, (void)cover, (void)angle, (void)points;
        curve.clear();
    }
    // The drawing's dimensions joined by sep ("60x80") and its bar area
    // (the second value of inq_rebars_area, cm2).
    virtual CString DrawColumns_dimension(CKT_DrawColumns& drawing, const char* sep) {
        (void)drawing, (void)sep;
        return CString();
    }
    virtual double DrawColumns_rebars_area(CKT_DrawColumns& drawing) {
        (void)drawing;
        return 0.0;
    }

    // The registered drawing part; set() is for the registrar.
    static CKT_Drawing_Part& get();
    static void set(CKT_Drawing_Part* part);

    // ---- the drawings' update after a design ----
    // The design runs' side of the drawing part's design_update
    // (structure/drawing/design_update/design_drawing_update.h says what
    // each does): the beam drawings follow the designed beams, the boxes the
    // update would show go to held (show_held_drawing_messages); the close
    // of a whole-building beam run; the column drawings follow the designed
    // members. Each report is set to the groups that changed.
    virtual void update_beam_drawings(CKT_Model& building, std::vector<CKT_Beam_RC*>& beams, CString& report,
                                      std::vector<CString>& held) = 0;
    virtual void close_beam_design_run(CKT_Model& building, CString& changed, CString& checks,
                                       std::vector<CString>* spans) = 0;
    virtual void update_column_drawings(CKT_Model& building, std::vector<CKT_Member_Line*>& members,
                                        CString& report) = 0;
    // What a design's drawing update may change, kept before the design:
    // every beam drawing of the building (columns false: its spans' bars,
    // tie sets, marks and beam links, its place) or every column drawing
    // (columns true), with the controller's update switches. restore gives
    // them back as they were kept and draws them again. The caller's; null
    // without a controller.
    class Kept_Drawings {
    public:
        virtual ~Kept_Drawings() = default;
        virtual void restore() = 0;
    };
    virtual Kept_Drawings* keep_drawings(CKT_Model& building, bool columns) {
        (void)building, (void)columns;
        return nullptr;
    }
    // ---- end of the drawings' update after a design ----
};

// The hoops of a column's confined zone and middle zone joined by sep, one
// text when they are alike, the one there is when the other is empty: the
// hoops of a column's bar label, drawn or designed.
inline CString column_hoops_text(const CString& confined, const CString& middle, const char* sep) {
    if (confined.IsEmpty() || confined == middle) return middle;
    if (middle.IsEmpty()) return confined;
    CString text = confined;
    text.AppendFormat("%s%s", sep ? sep : "", middle.GetString());
    return text;
}

// Shows the messages a drawings' update after a design held (a warning box
// each; headless the box text goes to standard error), appends them to log
// when given, and forgets them.
void show_held_drawing_messages(std::vector<CString>& held, FILE* log);

// Holds the member -> column drawing lookup of the building open for a run
// (CKT_Drawing_Part::DrawColumns_lookup_open).
class DrawColumns_Lookup_Scope {
public:
    explicit DrawColumns_Lookup_Scope(CKT_Model& building) : m_building(building) {
        CKT_Drawing_Part::get().DrawColumns_lookup_open(m_building);
    }
    ~DrawColumns_Lookup_Scope() { CKT_Drawing_Part::get().DrawColumns_lookup_close(m_building); }
    DrawColumns_Lookup_Scope(const DrawColumns_Lookup_Scope&) = delete;
    DrawColumns_Lookup_Scope& operator=(const DrawColumns_Lookup_Scope&) = delete;

private:
    CKT_Model& m_building;
};
