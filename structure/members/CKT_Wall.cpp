/*
 * Keeps a wall's link to its floor frame in step with the lifetimes of both records, and stores
 * and loads the wall. The destructor takes the wall off the frame's list, so release_links has to
 * clear the pointer first when the frame itself is gone. Serialize picks the stored fields by file
 * version in both directions, so a change to the writing order needs the same change in the
 * reading order.
 */
#include "CKT_Wall.h"

#include "CArchive.h"
#include "CKT_Database_Channel.h"
#include "CKT_FloorFrame.h"
#include "CKT_Shell_Section.h"
#include "CVORN_Version.h"
#include "CVORN_XAR.h"

IMPLEMENT_SERIAL(CKT_Wall, CKT_Member_Area, 0)
IMPLEMENT_SERIAL(CKT_Wall_RC, CKT_Wall, 0)

namespace {

// The program's first two versions wrote walls as their floor frame alone;
// every other file carries the wall's outline, and from the third version
// on the shell section too.
const CVORN_Version kVersion_Walls_Plain_First(2026, 12, 12, 1);
const CVORN_Version kVersion_Walls_Plain_Last(2026, 12, 12, 2);
const CVORN_Version kVersion_Walls_Shell(2026, 12, 12, 3);

// Versions before 2026.12.12.1 count as having the outline too: 2026.12.12.2 gives false,
// 2026.12.12.3 gives true.
bool carries_outline(const CVORN_Version& v) { return v < kVersion_Walls_Plain_First || v > kVersion_Walls_Plain_Last; }

}  // namespace

CKT_Wall::~CKT_Wall() {
    if (mp_FloorFrame) mp_FloorFrame->rem_member(this);
}

long CKT_Wall::release_links(const gone_records& gone) {
    long dropped = CKT_Member_Area::release_links(gone);
    if (is_gone(gone, mp_FloorFrame)) {
        mp_FloorFrame = nullptr;
        ++dropped;
    }
    if (is_gone(gone, get_Shell_Section())) {
        set_Shell_Section(nullptr);
        ++dropped;
    }
    return dropped;
}

int CKT_Wall::set_pointer(CRecord* record) {
    auto* floor_frame = dynamic_cast<CKT_FloorFrame*>(record);
    if (!floor_frame) return 0;
    mp_FloorFrame = floor_frame;
    return 1;
}

int CKT_Wall::del_pointer(CRecord* record) {
    if (!dynamic_cast<CKT_FloorFrame*>(record)) return 0;
    mp_FloorFrame = nullptr;
    return 1;
}

void CKT_Wall::Serialize(CArchive& ar) {
    CKT_Member_Area::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        // The file gets the form of the version its header carries.
        CVORN_Version written;
        written.GetVersionInfo("KTDLL_Structure", "FileVersion");
        if (carries_outline(written)) {
            mo_Dimension.Serialize(ar);
            for (MKT_Vector3d& p : mo_Corners) p.Serialize(ar);
        }
        xar.write_ptr(ar, mp_FloorFrame);
        if (written >= kVersion_Walls_Shell) xar.write_ptr(ar, get_Shell_Section());
        return;
    }
    const CVORN_Version& version = CKT_Database_Channel::FileVersioni(ar);
    // Cleared before the version test, so a file without the outline leaves zeros and not the
    // values the object held before.
    mo_Dimension = MKT_Vector3d();
    for (MKT_Vector3d& p : mo_Corners) p = MKT_Vector3d();
    if (carries_outline(version)) {
        mo_Dimension.Serialize(ar);
        for (MKT_Vector3d& p : mo_Corners) p.Serialize(ar);
    }
    mp_FloorFrame = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_FloorFrame);
    if (version >= kVersion_Walls_Shell) {
        // Older files carry no id here, and the section then stays as the area member part left
        // it.
        set_Shell_Section(nullptr);
        xar.get_pointer(xar.read_ptr(ar), shell_section_slot());
    }
}
