// The headers nearly every source above the platform includes: the standard
// library's, the string, the building's model (stories, members, frame lines
// and their record lists) and the command base, precompiled once per build
// (cmake/precompiled.cmake). CKT_Model.h names the record classes of its
// lists without including them; their headers follow it here, so that the
// precompiled header holds the model as before.
#pragma once
#include "std_headers.h"

#include "CCmd3.h"
#include "CKT_Model.h"
#include "CString.h"

#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Joint.h"
#include "CKT_Material.h"
#include "CKT_Shell_Section.h"
#include "CRecords.h"
#include "CVORN_FloorGroup.h"
