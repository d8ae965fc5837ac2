#pragma once
// The texts and small pictures of a drawn column section that both section
// kinds share: the bar texts of the table ("12-#8 4-#6 "), the info line,
// the bar text rows, the hoop detail pictures and the nearest bundle to a
// pick line. The drawing's own operations call these with its counts.
#include <map>
#include <utility>
#include <vector>

#include "CString.h"
#include "MKT_Vector3d.h"

class CKT_Draw;

// One bar text: the section symbol (REBAR_SECTION_SHAPE_ID) and the text.
using Column_Bar_Text = std::pair<long, CString>;

// "%d-%s " for each size (count, bar name) in the order of the active
// table's sort_rebars(mode); "" for no bars.
CString column_rebars_text(const std::map<long, long>& counts, long sort_mode);
// The texts of the sizes in sort order, counts right-aligned as wide as
// the largest count ("%2ld-%s" for a largest count of 12). A size without a
// section symbol takes the rebar tables' substitute symbol (-1) and appends
// the two-line message to message (when given).
void column_rebars_2_texts(const std::map<long, long>& counts, long sort_mode, std::vector<Column_Bar_Text>& out,
                           CString* message = nullptr);
// by_layer 0: the texts of the whole section. Otherwise the texts of each
// bundle layer in turn (layers[i] the counts of layer i), the last text of
// a layer before a following one ending in " +".
void column_rebars_layer_texts(const std::vector<std::map<long, long>>& layers, long sort_mode,
                               std::vector<Column_Bar_Text>& out, CString* message = nullptr);

// The info line: "<B>x<H><sep><bar text><sep>", provided ratio and area,
// required ratio, area and tail.
void column_info_line(const CString& dimension, const CString& bar_text, double provided, double required,
                      double section_area, const char* sep, const char* tail, CString& out);

// The bar text rows of the table at (x, y) in draw: symbols with attribute
// 14, texts with attribute 9 (width w, height h, alignment align); one row
// per text when multi_row, else one line. symbol_scale is
// md_Rebar_Diameter_Scale_TxtW. Answers the x of the first symbol plus half
// its radius, 0 without texts.
double column_draw_bar_texts(CKT_Draw& draw, const std::vector<Column_Bar_Text>& texts, double x, double y,
                             double w, double h, long align, int multi_row, double symbol_scale);

// The hoop detail pictures after a zone's text (anchored at (x, y) with
// alignment align; w, h the text sizes): a hoop, "+n2" ties of one kind and
// "+n3" of the other, between "(" and ")" and the suffix. offsets: the
// three horizontal offsets in text widths. Nothing when n2 + n3 + hoops is 0.
void column_draw_stirrup_details(CKT_Draw& draw, double x, double y, const CString& text, double w, double h,
                                 long align, long hoops, long n2, long n3, const MKT_Vector3d& offsets,
                                 const CString* suffix);

// The index of the point nearest to the line through point along
// direction (the first strictly nearest), -1 for none; distance gives it.
long column_nearest_to_line(const std::vector<MKT_Vector3d>& points, const MKT_Vector3d& point,
                            const MKT_Vector3d& direction, double* distance = nullptr);
