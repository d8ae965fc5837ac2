// The RC beam's record: its life cycle, design state, zones, failure text,
// least and largest steel and its stored form for each file version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawSpan.h"
#include "CKT_ForceFile.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Material.h"
#include "CMemFile.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_ReadContext.h"
#include "CVORN_Version.h"
#include "MessageService.h"
#include "archive_vectors.h"
#include "CKT_Group_Beam.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "beam_fixtures.h"
#include "record_archive.h"
#include "beam_rc_design.h"
#include "vorn_project_version.h"
#include "CKT_Parameter_RC_Beam.h"

using beam_test::Model;

namespace {

// Replaces the structure module's file version while it lives.
class written_version {
public:
    // The initializer list runs before the body, so the version in force is read before it is
    // overwritten. The destructor puts that version back, which keeps one test's file version out
    // of the next, even when an assertion leaves the test early.
    explicit written_version(const char* version)
        : m_saved(_x_vorn_GetVersionInfo("KTDLL_Structure", "FileVersion")) {
        vorn_set_version_info("KTDLL_Structure", "FileVersion", version);
    }
    ~written_version() { vorn_set_version_info("KTDLL_Structure", "FileVersion", m_saved); }

private:
    CString m_saved;
};

// Writes under the file version in force at the moment of the call; store_as sets another version
// around it.
std::string store(CObject* object) { return vorn_test::store_object(object); }

// The object as a structure module of the version would write it.
std::string store_as(const char* version, CObject* object) {
    // The return value is built before w is destroyed, so the whole object is written under the
    // given version and the old one is back when the caller gets the bytes.
    written_version w(version);
    return store(object);
}

// Returns null when the bytes hold no object or one of another class, so callers assert on the
// result before using it. The caller owns the beam.
std::unique_ptr<CKT_Beam_RC> load(const std::string& bytes, const CVORN_Version& version) {
    // The XAR functions are called on the class, not on an object, so their state outlives a
    // single load. Clearing before and after keeps one load's entries away from the next.
    CRecord::XAR_clear();
    std::unique_ptr<CObject> object;
    {
        // The joints and sections are not in the bytes (reported).
        CVORN_Error::Capture capture;
        CMemFile in(bytes);
        CArchive ar(&in, CArchive::load);
        // Read as a file of that version.
        CVORN_ReadContext context(version);
        // Has to be set before ReadObject, since the record picks the fields to read by the
        // version in the context.
        ar.SetReadContext(&context);
        object.reset(ar.ReadObject(nullptr));
        // Runs after the object is read, as pointers to other records wait until then. It stays
        // inside the capture's scope so that the reports about the joints and sections are caught
        // as well.
        CRecord::XAR_set_waiting_pointers();
    }
    CRecord::XAR_clear();
    auto* beam = dynamic_cast<CKT_Beam_RC*>(object.get());
    // Ownership is let go only when the cast succeeded; an object of another class stays with the
    // unique_ptr and is deleted on return.
    if (beam) object.release();
    return std::unique_ptr<CKT_Beam_RC>(beam);
}

// The bytes a value object or a vector of them takes on its own.
std::string bytes_of(const std::function<void(CArchive&)>& write) {
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    write(ar);
    // The archive is closed before the bytes are taken, so that whatever it still buffers has
    // reached the memory file.
    ar.Close();
    return out.data();
}

// Sets the two longitudinal areas and leaves the other fields at their defaults.
CKT_Beam_Section_Rebar_Extreme extreme(double ast, double asb) {
    CKT_Beam_Section_Rebar_Extreme e;
    e.md_Ast = ast;
    e.md_Asb = asb;
    return e;
}

// A beam with a design: covers, rebar, analysis rebar per station and per
// section, station extremes, by-combination records, failures and ductile
// values.
void give_design(CKT_Beam_RC& beam) {
    // Top and bottom covers differ (5 and 6), so the archive tests can tell index 0 from index 1
    // after a reload.
    beam.set_cover_TBLR(5, 6, 4.5, 4.5);
    beam.mb_Stirrup_Type = 3;
    beam.ml_Fail_Shear = 2;
    beam.ml_Ductile_Fail_Torsion = 1;
    beam.md_Shear_Seismic_CW = 12345.5;
    beam.mo_Ductile_Message = "韌性設計 NG";
    beam.get_rebar()->mo_Core[0].md_Av_s = 0.071;
    // FilesOf2017ReadTheSpanLinksAndSectionRebarByTheirDate searches the stored bytes for this
    // number to find the end of the rebar record. Keep it unlike any value stored earlier in the
    // beam, or the search stops too soon.
    beam.get_rebar()->md_Al = 98.765;
    // The vectors get different lengths (1 per station, 3 per section, 2 station extremes, 6 by
    // combination), so a reader that mixes them up shows in the sizes. Their contents also serve
    // as search patterns in the archive tests.
    beam.mo_Extreme_Program = {extreme(11.25, 7.5)};
    beam.mo_Extreme_Program_LMR = {extreme(21, 1), extreme(22, 2), extreme(23, 3)};
    beam.mo_Extreme_Stations = {extreme(1, 2), extreme(3, 4)};
    beam.mo_Rebar_ByForce.resize(6);
    beam.mo_Rebar_ByForce[5].md_Ast = 8.5;
    beam.mo_Extreme_LMR[1].md_Asb = 17.25;
    beam.mo_Extreme_Before_Ductile[2].md_Ast = 4.5;
    beam.md_As_Min[2] = 8.48;
    beam.mb_Ductile_Adjusted_Bot[1] = 1;
    beam.mb_Vc0_CW_J = 1;
    beam.md_Mpr2_CCW = 3.5e6;
    beam.md_Vw_J = 4321.0;
    beam.md_Vu_CW_I = 7777.0;
}

}  // namespace

