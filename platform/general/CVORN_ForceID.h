#pragma once
// Which load case produced a value: kind, force-file index, load index and
// station index. Kinds: 0 a basic load, 1 a combination found, 2 a ductile
// girder's seismic design shear, 3 a combination whose name was not found in
// the force file.
#include <vector>

#include "CString.h"

class CKT_ForceFile;

class CVORN_ForceID {
public:
    CVORN_ForceID() = default;

    void set(long kind, long file, long load, long station);

    // The case's short name for reports: "<file number>-" when there is more
    // than one force file, then the basic-load name (kind 0) or the
    // combination name (kind 1); "?" for kind 3 or an index the files do not
    // hold; empty for any other kind.
    CString inq_name(const std::vector<CKT_ForceFile*>& files) const;
    // The name in a beam's design report: a ductile girder's seismic design
    // shears (kind 2) are "韌性.CCW" (load 0) and "韌性.CW"; kind 0 (no case
    // gave the value) is empty; any other kind as inq_name.
    CString inq_name_beam(const std::vector<CKT_ForceFile*>& files) const;

    long ml_Type = 0;
    long ml_File = 0;
    long ml_Load = 0;
    long ml_Loc = 0;
};
