// The test programs' headers: GoogleTest and the building on top of the
// model's (cmake/precompiled.cmake).
#pragma once
#include "model_headers.h"

#include <gtest/gtest.h>

#include "CKT_Building.h"