TEST(BeamRCRecord, NewBeamHasItsDefaultsItsRebarRecordAndTheSpanField) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(beam->get_cover_TBLR()[i], 4.0);
    EXPECT_EQ(beam->mb_Stirrup_Type, 0);
    EXPECT_EQ(beam->ml_Fail_Moment + beam->ml_Fail_Shear + beam->ml_Fail_Torsion, 0);
    EXPECT_EQ(beam->md_As_Min[0] + beam->md_As_Min[1] + beam->md_As_Min[2], 0.0);
    EXPECT_TRUE(beam->mo_Ductile_Message.IsEmpty());
    ASSERT_NE(beam->get_rebar(), nullptr);
    EXPECT_EQ(beam->is_designed(), 0);
    CRecord* field = beam->get_field("配筋");
    // The field found by name is the beam's own link list, not a copy, so links added through
    // either are the same ones.
    ASSERT_EQ(field, &beam->get_DrawSpan_links());
    EXPECT_EQ(field->get_father(), beam);
    EXPECT_EQ(field->get_TreeNodeType(), 32770);
    // A copy keeps its own rebar record and takes the other's content.
    CKT_Beam_RC copy;
    beam->get_rebar()->md_Al = 3.5;
    // Assignment has to copy the content of the rebar record and not its pointer; otherwise a
    // change to one beam's steel would show in the other.
    copy = *beam;
    EXPECT_NE(copy.get_rebar(), beam->get_rebar());
    EXPECT_EQ(copy.get_rebar()->md_Al, 3.5);
}

TEST(BeamRCRecord, GoingSpanLeavesNoLinkAndAGoingBeamTellsItsLinks) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    // Held on the heap so that it can be destroyed in the middle of the test while the beam lives
    // on.
    auto span1 = std::make_unique<CKT_DrawSpan>();
    CKT_DrawSpan span2;
    EXPECT_EQ(beam->add_record(span1.get()), 1);
    EXPECT_EQ(beam->add_record(&span2), 1);
    // The return value 1 means that the span is linked, not that a link was added: the count below
    // stays at 2.
    EXPECT_EQ(beam->add_record(span1.get()), 1);  // linked once
    EXPECT_EQ(beam->get_DrawSpan_links().get_count(), 2);
    // The beam is told while the span still exists; the list refers to spans by pointer and must
    // have dropped this one before reset deletes it.
    beam->record_notify1(1, span1.get());
    span1.reset();
    // Starts with a null entry to show that get_DrawSpans_Exclusive replaces the vector's content
    // and does not append to it.
    std::vector<CKT_DrawSpan*> spans{nullptr};
    beam->get_DrawSpans_Exclusive(spans);
    EXPECT_EQ(spans, std::vector<CKT_DrawSpan*>{&span2});
    EXPECT_EQ(beam->broker_obj("CKT_DrawSpan"), &span2);
    // The class name is compared with its case, so the lower-case form finds nothing.
    EXPECT_EQ(beam->broker_obj("ckt_drawspan"), nullptr);
}

