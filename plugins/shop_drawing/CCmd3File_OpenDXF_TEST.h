#pragma once
// The DXF import (reached by its class name): every entity of a DXF file
// becomes a geometry record (dxf_import_converters.h) under the record the
// import is aimed at: the framework's focus-input record, else the first
// record of the selection (talm's "select"), else the building (its "Else"
// list). A block definition becomes a record collection named after the
// block under that record, holding the block's entities; its end aims the
// entities after it at the record again.
//
// DoCmd asks for the file ("DXF Files (*.dxf)"; headless: "input <path>").
// With arguments it reads at once:
//   CCmd3File_OpenDXF_TEST path=plan.dxf;
// A file that cannot be read (no DXF, cut short, a count or number the
// reader refuses, named with its line) or an entity no sound record can be
// made of (listed with its kind and its place among the file's entities)
// fails the command with the reasons, and nothing enters the model.
#include <string>

#include "CCmd3File.h"

class CRecord;

class CCmd3File_OpenDXF_TEST : public CCmd3File {
    DECLARE_DYNCREATE(CCmd3File_OpenDXF_TEST)

public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;

    // The import itself: KTUI_CMD_NOTHING when done, else KTUI_CMD_FAILED
    // with the reasons reported.
    long import(const std::string& path);

private:
    // Where the import goes: the focus-input record, else the selection's
    // first live record, else the building.
    CRecord* target() const;
};
