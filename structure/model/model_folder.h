#pragma once
// The model folder: where the commands write the files and reports they make.
#include "CString.h"

class CKT_Model;

// The analysis model's folder when the building has one, else the folder of
// the building's own file; with a separator at its end ("" when neither is
// known).
CString model_folder(CKT_Model& building);