// A beam of a numbered group is linked to many spans: the list (indexed
// past a few links) keeps link order through links and unlinks, links a
// span once, and lets go of the first of two links to one span as a list
// read from an older file has them.
TEST(BeamRCRecord, ManySpanLinksKeepTheirOrderAndEachGoesOnce) {
    // One count for a short list and one for a list long enough to be indexed; both must behave
    // alike.
    for (const int count : {5, 40}) {
        SCOPED_TRACE(count);
        Model m;
        auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
        std::vector<std::unique_ptr<CKT_DrawSpan>> spans;
        for (int i = 0; i < count; ++i) spans.push_back(std::make_unique<CKT_DrawSpan>());
        std::vector<CKT_DrawSpan*> expected;
        auto linked = [&] {
            std::vector<CKT_DrawSpan*> out;
            beam->get_DrawSpans_Exclusive(out);
            return out;
        };
        // Links from the last span to the first, so link order is the reverse of the order in
        // spans. For 5 spans the list is 4, 3, 2, 1, 0.
        for (int i = count; i-- > 0;) {
            EXPECT_EQ(beam->add_record(spans[static_cast<size_t>(i)].get()), 1);
            expected.push_back(spans[static_cast<size_t>(i)].get());
        }
        // This pass runs the other way round, so a repeated link that moved its span would change
        // the order and fail the comparison.
        for (auto& span : spans) beam->add_record(span.get());  // linked once
        EXPECT_EQ(linked(), expected);
        // Every third span goes, then the first and the last left.
        for (int i = 0; i < count; i += 3) {
            CKT_DrawSpan* span = spans[static_cast<size_t>(i)].get();
            beam->record_notify1(1, span);
            expected.erase(std::find(expected.begin(), expected.end(), span));
        }
        // Both pointers are copied into the braces before the loop erases anything. Of 5 spans, 0
        // and 3 have gone and 4, 2, 1 are left, so first and last are different spans and each
        // find succeeds; afterwards only 2 remains.
        for (CKT_DrawSpan* span : {expected.front(), expected.back()}) {
            beam->record_notify1(1, span);
            expected.erase(std::find(expected.begin(), expected.end(), span));
        }
        EXPECT_EQ(linked(), expected);
        beam->record_notify1(1, spans[0].get());  // gone already: nothing happens
        EXPECT_EQ(linked(), expected);
        // Linked again, a span goes to the end.
        beam->add_record(spans[0].get());
        // For 5 spans the list is now 2, 0, which leaves an entry at index 1 for the double link
        // below.
        expected.push_back(spans[0].get());
        EXPECT_EQ(linked(), expected);

        // Two links to one span, as a list read from a file may hold: the
        // first goes first.
        CRecords<CRecordP*>& list = beam->get_DrawSpan_links();
        CKT_DrawSpan* twice = expected[1];
        // Goes to the list directly because the beam's add_record would not link the span a second
        // time.
        ASSERT_EQ(list.add_record(new CRecordP(twice)), 1);
        expected.push_back(twice);
        beam->record_notify1(1, twice);
        // With 40 spans the list begins 37, 35, 34 and ends with the second 35. Dropping the first
        // link gives 37, 34 and so on with 35 last; dropping the wrong one would leave 35 in
        // second place.
        expected.erase(expected.begin() + 1);
        EXPECT_EQ(linked(), expected);
        beam->record_notify1(1, twice);
        expected.pop_back();
        EXPECT_EQ(linked(), expected);
        // Both links are gone by now, so the span counts as unlinked and can be added again at the
        // end.
        EXPECT_EQ(beam->add_record(twice), 1);
        expected.push_back(twice);
        EXPECT_EQ(linked(), expected);

        // A deletion's walk lets go of a span it took; the rest stay looked up.
        CKT_DrawSpan* taken = expected.front();
        const CRecord::gone_records gone{taken};
        // Returns the number of links let go. Taking the front entry shifts all others by one
        // place, so the record_notify1 that follows checks that the last span is still found at
        // its new position.
        EXPECT_EQ(list.release_links(gone), 1);
        expected.erase(expected.begin());
        EXPECT_EQ(linked(), expected);
        beam->record_notify1(1, expected.back());
        expected.pop_back();
        EXPECT_EQ(linked(), expected);
        // Emptied, a span is linked afresh.
        list.empty();
        // Span 1 was the last one left in the earlier round and has been unlinked since, so an old
        // lookup entry for it would show here as a missing link.
        EXPECT_EQ(beam->add_record(spans[1].get()), 1);
        EXPECT_EQ(linked(), std::vector<CKT_DrawSpan*>{spans[1].get()});
    }
}

