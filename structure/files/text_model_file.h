#pragma once
// The text model file ("VORN_TALM-ASCII") of the building: the readable form of
// its design data over the analysis model its control section names.
#include <vector>

#include "CString.h"

class CKT_Building;
class CKT_Model;
class CKT_Parameter_RC_Beam;
class CKT_Parameter_RC_Column;
class CKT_Parameter_RC_Slab;
class CStdioFile;
class CVORN_Ctl_CStdioFile;
class CVORN_Material_Properties;
class CVORN_Version;

// Binds ctl to the open file with the conventions of the text model file
// and every file of its form: section prefix "$VORN_TALM ", comment
// marker "//", field separators " ,\t", output separator ", ".
void init_FileCtl(CVORN_Ctl_CStdioFile& ctl, CStdioFile* file);
// Writes the file at path through a temporary file that replaces it only
// when complete; throws a CString, the old file kept.
void write_talm_file(CKT_Model& building, const CString& path);
// The report of the last read_talm: progress lines and what was not read.
const CString& inq_talm_report(const CKT_Model& building);
// Reads the analysis model that a text model file names (MODEL= in its
// folder) into a fresh building; the import plug-in installs it. Throws a
// CString on failure.
// The reader is the building's AnalysisModelReader, written out: this header
// needs only the declaration of the building.
void set_analysis_model_reader(void (*reader)(const CString& model_path, CKT_Building& fresh));
void (*get_analysis_model_reader())(const CString& model_path, CKT_Building& fresh);
int write_talm_floor(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
void write_talm_floor_general(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
// The floor-parameter text: the five material sections, or one of them.
void write_talm_floor_parm(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
void write_talm_floor_parm(CKT_Model& building, CVORN_Ctl_CStdioFile& file, const char* section);
void read_talm_floor(CVORN_Ctl_CStdioFile& file, const CString& version, long n, std::vector<CString>& names,
                     std::vector<double>& heights, std::vector<double>& elevations);
void read_talm_floor_general(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
void read_talm_floor_parm(CKT_Model& building, CVORN_Ctl_CStdioFile& file, const char* section);
int read_talm_floorparam_all(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
void read_talm_floorparam_all_(CVORN_Ctl_CStdioFile& file, CKT_Model* building, const CVORN_Version& version,
                               const std::vector<CString>& names, std::vector<CVORN_Material_Properties>& materials,
                               std::vector<CKT_Parameter_RC_Slab>& slabs, std::vector<CKT_Parameter_RC_Beam>& beams,
                               std::vector<CKT_Parameter_RC_Beam>& girders,
                               std::vector<CKT_Parameter_RC_Column>& columns);
int write_talm_member_transform(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
int write_talm_member_section(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
int write_talm_member_rebar(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
int read_talm_member_transform(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
int read_talm_member_section(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
int read_talm_member_rebar(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
void write_talm_frame(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
void read_talm_frame(CKT_Model& building, CVORN_Ctl_CStdioFile& file, const char* indent);
int write_talm_group_beam(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
int write_talm_group_column(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
int read_talm_group_beam(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
int read_talm_group_column(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
// The beam drawing block (DRAWING_FLOORS_BEAMS) into the beam controller:
// 1 with the block's line added to report (none for a file without the
// block); 0 with the reader's text added when it does not read.
int read_talm_beam_drawings(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
int write_talm_ushear(CKT_Model& building, CVORN_Ctl_CStdioFile& file);
int read_talm_ushear(CKT_Model& building, CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
// Validates every kind of the group-beam attributes from its lines (the
// reading rules of the text model file); a kind that fails keeps what it
// had up to the failing row and its text goes to report when given, else
// to the error reporter.
void validate_GroupBeam_Attributes(CKT_Model& building, CString* report);
CString inq_section_Beam_Group(const char* prefix, int with_note, const char* comment);
CString inq_section_Column_Group(const char* prefix, int with_note, const char* comment);
