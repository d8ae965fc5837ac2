#pragma once
// A kind of file a module opens or saves, as the module declares it when it
// registers: the program's open and save dialogs, its import menu and the
// choice of command for a file given by name (talm's MODEL, a file dropped
// on the window, a model named on the command line) all come from these.
//
// A file given by name is opened by the type that declares its extension
// (without regard to case); any other file by the model file's type, the one
// declared with mb_Model. Opening the model file makes it the document's
// file; any other open type is an import: the document then has none. A
// type declared with mb_Attach (forces, rebar, the analysis databases) is
// read into the model that is open, never into a fresh one: opening a model
// never picks it by extension.
#include <string>
#include <vector>

#include "CString.h"

struct CKTUI_FileType {
    CString mo_Module;                   // the module that declared it
    CString mo_Description;              // the dialogs' label: "ETABS 文字模型"
    CString mo_Short;                    // the import menu's dialog label: "ETABS" (empty: the description)
    std::vector<CString> mo_Extensions;  // without the dot, as the dialog lists them first: "e2k", "$et"
    CString mo_OpenCommand;              // empty when the type is not opened
    CString mo_SaveCommand;              // empty when the type is not saved
    CString mo_SaveOptions;              // the save command's own options: "binary=yes;"
    bool mb_Model = false;               // the program's model file
    bool mb_Attach = false;              // read into the open model (forces, rebar)

    bool opens() const { return !mo_OpenCommand.IsEmpty(); }
    bool saves() const { return !mo_SaveCommand.IsEmpty(); }
    bool is_import() const { return opens() && !mb_Model && !mb_Attach; }
    bool attaches() const { return opens() && mb_Attach; }
    // Whether the file name ends in one of the extensions (any case).
    bool has_extension_of(const std::string& path) const;
    // The patterns of a file dialog's filter: each extension as declared,
    // then in the other case ("*.e2k *.E2K *.$et *.$ET").
    CString patterns() const;
    // "label (patterns)"; the description when label is null.
    CString filter(const char* label = nullptr) const;
    // The import menu's caption: "ETABS 文字模型 (.e2k, .$et)...".
    CString import_caption() const;
};