TEST(BeamRCRecord, DesignStateStartsAndByCombinationRecordsFollowTheIndexRule) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    CKT_Database_Channel* channel = m.building->get_database_channel();
    CKT_LoadingCombination c;
    c.add_data(1.0, 0, CKT_LoadingCombination::TERM_BASIC);
    for (const char* name : {"a.e2k", "b.e2k"}) {
        auto* file = new CKT_ForceFile;
        file->set_filename(name);
        file->add_basic_load("DL");
        file->add_LoadingCombination_EQ("U1", c);
        file->add_LoadingCombination_EQ("U2", c);
        // The files get 2 and 3 combinations. Unequal numbers make the offset of the second file
        // depend on the first file's own count.
        if (name[0] == 'b') file->add_LoadingCombination_EQ("U3", c);
        channel->add_forcefile(file);
    }
    *beam->get_Loc_array() = {0, 300, 600};
    beam->ml_Fail_Moment = beam->ml_Ductile_Fail_Shear = 4;
    // Stores the design method and clears the failure flags set just above, those of the ductile
    // design too.
    beam->begin_design(1);
    EXPECT_EQ(beam->get_design_method(nullptr), 1);
    EXPECT_EQ(beam->ml_Fail_Moment + beam->ml_Ductile_Fail_Shear, 0);

    beam->mo_Extreme_LMR[0].md_Ast = 5;
    beam->mb_Vc0_CCW_I = 1;
    beam->get_rebar()->mo_Core[1].md_Av_s = 0.2;
    // Clears the results of an earlier design: section extremes, the Vc0 flags and the beam's
    // rebar record.
    beam->init_rebars();
    EXPECT_EQ(beam->mo_Extreme_LMR[0].md_Ast, 0.0);
    EXPECT_EQ(beam->mb_Vc0_CCW_I, 0);
    EXPECT_EQ(beam->get_rebar()->mo_Core[1].md_Av_s, 0.0);

    beam->init_rebars_byforce();
    // One record for each station of each combination of each file: 3 stations x 5 combinations =
    // 15.
    ASSERT_EQ(beam->mo_Rebar_ByForce.size(), 3u * (2 + 3));
    EXPECT_EQ(beam->mo_Extreme_Stations.size(), 3u);
    // file 1, combination 2, station 1: 3 x 2 + 2 x 3 + 1 = 13.
    EXPECT_EQ(beam->get_pRebar_byforce(1, 2, 1), &beam->mo_Rebar_ByForce[13]);
    // File 0, combination 1, station 2: 0 + 1 x 3 + 2 = 5.
    EXPECT_EQ(beam->get_pRebar_byforce(0, 1, 2), &beam->mo_Rebar_ByForce[5]);
    // Emptied first, so that the count of 3 below comes from the three refused calls alone.
    vorn::MessageService::get().reset();
    // Each index is checked against its own range, not just the final position. Here the position
    // would be 2 x 3 = 6, a valid slot that belongs to file 1; the next two calls would land on 9
    // and 3, also inside the 15 records.
    EXPECT_EQ(beam->get_pRebar_byforce(0, 2, 0), nullptr);  // file 0 has two combinations
    EXPECT_EQ(beam->get_pRebar_byforce(1, 0, 3), nullptr);
    EXPECT_EQ(beam->get_pRebar_byforce(1, -1, 0), nullptr);
    const auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, "overflow:: get_pRebar_byforce");
    beam->clear_rebars_byforce();
    EXPECT_TRUE(beam->mo_Rebar_ByForce.empty() && beam->mo_Extreme_Stations.empty());
    EXPECT_EQ(beam->get_pRebar_byforce(0, 0, 0), nullptr);

    // Left, middle, right as the frame sees them.
    beam->set_FrameDirection(1);
    EXPECT_EQ(beam->get_rebar_design_LMR(0), beam->get_rebar_design_012(0));
    beam->set_FrameDirection(0);
    // Against the frame the ends swap, so the frame's left section is the beam's section 2.
    EXPECT_EQ(beam->get_rebar_design_LMR(0), beam->get_rebar_design_012(2));
    EXPECT_EQ(beam->get_rebar_design_012(3), nullptr);

    EXPECT_EQ(beam->inq_rebars_ready(0), 0);
    beam->mo_Extreme_Program.resize(3);
    // The answer follows the analysis records: none gives 0, one for each of the 3 stations gives
    // 1.
    EXPECT_EQ(beam->inq_rebars_ready(0), 1);
    EXPECT_EQ(beam->is_designed(), 1);
}

TEST(BeamRCRecord, FailureTextNamesTheCaseAndItsForcesInTonnes) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    auto* file = new CKT_ForceFile;
    file->set_filename("demo.e2k");
    file->add_basic_load("DL");
    CKT_LoadingCombination c;
    c.add_data(1.4, 0, CKT_LoadingCombination::TERM_BASIC);
    file->add_LoadingCombination_EQ("U1", c);
    m.building->get_database_channel()->add_forcefile(file);
    *beam->get_Loc_array() = {0, 300, 600};
    // Comes after the force file and the stations are in place, as the force records fetched next
    // are addressed by file, basic load and station.
    beam->init_forces();
    CVORN_Force* f = beam->get_basic_force(0, 0, 1);
    f->md_M3 = 1000000.0;  // 10 tf-m
    f->md_V2 = 5000.0;     // 5 tf
    f->md_T = 200000.0;    // 2 tf-m
    CString text;
    // The text shows factored forces: combination U1 takes 1.4 times the basic load, so V is 5 x
    // 1.4 = 7.00, T is 2 x 1.4 = 2.80 and M is 10 x 1.4 = 14.00. Station 1 gives the location
    // 300.0.
    beam->set_error_message("shear", text, 0, 0, 1);
    EXPECT_EQ(text,
              "***failure in shear design   2F  B1 :\n"
              "     Load     Location             Vu         Tu        Mu\n"
              "       U1        300.0           7.00       2.80     14.00\n");
}

