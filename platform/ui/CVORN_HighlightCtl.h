#pragma once
// The highlight manager: how the records a command holds are shown. Its
// first entity attribute (colour, line width, line pattern) is what a
// picked member is drawn with; the drawing colour marks a drawing that a
// command holds. A command keeps its own copy of the attribute, which the
// user may change in the command's dialog ("7. Highlight").
#include <vector>

#include "CTALM_Entity_Attribute.h"

class CVORN_DLGx;

class CVORN_HighlightCtl {
public:
    static CVORN_HighlightCtl* get();

    // Entity 0 is the highlight of picked records.
    const CTALM_Entity_Attribute& get_entity_attribute(long i = 0) const;
    // The colour of highlighted drawings, three floats 0 .. 1.
    const float* get_drawing_color() const { return mf_Drawing; }

private:
    CVORN_HighlightCtl();
    std::vector<CTALM_Entity_Attribute> mo_Entities;
    float mf_Drawing[3] = {1.0f, 0.0f, 1.0f};
};

// A command's highlight attribute with its short dialog rows (colour, line
// width, line pattern) and its settings under the command's profile
// section (keys "highlight.color", "highlight.width", "highlight.pattern").
class CVORN_Highlight_Attribute {
public:
    CVORN_Highlight_Attribute();

    void profile_io(const char* section, long io);
    // Adds the rows to the dialog.
    void edit_ui_simple(CVORN_DLGx& dlg);
    // 1 when the notification was a change of one of its rows (the caller
    // then restyles what it highlights), else 0.
    int on_grid_notify(const CVORN_DLGx& dlg, unsigned long long code, long long item);

    CTALM_Entity_Attribute mo_Attribute;

private:
    long ml_Id_Color = -1, ml_Id_Width = -1, ml_Id_Pattern = -1;
    float mf_Color[3] = {1, 0.5f, 0};
    BYTE mu_Width = 1;
    long ml_Pattern = 0;
};
