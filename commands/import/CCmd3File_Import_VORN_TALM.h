#pragma once
// "Import_VORN_TALM": reads a binary model file into the building of the
// document (CKT_Building::load_file), which is cleared first.
//
// The file: the CKTUI_FilePath among the argument objects, as the program
// hands it; else, typed on a command line, the argument text: the value of
// its "path=" key ("Import_VORN_TALM path=/models/a.TALM;"), or the whole
// text when it has no such key ("Import_VORN_TALM /models/a.TALM").
//
// Answers KTUI_CMD_FINISHED when the file was read; otherwise the reason goes
// to the file argument and to the UI manager's errors, and the answer is
// KTUI_CMD_FAILED.
#include "CCmd3File.h"
#include "CString.h"

class CKTUI_FilePath;

class CCmd3File_Import_VORN_TALM : public CCmd3File {
    DECLARE_DYNCREATE(CCmd3File_Import_VORN_TALM)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
};