TEST(BeamRCRecord, StationsFallIntoZonesOfTheDesignControlsFractions) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    ASSERT_DOUBLE_EQ(beam->inq_c2c_length(), 600.0);
    // Top zones 0.25 / 0.75 (150, 450), bottom 0.15 / 0.85 (90, 510).
    *beam->get_Loc_array() = {0, 100, 150, 300, 450, 500, 600};
    // A station exactly on a zone limit belongs to the middle zone. On top, 0 and 100 are left,
    // 150, 300 and 450 middle, 500 and 600 right; at the bottom 0 is left, 600 right and the five
    // between are middle.
    EXPECT_EQ(beam->cal_middle_loc_BE(), 1);
    EXPECT_EQ(beam->get_zone_count(0, 0), 2);
    EXPECT_EQ(beam->get_zone_count(0, 1), 3);
    EXPECT_EQ(beam->get_zone_count(0, 2), 2);
    EXPECT_EQ(beam->get_zone_count(1, 0), 1);
    EXPECT_EQ(beam->get_zone_count(1, 1), 5);
    EXPECT_EQ(beam->get_zone_count(1, 2), 1);
    EXPECT_TRUE(beam->get_status_text().IsEmpty());

    // Stations all left of the start of the top middle zone (forces in
    // metres on a model in cm): the message, and the counts all the same.
    *beam->get_Loc_array() = {0, 3, 6};
    // Still returns 1 for the suspicious zones; the status text is what tells the user, so callers
    // can't rely on the return value for this case.
    EXPECT_EQ(beam->cal_middle_loc_BE(), 1);
    EXPECT_EQ(beam->get_status_text(),
              "內力或配筋斷面分區錯誤:B1, (nLocs,L,M,R)=(3 3 0 0),模型檔與內力檔之單位可能不一致");
    EXPECT_EQ(beam->get_zone_count(0, 0), 3);
    EXPECT_EQ(beam->get_zone_count(0, 1), 0);

    // 255 stations are the most that are accepted. With the first at 0 and the last at 600, 253
    // remain in the middle.
    beam->get_Loc_array()->assign(255, 300.0);
    (*beam->get_Loc_array())[0] = 0;
    beam->get_Loc_array()->back() = 600;
    EXPECT_EQ(beam->cal_middle_loc_BE(), 1);
    EXPECT_EQ(beam->get_zone_count(0, 1), 253);
    beam->get_Loc_array()->assign(256, 300.0);
    // One station more is refused with 0 and leaves the zone counts of the previous call in place,
    // so after a failure they don't describe the current stations.
    EXPECT_EQ(beam->cal_middle_loc_BE(), 0);
    EXPECT_EQ(beam->get_status_text(), "內力或配筋之斷面數異常=256 " + beam->who_am_I());
    EXPECT_EQ(beam->get_zone_count(0, 1), 253);  // nothing stored
    beam->get_Loc_array()->clear();
    // A beam without stations is refused in the same way.
    EXPECT_EQ(beam->cal_middle_loc_BE(), 0);
}

TEST(BeamRCRecord, LeastSteelTakesTheLargerRatioAndLargestSteelItsLimit) {
    // Declared before the model so that it outlives the section that points to it.
    CKT_Material material;
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    beam->get_pFrame_Section()->set_pMaterial(&material);
    // 40 x 70, cover 4, #7 bars in #4 stirrups.
    const double d = 70.0 - cal_dP(4.0, CKT_Parameter_RC::BAR_7, CKT_Parameter_RC::BAR_4);
    ASSERT_NEAR(d, 70.0 - (4.0 + 1.27 + 2.22 / 2.0), 0.02);
    struct Case {
        // The expected ratios of least and largest steel. In the third case (700 + 100) / (4 x
        // 2800) = 0.0714, so the limit of 0.025 decides the largest ratio as in the second.
        double fc, fy, rho_min, rho_max;
    } cases[] = {
        // 0.8 √280 / 4200 = 0.003187 < 14 / 4200 = 0.003333: 14 / fy;
        // (280 + 100) / 16800 = 0.02262 < 0.025.
        {280, 4200, 14.0 / 4200, 380.0 / 16800},
        // 0.8 √420 / 4200 = 0.003904 > 0.003333; 520 / 16800 = 0.03095: 0.025.
        {420, 4200, 0.8 * std::sqrt(420.0) / 4200, 0.025},
        // 0.8 √700 / 2800 = 0.007559 > 0.005.
        {700, 2800, 0.8 * std::sqrt(700.0) / 2800, 0.025},
    };
    for (const Case& c : cases) {
        material.set_fc(c.fc);
        material.set_fy(c.fy);
        double as_min = 0, as_max = 0;
        beam->inq_longitude_AsMin_AsMax(0, as_min, as_max);
        EXPECT_NEAR(as_min, c.rho_min * 40 * d, 1e-9) << c.fc;
        EXPECT_NEAR(as_max, c.rho_max * 40 * d, 1e-9) << c.fc;
    }
    // 280 / 4200 by hand: d = 70 - 6.38 = 63.62, As,min = 0.003333 x 40 x
    // 63.62 = 8.48 cm², As,max = 0.02262 x 40 x 63.62 = 57.56 cm².
    material.set_fc(280);
    material.set_fy(4200);
    double as_min = 0, as_max = 0;
    beam->inq_longitude_AsMin_AsMax(0, as_min, as_max);
    EXPECT_NEAR(as_min, 8.48, 0.01);
    EXPECT_NEAR(as_max, 57.56, 0.02);
    // No material: nothing to go by.
    beam->get_pFrame_Section()->set_pMaterial(nullptr);
    // Both variables still hold the areas from the call before, so a sum of 0 shows that they are
    // written even when there is no material.
    beam->inq_longitude_AsMin_AsMax(0, as_min, as_max);
    EXPECT_EQ(as_min + as_max, 0.0);
}

