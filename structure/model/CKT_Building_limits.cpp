// The stories' limits on longitudinal beam bars as a text of name=value;
// keys, as the building's settings list and read them.
#include "CExtraRule_Beam.h"
#include "CKT_Model.h"
#include "beam_bar_limits.h"
#include "CKT_Floor.h"
#include "CVORN_Error.h"

void Beam_Limit_Longitude_Rebar_list(CKT_Model& building, CString& out) {
    out += "// 梁主筋根數限制\n";
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    for (size_t i = 0; i < stories.size(); ++i) {
        CKT_Floor* story = stories[i];
        if (i > 0) out += "\n";
        CString girder, beam;
        story->get_mpParameter_RC_Girder()->mo_ExtraRule.write_data(girder);
        story->get_mpParameter_RC_Beam()->mo_ExtraRule.write_data(beam);
        out.AppendFormat("%s.limit.girder=%s;\n", story->get_name().GetString(), girder.GetString());
        out.AppendFormat(" %s.limit.beam=%s;\n", story->get_name().GetString(), beam.GetString());
    }
}

int Beam_Limit_Longitude_Rebar_read(CKT_Model& building, std::map<CString, CString>& keys) {
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    long failed = 0;
    auto value_of = [&keys](const CString& key) {
        auto found = keys.find(key);
        return found == keys.end() ? CString() : found->second;
    };
    for (CKT_Floor* story : stories) {
        CString key;
        key.Format("%s.limit.girder", story->get_name().GetString());
        // A rule that cannot be read takes the default of its own kind.
        if (!story->get_mpParameter_RC_Girder()->mo_ExtraRule.read_data(value_of(key), 0)) ++failed;
        key.Format("%s.limit.beam", story->get_name().GetString());
        if (!story->get_mpParameter_RC_Beam()->mo_ExtraRule.read_data(value_of(key), 1)) ++failed;
    }
    if (failed) CVORN_Error::report("CKT_Building::Beam_Limit_Longitude_Rebar_read", 50, "");
    return failed ? 0 : 1;
}
