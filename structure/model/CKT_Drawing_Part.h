#pragma once
// What the core and the files part of the structure library ask of its
// drawing part (drawing/control, drawing/beams, drawing/columns), which lies
// above them: they point to the drawing records but never include their
// headers. The drawing part registers its one implementation when the
// library loads (a static registrar in drawing/control/drawing_part.cpp);
// get() answers it.
#include "CString.h"

class CKT_Building;
class CKT_Structure;

class CKT_Drawing_Part {
public:
    virtual ~CKT_Drawing_Part() = default;

    // The building's beam and column drawing controllers, new; the building
    // owns them.
    virtual CKT_Structure* new_DrawCtl_Beam() = 0;
    virtual CKT_Structure* new_DrawCtl_Column() = 0;

    // After a binary model file is read: each drawn span takes back the RC
    // beams whose links name it.
    virtual void restore_DrawSpan_links(CKT_Building& building) = 0;
    // After a text model file is read (CKT_Building::read_talm_relate_drawings
    // and read_talm_update_drawings).
    virtual void read_talm_relate_drawings(CKT_Building& building) = 0;
    virtual void read_talm_update_drawings(CKT_Building& building) = 0;

    // The building's own menu commands on its drawing controllers:
    // "CKT_DrawCtl_Beam.empty", "CKT_DrawCtl_Column.empty" and
    // "RD.CKT_DrawCtl_Beam.relink". Answers what the command answers.
    virtual long Menuitem_execute(CKT_Building& building, const CString& command, const CString& arguments) = 0;

    // Story labels of column drawings: the column controller's title format
    // for the top story (top), a story with one below it (to) or the lowest
    // one. False when the building has no column controller.
    enum Label_Format { LABEL_TOP, LABEL_TO, LABEL_BOTTOM };
    virtual bool column_label_format(CKT_Building& building, Label_Format which, CString& format) = 0;

    // The beam controller's level tolerance (CKT_DrawCtl_Beam::md_Tol_Level,
    // cm) into tolerance; false, tolerance untouched, without a controller.
    virtual bool beam_level_tolerance(CKT_Building& building, double& tolerance) = 0;

    // The drawing settings a read's own building takes from the building it
    // is read for (CKT_Building::copy_settings): the beam controller's ranks.
    virtual void copy_settings(CKT_Building& to, CKT_Building& from) = 0;

    // The registered drawing part; set() is for the registrar.
    static CKT_Drawing_Part& get();
    static void set(CKT_Drawing_Part* part);
};
