#pragma once
// The column sheets written as DXF: the chosen sheets into one file, or a
// file a sheet. Each file has the column controller's layers (its entity
// kinds) and what each sheet draws (export_2_ACAD_contents), and goes
// through the DXF writer's atomic save: a file that cannot be written
// leaves what was there before and gives the reason.
//
// A file a sheet: the sheets and their drawings are only read while the
// files are made, so the files are made side by side on the program's kept
// threads (vorn::reading_threads: VORN_READ_THREADS, else the machine's
// cores from two files on), each file through its own writer; every file is
// the same as when they are made one after the other. Drawings written as
// blocks take block names numbered across the sheets in order, and paths
// that reach one file through links replace it in turn: those files are
// made one after the other.
//
// The sheets' frames and places are the caller's to bring up to date
// before (CKT_DrawSheet_Column::update_frame).
#include <vector>

#include "CString.h"
#include "MKT_Vector3d.h"

class CKT_DrawCtl_Column;
class CKT_DrawSheet_Column;

struct Column_Sheet_DXF {
    // Recorded by the writer only (see CDxfOut::save_file).
    CString version = "ACAD 2000";
    CString type = "dxf";
    // Each table and drawing a block.
    int by_block = 0;
    // Each sheet moved so that its lower left corner stands on point.
    bool align = false;
    MKT_Vector3d point;
};

// The sheets into one file at path: "" when written, with written set to
// the file really written; else the reason, nothing written over the file.
CString write_column_sheets_dxf(CKT_DrawCtl_Column& control, const std::vector<CKT_DrawSheet_Column*>& sheets,
                                const CString& path, const Column_Sheet_DXF& how, CString& written);

// One file of a file a sheet: the sheet and its path given; written (the
// file really written) or error (the reason) set by write_column_sheet_files.
struct Column_Sheet_File {
    CKT_DrawSheet_Column* sheet = nullptr;
    CString path;
    CString written;
    CString error;
};

// Writes each sheet into its own file, side by side (above): every file's
// written or error is set. Answers how many were not written.
long write_column_sheet_files(CKT_DrawCtl_Column& control, std::vector<Column_Sheet_File>& files,
                              const Column_Sheet_DXF& how);
