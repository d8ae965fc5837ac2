#pragma once
// The typed record collection with the bodies of its members: code that
// adds, finds, removes or stores items includes this header. The class, its
// ownership and its name index are described in CRecords_decl.h.
#include "CRecords_decl.h"
#include "CRecords_impl.h"
#include "CRecords_tree_impl.h"
