#pragma once
// libxlsxwriter writing a workbook of sheets as VORN_EXCEL_out1 takes them:
// 1, or 0 with the reason in error.
#include <vector>

#include "xlsx_writer.h"

int reference_xlsx_out(const char* output_path, const std::vector<CVORN_EXCEL_Sheet>& sheets, CString* error = nullptr);
