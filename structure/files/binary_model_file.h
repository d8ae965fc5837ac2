#pragma once
// The binary model file: its header, its magic and the fix-ups of files of older
// versions.
#include <string>
#include <vector>

#include "CString.h"

class CArchive;
class CFile;
class CKT_Model;

// Writing: write_binary_model_file, or (the plain form) open a storing
// archive on the file, Serialize_header_write, Serialize, close. Reading:
// load_file, which reads both forms.
//
// The header: the magic "[VORN_TALM.binary]:" (19 bytes, no length), the
// writing program's name and version, the file version (the structure
// library's), the record library's file and product versions, the time
// of writing; then, when CRecord::Serialize_file_type holds, the model
// block: unit "Kgf-cm", building name, story count and names, and the
// analysis program's name and version and the model, force and rebar file
// names. On a loading archive the writer only flushes.
void Serialize_header_write(CKT_Model& building, CArchive& ar);
// Writes the whole model file to file: the header plain and, for a file
// version of 2026.12.12.8 or later, the body packed (packed_body.h; a
// model file is then a fraction of its plain size), else plain. Throws
// what the writes throw (CString).
void write_binary_model_file(CKT_Model& building, CFile& file);
// 1 when the header is accepted (always for a storing archive), 0 when it
// is refused: a wrong or short magic or a header cut short (nothing
// shown), a missing model block, or a version that the structure or the
// record library refuses (its message shown, and the refusal noted on the
// archive's read context: mb_HeaderRefused). Files written by programs
// 2018.4.18.1 to 2018.5.2.1 ask whether they come from a 32-bit program,
// which sets the width of the file's record pointers.
int Serialize_header_read(CArchive& ar, CString& file_version, CString& analysis_program, CString& analysis_version,
                          CString& model_file, CString& force_file, CString& rebar_file, CString& building_name,
                          std::vector<CString>& story_names);
// Whether the file at path starts with the magic of a binary model file.
bool is_binary_model_file(const CString& path);
// Whether the file at path is a model file of this program: a binary or a
// text model file (saving over it writes the model again).
bool is_model_file_of_ours(const CString& path);
// The files the open model reads when it opens again: the analysis model
// and the force file its link names, in the model's folder.
std::vector<std::string> model_read_files(CKT_Model& building);
// Why a command that writes a drawing, a list or a report to path may not
// write over what is there: a file the open model reads (model_read_files)
// or a model file of ours (the engineer's model would be lost); empty when
// it may. Whether another existing file is replaced stays the command's
// rule (its replace= and its question).
CString refusal_to_write_over(CKT_Model* building, const CString& path);
// Fix-ups for files of older versions (the file version is the
// channel's get_FileVersioni).
void FileVersion_LE_2017060501_maintain_relationship_CKT_DrawBeams(CKT_Model& building);
void FileVersion_LE_2017060501_maintain_relationship_CKT_DrawColumns(CKT_Model& building);
void FileVersion_LE_2019031101_Maintain_FloorGroup_Simple_Name(CKT_Model& building);