TEST(BeamRCRecord, AnalysisRebarCheckNamesWhatIsMissing) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    *beam->get_Loc_array() = {0, 300, 600};
    struct Case {
        double ast, asb, avtt;
        int ok;
        const char* message;
    } cases[] = {
        {5, 4, 0.1, 1, ""},
        {0, 4, 0.1, 0, "NG= 無上層主筋量"},
        {5, 0, 0, 0, "NG= 無下層主筋量,無剪力筋量"},
        {0, 0, 0, 0, "NG= 無上層主筋量,無下層主筋量,無剪力筋量"},
    };
    for (const Case& c : cases) {
        // Fresh records for each case. The three amounts then go to three different stations,
        // which shows that a kind of steel counts as present when any one station has it.
        beam->mo_Extreme_Program.assign(3, CKT_Beam_Section_Rebar_Extreme());
        beam->mo_Extreme_Program[1].md_Ast = c.ast;
        beam->mo_Extreme_Program[2].md_Asb = c.asb;
        beam->mo_Extreme_Program[0].md_Avtt_s = c.avtt;
        CString message;
        EXPECT_EQ(beam->validate_data_rebar(0.001, "ignored", message), c.ok);
        EXPECT_EQ(message, c.message);
    }
    // Only the stations count: a fourth record beyond them is not looked at.
    beam->mo_Extreme_Program.assign(4, CKT_Beam_Section_Rebar_Extreme());
    beam->mo_Extreme_Program[3].md_Ast = beam->mo_Extreme_Program[3].md_Asb = 5;
    beam->mo_Extreme_Program[3].md_Avtt_s = 1;
    CString message;
    EXPECT_EQ(beam->validate_data_rebar(0.001, nullptr, message), 0);
}

TEST(BeamRCRecord, ShortBeamAndMaterialList) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    auto* shortie = m.beam("2F", "B2", 0, 100, 150, 100);
    m.complete();
    EXPECT_EQ(beam->is_short(), 0);
    EXPECT_EQ(shortie->is_short(), 1);  // 150 < 200 (3.3.2)
    // Handed in with three null entries; the beam has to leave the list empty, not just add
    // nothing to it.
    std::vector<CVORN_RebarUse*> uses(3, nullptr);
    beam->material_calculate(uses);
    EXPECT_TRUE(uses.empty());
}

TEST(BeamRCArchive, SavingKeepsTheDesignInMemoryAndReloadsAllButTheByCombinationRecords) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    give_design(*beam);
    const std::string bytes = store_as(VORN_PROJECT_VERSION, beam);
    // Saving does not change the model.
    ASSERT_EQ(beam->mo_Rebar_ByForce.size(), 6u);
    EXPECT_EQ(beam->mo_Rebar_ByForce[5].md_Ast, 8.5);
    // The file carries a count of 0 for them: right after the three
    // station extremes' bytes... the stations' extremes come before.
    const std::string stations = bytes_of([&](CArchive& ar) { Serialize_object_vector(ar, beam->mo_Extreme_Stations); });
    // Finds the station extremes by their own bytes, so the check doesn't depend on how many bytes
    // the record writes before them.
    const size_t at = bytes.find(stations);
    ASSERT_NE(at, std::string::npos);
    // The count takes four bytes, all zero here, although six records are in memory: the file says
    // there are none, and the reader then goes on to the next field.
    EXPECT_EQ(bytes.substr(at + stations.size(), 4), std::string(4, '\0'));

    std::unique_ptr<CKT_Beam_RC> copy = load(bytes, CVORN_Version(VORN_PROJECT_VERSION));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->get_cover_TBLR()[1], 6.0);
    EXPECT_EQ(copy->mb_Stirrup_Type, 3);
    EXPECT_EQ(copy->ml_Fail_Shear, 2);
    EXPECT_EQ(copy->ml_Ductile_Fail_Torsion, 1);
    EXPECT_EQ(copy->md_Shear_Seismic_CW, 12345.5);
    EXPECT_EQ(copy->mo_Ductile_Message, "韌性設計 NG");
    EXPECT_EQ(copy->get_rebar()->mo_Core[0].md_Av_s, 0.071);
    EXPECT_EQ(copy->get_rebar()->md_Al, 98.765);
    ASSERT_EQ(copy->mo_Extreme_Program.size(), 1u);
    EXPECT_EQ(copy->mo_Extreme_Program[0].md_Ast, 11.25);
    ASSERT_EQ(copy->mo_Extreme_Program_LMR.size(), 3u);
    EXPECT_EQ(copy->mo_Extreme_Program_LMR[2].md_Ast, 23.0);
    ASSERT_EQ(copy->mo_Extreme_Stations.size(), 2u);
    EXPECT_EQ(copy->mo_Extreme_Stations[1].md_Asb, 4.0);
    // Six records were in memory when saving; a reloaded beam has none until init_rebars_byforce
    // makes them anew.
    EXPECT_TRUE(copy->mo_Rebar_ByForce.empty());
    EXPECT_EQ(copy->mo_Extreme_LMR[1].md_Asb, 17.25);
    EXPECT_EQ(copy->mo_Extreme_Before_Ductile[2].md_Ast, 4.5);
    EXPECT_EQ(copy->md_As_Min[2], 8.48);
    EXPECT_EQ(copy->mb_Ductile_Adjusted_Bot[1], 1);
    EXPECT_EQ(copy->mb_Vc0_CW_J, 1);
    EXPECT_EQ(copy->md_Mpr2_CCW, 3.5e6);
    EXPECT_EQ(copy->md_Vw_J, 4321.0);
    EXPECT_EQ(copy->md_Vu_CW_I, 7777.0);
    // The loaded beam's field must lead to its own list, so the lookup by name works without any
    // further set-up after reading.
    EXPECT_EQ(copy->get_field("配筋"), &copy->get_DrawSpan_links());
}

