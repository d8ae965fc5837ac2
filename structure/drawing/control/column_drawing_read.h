#pragma once
// Reading a column drawing section into a controller of its own that stands
// outside any building (an import's): the floor groups and stories its
// tables name are looked up in the given model, so that each drawing read
// starts at that model's story (a read by end coordinates looks its column
// up by story and name).
class CKT_DrawCtl_Column;
class CKT_Model;
class CVORN_Ctl_CStdioFile;

// CKT_DrawCtl_Column::read_talm with the stories of model; what it throws
// passes through.
int read_column_drawings(CKT_DrawCtl_Column& control, CVORN_Ctl_CStdioFile& file, CKT_Model* model);
