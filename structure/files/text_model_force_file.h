#pragma once
// The force file a text model file names ("   FILE=   " of an S3D file in
// its control section): when the file is opened, the building read from the
// analysis model gets that force file attached, found in the text file's
// folder, before the file's design data are laid over it. The import
// plug-in installs the reader (the force files' classes are above the model
// files). The reader throws a CString on failure.
//
// The same for the force database of ETABS 7 to 2013 (the control section's
// "TYPE=" 3 to 6) that a text model file names ("   FORCE FILE= " and
// "   REBAR FILE= ", both found in the text file's folder; the rebar path
// empty when the file names none): attached again as the commands that open
// those databases attach them.
//
// The same for the files of ETABS 6 ("   MODEL FILE=   ", "   FORCE FILE=   ",
// "   CONKER INPUT= ", "   CONKER OUTPUT=" under "TYPE= 0"; the CONKER
// output empty when the file names none), attached again as
// "Open_ETABS6_Model" attaches them.
#include "CString.h"

class CKT_Model;

namespace vorn {

using TextModelForceFileReader = void (*)(const CString& force_path, CKT_Model& building);
void set_text_model_force_file_reader(TextModelForceFileReader reader);
TextModelForceFileReader get_text_model_force_file_reader();

using TextModelDatabaseReader = void (*)(long program, const CString& database_path, const CString& rebar_path,
                                         CKT_Model& building);
void set_text_model_database_reader(TextModelDatabaseReader reader);
TextModelDatabaseReader get_text_model_database_reader();

using TextModelEtabs6Reader = void (*)(const CString& model_path, const CString& force_path,
                                       const CString& conker_input_path, const CString& conker_output_path,
                                       CKT_Model& building);
void set_text_model_etabs6_reader(TextModelEtabs6Reader reader);
TextModelEtabs6Reader get_text_model_etabs6_reader();

}  // namespace vorn
