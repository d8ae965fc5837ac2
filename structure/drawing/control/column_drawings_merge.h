#pragma once
// The model-file merge's column drawings: every sheet of the source's
// column drawing controller moves to the destination's controller (the
// source is left without sheets). Each drawing's members are taken through
// the pair's column matches: when none of the matched columns carries the
// drawing's name, the drawing takes the first match's name. Each drawing is
// anchored to the destination story of its story's name (none when the
// destination lacks it), keeping its story count; no drawing is dropped.
// Every sheet, table and drawing takes the destination controller's entity
// attributes, and the destination controller is updated at the end. What
// was moved goes to report.
#include "CString.h"

class CKT_DrawCtl_Column;
class CTALM_Building2;

void merge_column_drawings(CKT_DrawCtl_Column& destination, CKT_DrawCtl_Column& source, CTALM_Building2& pair,
                           CString& report);
