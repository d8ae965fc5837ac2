// The headers nearly every source above the platform includes: the standard
// library's, the string, the building's model (stories, members, frame lines
// and their record lists) and the command base, precompiled once per build
// (cmake/precompiled.cmake).
#pragma once
#include "std_headers.h"

#include "CCmd3.h"
#include "CKT_Model.h"
#include "CString.h"
