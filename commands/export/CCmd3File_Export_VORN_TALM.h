#pragma once
// "Export_VORN_TALM path=...;binary=yes|no;": saves the building of the
// document. binary=yes (also when the key is absent) writes the binary model
// file: the header (CKT_Building::Serialize_header_write), then the building
// (Serialize). binary=no asks for the text model file, which is not built
// yet and is refused.
//
// The file: the CKTUI_FilePath among the argument objects, as the program
// hands it; else the value of the "path=" key of the typed argument text.
//
// Saving never harms the file already there: the whole model is written to
// a temporary file in the same folder, flushed to disk, and only then
// renamed over the target. Answers KTUI_CMD_FINISHED when the file was
// written; otherwise the reason goes to the file argument and to the UI
// manager's errors, and the answer is KTUI_CMD_FAILED, so the document stays
// marked as changed.
#include "CCmd3File.h"
#include "CString.h"

class CKTUI_FilePath;

class CCmd3File_Export_VORN_TALM : public CCmd3File {
    DECLARE_DYNCREATE(CCmd3File_Export_VORN_TALM)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
};