TEST(BeamRCArchive, FilesOfTheFirstVersionsCarryTheCoversOnly) {
    for (const char* version : {"2026.12.12.1", "2026.12.12.2"}) {
        Model m;
        auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
        give_design(*beam);
        const std::string bytes = store_as(version, beam);
        std::unique_ptr<CKT_Beam_RC> copy = load(bytes, CVORN_Version(version));
        ASSERT_TRUE(copy) << version;
        EXPECT_EQ(copy->get_cover_TBLR()[0], 5.0);
        // The beam had a 2 here when it was stored. The design is left out for these versions, and
        // the reader keeps the defaults and does not look for the missing fields.
        EXPECT_EQ(copy->ml_Fail_Shear, 0);
        EXPECT_TRUE(copy->mo_Extreme_Program.empty());
        EXPECT_EQ(copy->get_rebar()->md_Al, 0.0);
    }
}

TEST(BeamRCArchive, FilesOf2017ReadTheSpanLinksAndSectionRebarByTheirDate) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    give_design(*beam);
    // Gives the text vector content that can be recognised; an empty one would be just a count,
    // which could match almost anywhere in the file.
    beam->get_texts().push_back("marker-text");
    // The newest layout of the four is written by the program itself; the three older ones are
    // spliced together from its pieces.
    const std::string full = store_as("2017.4.2.1", beam);
    // Locate the member's texts, the span links (between the rebar
    // record, which ends with its Al, and the analysis rebar per station)
    // and the analysis rebar per section.
    const std::string texts = bytes_of([&](CArchive& ar) { Serialize_CString_vector(ar, beam->get_texts()); });
    const std::string al = bytes_of([&](CArchive& ar) { ar << 98.765; });
    const std::string program = bytes_of([&](CArchive& ar) { Serialize_object_vector(ar, beam->mo_Extreme_Program); });
    const std::string lmr = bytes_of([&](CArchive& ar) { Serialize_object_vector(ar, beam->mo_Extreme_Program_LMR); });
    const size_t texts_at = full.find(texts);
    // The first byte after Al, where the span links begin. When the search fails this sum means
    // nothing, which is why the search is asserted on its own below.
    const size_t links_at = full.find(al) + al.size();
    // Searched as one string, since the two vectors stand next to each other in this version and
    // the longer pattern is less likely to match elsewhere.
    const size_t program_at = full.find(program + lmr);
    ASSERT_NE(texts_at, std::string::npos);
    ASSERT_NE(full.find(al), std::string::npos);
    ASSERT_NE(program_at, std::string::npos);
    ASSERT_LT(links_at, program_at);
    // Fills the place of the span links in the two oldest layouts. The bytes are not zero, so a
    // reader that took them for a count of links would not get away with it; they must be passed
    // over.
    const std::string four(4, '\x7f');
    // Before 2017.3.24 the member has no texts.
    const std::string head_no_texts = full.substr(0, texts_at) + full.substr(texts_at + texts.size(), links_at - texts_at - texts.size());
    // Keeps the texts, unlike head_no_texts; both end right before the span links.
    const std::string head = full.substr(0, links_at);
    const std::string rest = full.substr(program_at + program.size() + lmr.size());

    struct Case {
        const char* version;
        std::string bytes;
        // The oldest layout has no analysis rebar per section, so nothing may be read for it.
        size_t lmr_count;
    } cases[] = {
        {"2017.3.10.1", head_no_texts + four + program + rest, 0},
        {"2017.3.20.1", head_no_texts + four + program + lmr + rest, 3},
        {"2017.3.30.1", head + program + lmr + rest, 3},
        {"2017.4.2.1", full, 3},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKT_Beam_RC> copy = load(c.bytes, CVORN_Version(c.version));
        ASSERT_TRUE(copy) << c.version;
        EXPECT_EQ(copy->get_rebar()->md_Al, 98.765) << c.version;
        ASSERT_EQ(copy->mo_Extreme_Program.size(), 1u) << c.version;
        EXPECT_EQ(copy->mo_Extreme_Program[0].md_Ast, 11.25) << c.version;
        EXPECT_EQ(copy->mo_Extreme_Program_LMR.size(), c.lmr_count) << c.version;
        ASSERT_EQ(copy->mo_Extreme_Stations.size(), 2u) << c.version;
        // A reader that takes a few bytes too many or too few at a splice misreads what follows,
        // so these later values check its position in the file as well as the fields themselves.
        EXPECT_EQ(copy->md_Vu_CW_I, 7777.0) << c.version;
        EXPECT_EQ(copy->get_DrawSpan_links().get_count(), 0) << c.version;
    }
}

