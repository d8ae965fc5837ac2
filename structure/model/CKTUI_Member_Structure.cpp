/*
 * Connects the structure library to the UI manager and prepares what beam and column display names
 * are built from. The static instance registers itself at load; the setup call then reads the
 * shared settings and fills the static format tables of CKT_Beam and CKT_Column, which
 * member_display_text reads later. Closing writes back the settings that setup read, except the
 * story formats.
 */
#include "CKTUI_Member_Structure.h"

#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Frame.h"
#include "CKT_Group_BeamCtl.h"
#include "CKT_Group_ColumnCtl.h"
#include "KTUI_profile.h"

namespace {

// The library's module: made and registered while the library loads.
CKTUI_Member_Structure structure_module;

// Stands in front of the chosen format: story "3F" and format "%name%" give a beam B1 the name
// "3F,B1".
const char* const kFloorFormatDefault = "%floor%,";

}  // namespace

// Runs during static initialization, so it does no more than register; reading the profile waits
// for the setup call.
CKTUI_Member_Structure::CKTUI_Member_Structure() { KTUI_register_member("CKTUI_Member_Structure"); }

long CKTUI_Member_Structure::setup_cmds_and_enviroment() {
    CKT_Frame::mo_Parameters.profile_io(0);
    CKT_Group_BeamCtl::get()->profile_io(0);
    CKT_Group_ColumnCtl::get()->profile_io(0);
    CKT_Beam::mo_DisplayName_Format_Floor =
        ini_read("CKT_Beam::mo_DisplayName", "Format_Floor", kFloorFormatDefault, nullptr);
    CKT_Column::mo_DisplayName_Format_Floor =
        ini_read("CKT_Column::mo_DisplayName", "Format_Floor", kFloorFormatDefault, nullptr);

    // Row i of a title list names row i of its format list; beam formats
    // carry the beam's direction, column formats do not.
    CKT_Beam::mo_DisplayName_Formats = {"%name%",
                                        "%name%(%section%)",
                                        "%group%%direction%",
                                        "%group%(%section%)%direction%",
                                        "%section%",
                                        "%group%%direction%,%name%",
                                        "%group%(%section%)%direction%,%name%"};
    // The captions count from 1 but ml_DisplayName_Format_ID counts from 0: "4群組(斷面)" is id 3. A
    // row added or moved here needs the same change in the format list.
    CKT_Beam::mo_DisplayName_Titles = {"1梁名", "2梁名(斷面)", "3群組", "4群組(斷面)",
                                       "5斷面", "6群組,梁名",  "7群組(斷面),梁名"};
    // Formats with a group also serve members without one: format_without_group turns
    // "%group%,%name%" into "%name%".
    CKT_Column::mo_DisplayName_Formats = {"%name%",
                                          "%name%(%section%)",
                                          "%group%",
                                          "%group%(%section%)",
                                          "%section%",
                                          "%group%,%name%",
                                          "%group%(%section%),%name%"};
    CKT_Column::mo_DisplayName_Titles = {"1柱名", "2柱名(斷面)", "3群組", "4群組(斷面)",
                                         "5斷面", "6群組,柱名",  "7群組(斷面),柱名"};
    return 1;
}

void CKTUI_Member_Structure::on_close() {
    vorn::ProfileBatch batch;  // the profile written once, with every key
    CKT_Frame::mo_Parameters.profile_io(1);
    CKT_Group_BeamCtl::get()->profile_io(1);
    CKT_Group_ColumnCtl::get()->profile_io(1);
}