TEST(BeamRCRecord, GroupSettingsDecideThePlotTypeAndTheAnchorage) {
    using A = CVORN_Attribute_by_GroupBeam;
    Model m;
    m.column("2F", 0, 0, 40, 40);
    m.column("2F", 600, 0, 40, 40);
    auto* girder = m.beam("2F", "G1", 0, 0, 600, 0);  // on two columns
    auto* free = m.beam("2F", "b1", 0, 300, 600, 300);
    m.complete();
    // Without a group setting the supports decide: a beam on two columns is a girder, one on none
    // is not.
    EXPECT_EQ(girder->is_girder_by_plottype(), 1);
    EXPECT_EQ(free->is_girder_by_plottype(), 0);
    // Without a group the anchorage is none.
    EXPECT_EQ(girder->is_anchored_LR(0), 0);
    // The attributes are kept by group, so each beam needs its group before a setting can be given
    // to it.
    girder->set_group_name("G1", 0);
    free->set_group_name("b1", 0);
    auto* g = dynamic_cast<CKT_Group_Beam*>(girder->get_mpGroup());
    auto* b = dynamic_cast<CKT_Group_Beam*>(free->get_mpGroup());
    ASSERT_TRUE(g && b);
    A& a = m.building->get_Attribute_by_GroupBeam();
    for (const char* value : {"beam", "girder"}) {
        CString text = value;
        a.push_type(A::PLOTTYPE, text);
    }
    // The last argument is the place of the value in the order pushed: 0 is "beam", 1 is "girder".
    // Each beam gets the opposite of what its supports gave above, which shows that the setting
    // wins.
    a.add(A::PLOTTYPE, g, 0);
    a.add(A::PLOTTYPE, b, 1);
    EXPECT_EQ(girder->is_girder_by_plottype(), 0);  // drawn as a beam
    EXPECT_EQ(free->is_girder_by_plottype(), 1);    // drawn as a girder

    for (const char* value : {"A0", "aa"}) {
        CString text = value;
        a.push_type(A::ANCHOR, text);
    }
    a.add(A::ANCHOR, g, 0);
    a.add(A::ANCHOR, b, 1);
    // One letter for each end: "A0" anchors end 0 and leaves end 1 free, "aa" anchors both.
    EXPECT_EQ(girder->is_anchored_LR(0), 1);
    EXPECT_EQ(girder->is_anchored_LR(1), 0);
    EXPECT_EQ(free->is_anchored_LR(0), 1);  // "AA" without case
    EXPECT_EQ(free->is_anchored_LR(1), 1);

    // The group's bar sizes win over the story's design parameters.
    CString sizes = "RC #8 #6 #5 #3 #4";
    a.push_type(A::REBAR_SIZE, sizes);
    // Only the girder's group gets the sizes; the other beam goes on with the story's parameters.
    a.add(A::REBAR_SIZE, g, 0);
    CKT_Parameter_RC_Beam p;
    girder->get_design_parameter(p);
    EXPECT_EQ(p.get_Rebar(0), CKT_Parameter_RC::BAR_8);
    EXPECT_EQ(p.get_Rebar(1), CKT_Parameter_RC::BAR_6);
    EXPECT_EQ(p.get_Stirrup(), CKT_Parameter_RC::BAR_3);
    // Uses the same p, which still holds the girder's sizes, so #7 shows that they are overwritten
    // and don't carry over from one beam to the next.
    free->get_design_parameter(p);
    EXPECT_EQ(p.get_Rebar(0), CKT_Parameter_RC::BAR_7);
}
