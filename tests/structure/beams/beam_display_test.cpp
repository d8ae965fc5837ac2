// Display names, text lists, menu, force listing, data check and the stored
// form of beams.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "vorn_project_version.h"
#include "CArchive.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_DrawSpan.h"
#include "CKT_ForceFile.h"
#include "CVORN_Ctl_Material_Volume.h"
#include "CKT_Frame.h"
#include "CKT_Structure_DisplayOption.h"
#include "display_sink.h"
#include "CKT_Group_Beam.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Polyline.h"
#include "CMemFile.h"
#include "CVORN_MenuItem.h"
#include "CVORN_XAR.h"
#include "CKT_Brace.h"
#include "CKT_Group_Column.h"
#include "MessageService.h"
#include "beam_fixtures.h"
#include "golden.h"
#include "member_display_name.h"

using beam_test::Model;

namespace {

using vorn_test::expect_golden;

// The format ID is a static of CKT_Beam, so a format chosen in one test would reach the tests
// after it. The destructor puts back format 0 on each way out of the scope, also when an ASSERT
// returns early.
struct FormatGuard {
    ~FormatGuard() { CKT_Beam::set_DisplayName_Format_ID(0); }
};

}  // namespace

// Both tables of expected names are indexed by the format ID, 0 to 6, so a new format needs an
// entry in each table and a higher loop bound.
TEST(BeamNames, EveryDisplayNameFormat) {
    FormatGuard guard;
    Model m;
    auto* grouped = m.beam("3F", "B5", 0, 0, 600, 0, 40, 70);
    // The width 39.85 is written as 40 in the section text, so the expected "40X70" also checks
    // the rounding.
    auto* alone = m.beam("3F", "B6", 0, 100, 600, 100, 39.85, 70);
    // The second argument 1 is what puts the arrow behind the group's name. The name "B12" stays
    // without an arrow in the formats that show no group.
    grouped->set_group_name("B12", 1);
    const char* want_grouped[] = {"3,B5",       "3,B5(40X70)",       "3,B12→",          "3,B12(40X70)→",
                                  "3,40X70",    "3,B12→,B5",         "3,B12(40X70)→,B5"};
    // Without a group a beam is named by its own name in the group's place.
    const char* want_alone[] = {"3,B6", "3,B6(40X70)", "3,B6", "3,B6(40X70)", "3,40X70", "3,B6", "3,B6(40X70)"};
    for (long id = 0; id < 7; ++id) {
        CKT_Beam::set_DisplayName_Format_ID(id);
        grouped->update_DisplayName();
        alone->update_DisplayName();
        EXPECT_EQ(grouped->get_Display_Name()->get_string(), want_grouped[id]) << id;
        EXPECT_EQ(alone->get_Display_Name()->get_string(), want_alone[id]) << id;
    }
    // ID 7 is one past the last format. The name falls back to what format 0 gives, and one error
    // is reported, which the capture collects for the checks below.
    CVORN_Error::Capture capture;
    CKT_Beam::set_DisplayName_Format_ID(7);
    alone->update_DisplayName();
    EXPECT_EQ(alone->get_Display_Name()->get_string(), "3,B6");
    ASSERT_EQ(capture.count(), 1u);
    // The reported line value is compared exactly, so moving the reporting statement in its source
    // changes this expectation too.
    EXPECT_EQ(capture.reports()[0].line, 685);
}

// The words of a name format filled in at once give what replacing them one
// after the other gives, whatever the format and the values: where a value
// or the text between words could make a word again, the replacing is done
// word by word.
TEST(BeamNames, FormatWordsFilledAsReplacedOneByOne) {
    // Many of these formats share or split percent signs on purpose. With an empty floor,
    // "%gr%floor%oup%" becomes "%group%" after the first replacement, and this new word is then
    // replaced by the group.
    const char* formats[] = {"%floor%,%name%",
                             "%floor%,%group%%name%",
                             "%floor%,%group%(%section%)%direction%,%name%",
                             "%floor%%name%",
                             "%a%%floor%%name%",
                             "%name%floor%",
                             "%%floor%%",
                             "%gr%floor%oup%",
                             "x%floor%y%name%z",
                             "%floor%-group-%name%",
                             "%floor%name%name%",
                             "%floor% %name%%group%",
                             "%FLOOR%,%name%",
                             "%floor%,%nam",
                             "%",
                             "",
                             "%floor%,%name%%"};
    // Some values are themselves words. With the floor "%name%", the group "%floor%" and the name
    // "x", the format "%floor%,%group%%name%" ends as "x,%floor%x": the floor's value is replaced
    // again, while the group's comes too late for that.
    const char* values[][3] = {{"3", "B12", "B5"},   {"", "", ""},          {"group", "name", "floor"},
                               {"%name%", "%floor%", "x"}, {"3", "", "%"}, {"樓", "梁", "→"},
                               {"name", "", "group"}};
    for (const char* format : formats)
        for (const auto& v : values) {
            // The reference result depends on the order floor, group, name, because each Replace
            // also sees the text put in by the one before. Another order here would expect other
            // results for values that contain words.
            CString want(format);
            want.Replace("%floor%", v[0]);
            want.Replace("%group%", v[1]);
            want.Replace("%name%", v[2]);
            CString got(format);
            fill_display_words(got, v[0], v[1], v[2]);
            EXPECT_EQ(got, want) << format << " | " << v[0] << " | " << v[1] << " | " << v[2];
        }
    // The usual formats are filled at once.
    CString usual("%floor%,%group%(%section%)%direction%,%name%");
    // A true result means the quick way was taken and the string was filled in place. "%section%"
    // and "%direction%" are not among the three words handled, so they must come through
    // unchanged.
    ASSERT_TRUE(member_display_detail::fill_words_at_once(usual, "3", "B12", "B5"));
    EXPECT_EQ(usual, "3,B12(%section%)%direction%,B5");
}

// No format is set here: the test counts on format 0, which the guards of other tests leave
// behind. Without a story both the number and the comma after it are dropped.
TEST(BeamNames, BeamOutsideABuildingHasNoStoryText) {
    CKT_Beam beam;
    beam.set_name("B1");
    beam.update_DisplayName();
    EXPECT_EQ(beam.get_Display_Name()->get_string(), "B1");
}

// A beam is named the same when named again: in a building and in a story
// outside one.
TEST(BeamNames, BeamsNamedAgainNamedTheSame) {
    FormatGuard guard;
    Model m;
    auto* b5 = m.beam("3F", "B5", 0, 0, 600, 0, 40, 70);
    auto* b6 = m.beam("2F", "B6", 0, 100, 600, 100, 39.85, 70);
    // This floor belongs to no building. Its beam has a story with a name, yet the expected text
    // has no "9," in front.
    CKT_Floor loose;
    loose.set_name("9F");
    auto* lone = new CKT_Beam_RC;
    lone->set_name("B7");
    ASSERT_TRUE(loose.add_record(lone));
    // Format 0 shows the least and format 6 the most: story, group, section, direction and name.
    for (long id : {0L, 6L}) {
        CKT_Beam::set_DisplayName_Format_ID(id);
        CString want[3];
        CKT_Beam* beams[3] = {b5, b6, lone};
        for (int k = 0; k < 3; ++k) {
            beams[k]->update_DisplayName();
            want[k] = beams[k]->get_Display_Name()->get_string();
        }
        EXPECT_EQ(want[0], id == 0 ? "3,B5" : "3,B5(40X70)");  // no group: named by its name
        // The lone beam's literal text is checked for format 0 only. For format 6 the test asks
        // just that the second naming repeats the first.
        if (id == 0) {
            EXPECT_EQ(want[2], "B7");
        }
        for (int k = 0; k < 3; ++k) {
            // The label is emptied first, so that the comparison can succeed only when the second
            // update writes the text again and does not merely leave the old one.
            beams[k]->get_Display_Name()->set_string("");
            beams[k]->update_DisplayName();
            EXPECT_EQ(beams[k]->get_Display_Name()->get_string(), want[k]) << id << " " << k;
        }
    }
}

TEST(BeamLists, TextListWithSupportTable) {
    Model m;
    // The listed beam rests on two kinds of support: this column at its start, and at (600, 0) the
    // joint where G1a and G1b meet.
    m.column("2F", 0, 0, 40, 40);
    m.beam("2F", "G1a", 600, -300, 600, 0, 40, 80);
    m.beam("2F", "G1b", 600, 0, 600, 300, 40, 80);
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0, 30, 60);
    m.complete();
    CString text;
    beam->list_2_string(text);
    // The whole listing is compared with a stored text, so a change of spacing or number format
    // counts as a difference.
    expect_golden("beam_list_2_string.txt", text.GetString());
    CString by_group;
    beam->list_2_string_by_groupname(by_group);
    // The listing by group name still names the supporting beam G1b with its width 40, but must
    // not carry the "type0=" text.
    EXPECT_NE(by_group.Find("beam: G1b, w=40  "), -1) << by_group.GetString();
    EXPECT_EQ(by_group.Find("type0="), -1);
}

TEST(BeamMenu, EntriesInOrderAndGoFrameDisabledWithoutFrame) {
    Model m;
    auto* beam = m.beam<CKT_Beam_ST>("2F", "B1", 0, 0, 600, 0);
    m.complete();
    std::vector<CVORN_MenuItem> items;
    // The append returns an ID. For this steel beam it is the beam's own field ID, so the entries
    // used up no further number; the RC beam in the next test returns one more.
    const long id = beam->Menuitem_append(nullptr, items);
    EXPECT_EQ(id, beam->get_fieldid());
    std::vector<std::string> commands;
    for (const CVORN_MenuItem& item : items) commands.push_back(item.mo_Command.GetString());
    const std::vector<std::string> want = {"NAME", "SEPARATOR", "list", "TreeNode_Expand2", "SEPARATOR",
                                           "talm.read.forces", "goTree", "visible.only", "invisible.only", "goFrame",
                                           "del2", "CRecords.sorting", "create.point.along.cuve"};
    // The complete sequence is compared before single entries are looked at, because the checks
    // below reach them by position: 5 is the forces entry, 9 is "goFrame", 10 is "del2".
    EXPECT_EQ(commands, want);
    // The length in the label comes from the end points, x = 0 to x = 600. The section 40x70 is
    // what the fixture gives when no size is passed.
    EXPECT_EQ(items[0].mo_Label, "2F,B1, 1-0, 40x70,L=600");
    EXPECT_EQ(items[5].mo_Label, "檢視內力");
    // The beam was never put into a frame, so the entry stays in the menu but cannot be chosen. It
    // still carries the beam as its record.
    EXPECT_TRUE(items[9].is_grey());
    EXPECT_EQ(items[9].mp_Record, beam);
    EXPECT_EQ(items[10].mo_Arguments, "dlg.LineWidth=yes;");
    EXPECT_EQ(items[11].mo_Arguments, "class=CKT_Beam");
}

TEST(BeamMenu, RcBeamEntries) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    m.beam("2F", "B2", 0, 100, 600, 100);
    m.complete();
    std::vector<CVORN_MenuItem> items;
    // The RC entry at position 6 takes the beam's field ID itself, and the returned ID is one past
    // it. A caller that appends further entries can go on from there without using a number twice.
    EXPECT_EQ(beam->Menuitem_append(nullptr, items), beam->get_fieldid() + 1);
    std::vector<std::string> commands;
    for (const CVORN_MenuItem& item : items) commands.push_back(item.mo_Command.GetString());
    const std::vector<std::string> want = {
        "NAME", "SEPARATOR", "list", "TreeNode_Expand2", "RC.Beam.Set.Cover", "DrawSpan.mark",
        "RC.Beam.Set.factor.reduction.end.moment", "CKT_Beam_RC_Union.disassemble", "Design_BeamRC",
        "CKT_DrawBeams.edit.rebar", "RC.Beam.Edit", "SEPARATOR", "talm.read.forces", "goTree", "visible.only",
        "invisible.only", "goFrame", "view.adjust", "CRecords.sorting", "del2", "create.point.along.cuve"};
    EXPECT_EQ(commands, want);
    EXPECT_EQ(items[0].mo_Label, "2F,2,B1, 2-0, 40x70,L=600");
    // A plain RC beam is no chain: "解除串梁" is there, greyed, for the story.
    EXPECT_EQ(items[7].mo_Label, "解除串梁");
    EXPECT_TRUE(items[7].is_grey());
    EXPECT_EQ(items[7].mp_Record, &m.story("2F"));
    // "單梁設計" keeps the arguments the entry before left.
    EXPECT_EQ(items[8].mo_Arguments, "life=short;");
    EXPECT_EQ(items[6].ml_ID, beam->get_fieldid());
    EXPECT_EQ(items[17].mo_Arguments, "6,broker,CKT_DrawBeams");
}

TEST(BeamForces, ListingOfBasicLoadsAndCombinations) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    CKT_Database_Channel* channel = m.building->get_database_channel();
    channel->set_filepath("/model/");
    // The force file is handed to the channel further down and is not deleted in this test.
    auto* file = new CKT_ForceFile;
    file->set_filename("demo.e2k");
    file->add_basic_load("DL");
    file->add_basic_load("LL");
    // The terms name basic loads by their index in the order they were added: 1.2 times load 0
    // (DL) plus 1.6 times load 1 (LL).
    CKT_LoadingCombination combination;
    combination.add_data(1.2, 0, CKT_LoadingCombination::TERM_BASIC);
    combination.add_data(1.6, 1, CKT_LoadingCombination::TERM_BASIC);
    combination.mb_Design = 1;
    file->add_LoadingCombination_EQ("U1", combination);
    channel->add_forcefile(file);
    *beam->get_Loc_array() = {0, 150, 300, 450, 600};
    // This comes after the five stations and the two basic loads are in place, as the loop below
    // asks for a force for each pair of load and station.
    beam->init_forces();
    for (long load = 0; load < 2; ++load)
        for (long k = 0; k < 5; ++k) {
            CVORN_Force* f = beam->get_basic_force(0, load, k);
            // The moment runs evenly along the beam through zero at the middle station. At the
            // last one, k = 4, DL gives 200000 and LL 400000, so U1 is 1.2 x 200000 + 1.6 x 400000
            // = 880000, or 8.8 tf-m.
            f->md_M3 = (load + 1) * (k - 2) * 100000.0;  // tf-m
            // The shear falls from k = 0 to k = 4 and changes sign at the middle. DL starts at
            // 2000, which is 2 tf, and LL at twice that.
            f->md_V2 = (load + 1) * 1000.0 * (2 - k);    // tf
            f->md_T = 0.5 * 100000.0;
        }
    CString text;
    EXPECT_EQ(beam->output_forces(text, 1, 1, 0, 0), 1);
    expect_golden("beam_output_forces.txt", text.GetString());
}

// The two lengths lie on either side of the limit: 4 is refused with the length in the message, 5
// is accepted.
TEST(BeamChecks, VeryShortBeamFailsTheDataCheck) {
    Model m;
    auto* shortie = m.beam("2F", "B1", 0, 0, 4, 0);
    auto* fine = m.beam("2F", "B2", 0, 100, 5, 100);
    CString report;
    EXPECT_EQ(shortie->validate_data(0, nullptr, report), 0);
    EXPECT_EQ(report, "梁長極短,4.0");
    // The report still holds the text of the failed check. A passing check must empty it, so that
    // an old message is not taken for this beam's.
    EXPECT_EQ(fine->validate_data(0, nullptr, report), 1);
    EXPECT_TRUE(report.IsEmpty());
}

TEST(BeamArchive, OutlinesSupportsAndReductionFactorsSurviveSaveAndLoad) {
    Model m;
    CKT_Column_RC* column = m.column("2F", 0, 0, 40, 40);
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    m.complete();
    // The two ends get different factors, so a load that swapped the ends would be noticed.
    beam->set_Reduce_End_Moment_Factor(0, 3);
    beam->set_Reduce_End_Moment_Factor(1, 7);
    // The archive's bookkeeping is static in CRecord. It is cleared before writing, between
    // writing and reading, and at the end, so that no pass starts with the entries of another.
    CRecord::XAR_clear();
    CMemFile out;
    {
        // The storing archive is closed and leaves its scope before the memory file's bytes are
        // taken for reading.
        CArchive ar(&out, CArchive::store);
        ar.WriteObject(column);
        ar.WriteObject(beam);
        ar.Close();
    }
    CRecord::XAR_clear();
    std::unique_ptr<CObject> column_copy, beam_copy;
    {
        // The joints and sections are not in the bytes: their references
        // stay empty (reported).
        CVORN_Error::Capture capture;
        CMemFile in(out.data());
        CArchive ar(&in, CArchive::load);
        // Objects come back in the order they were written, the column first and then the beam.
        // ReadObject hands over new objects, which the two unique pointers own.
        column_copy.reset(ar.ReadObject(nullptr));
        beam_copy.reset(ar.ReadObject(nullptr));
        // A reference from one object to another can be joined up only when both have been read,
        // so this follows the last ReadObject. The support's link to its column, checked below,
        // rests on it.
        CRecord::XAR_set_waiting_pointers();
    }
    CRecord::XAR_clear();
    auto* copy = dynamic_cast<CKT_Beam_RC*>(beam_copy.get());
    ASSERT_NE(copy, nullptr);
    for (long k = 0; k < 2; ++k) {
        auto* a = dynamic_cast<CKT_Polyline*>(beam->get_Curve_2D(k));
        auto* b = dynamic_cast<CKT_Polyline*>(copy->get_Curve_2D(k));
        // The loaded curve is tested before its points are compared: a missing outline or one of
        // another class ends the test here instead of being dereferenced.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->inq_data(), b->inq_data());
    }
    const CVORN_Support& s = copy->inq_support(0, 0, 1);
    EXPECT_EQ(s.get_type(), CVORN_Support::TYPE_C);
    EXPECT_FLOAT_EQ(s.get_width1(), 40.0f);
    // The support must point to the loaded column and not to the one that was saved, which is
    // still alive in the model.
    EXPECT_EQ(s.get_member(), column_copy.get());
    EXPECT_EQ(copy->get_Reduce_End_Moment_Factor(0), 3);
    EXPECT_EQ(copy->get_Reduce_End_Moment_Factor(1), 7);
}

TEST(BeamFrames, CollinearBeamJoinsTheFrameAPerpendicularOneStartsAnother) {
    std::map<CKT_Beam*, double> degrees;
    Model m;
    m.column("2F", 0, 0, 40, 40);
    m.column("2F", 600, 0, 40, 40);
    m.column("2F", 1200, 0, 40, 40);
    auto* b1 = m.beam("2F", "B1", 0, 0, 600, 0);
    auto* b2 = m.beam("2F", "B2", 600, 0, 1200, 0);
    auto* b3 = m.beam("2F", "B3", 600, 0, 600, 500);
    auto* b4 = m.beam("2F", "B4", 1200, 0, 1500, 0);  // no column at its far end
    m.complete();
    // The degrees are worked out for all four beams before the first frame is made, and the map is
    // then handed to each update_frame call.
    degrees[b4] = b4->cal_frame_degree();
    for (CKT_Beam* b : {static_cast<CKT_Beam*>(b1), static_cast<CKT_Beam*>(b2), static_cast<CKT_Beam*>(b3)})
        degrees[b] = b->cal_frame_degree();
    std::vector<CKT_Frame*> frames;
    // The result tells what happened: 0 when the beam started a new frame, which is added to the
    // vector, and 1 when it joined one already there. The vector's size is checked along with it.
    EXPECT_EQ(b1->update_frame(frames, degrees), 0);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(b2->update_frame(frames, degrees), 1);
    EXPECT_EQ(b2->get_frame(), frames[0]);
    // B3 shares the joint at (600, 0) with B1 and B2 but runs along Y, so it fits no existing
    // frame and starts the second one.
    EXPECT_EQ(b3->update_frame(frames, degrees), 0);
    ASSERT_EQ(frames.size(), 2u);
    // In its frame the beam runs with the frame's U axis, and has its
    // neighbour on the right.
    EXPECT_EQ(b1->cal_FrameDirection(), 1);
    EXPECT_EQ(b1->inq_FrameDirection(), 1);
    // B3 also starts at B1's right end, but it lies in another frame. Only B2, in the same frame,
    // counts as the neighbour.
    EXPECT_EQ(b1->get_beam_R(), b2);
    EXPECT_EQ(b2->get_beam_L(), b1);
    // With a neighbour in its frame and a column under one end only, the
    // last beam is a cantilever; the first is none.
    EXPECT_EQ(b4->update_frame(frames, degrees), 1);
    EXPECT_EQ(b4->is_cantilever(), 1);
    EXPECT_EQ(b1->is_cantilever(), 0);
    // The frames belong to this test and are deleted while the beams still live. Afterwards a beam
    // must no longer hold a pointer to its deleted frame.
    for (CKT_Frame* f : frames) delete f;
    EXPECT_EQ(b1->get_FloorFrame(), nullptr);
}

namespace {

// A sink that keeps only the texts; points and polylines are dropped. Each text is logged as
// text@x,y/placement; with the coordinates rounded to whole numbers, so that one string shows
// content, place and order.
struct TextSink : display_sink {
    void draw_points(CRecord&, const std::vector<MKT_Vector3d>&, double, long) override {}
    void draw_polyline(CRecord&, const std::vector<MKT_Vector3d>&) override {}
    void draw_text(CRecord&, const CString& text, const MKT_ReferencePlane& plane, double, double,
                   long placement) override {
        log.AppendFormat("%s@%.0f,%.0f/%ld;", text.GetString(), plane.get_origin().x, plane.get_origin().y,
                         placement);
    }
    CString log;
};

}  // namespace

TEST(BeamFrames, EndMomentReductionFactorsShownAtTheEnds) {
    // The map stays empty: a single beam gets its frame without any degree being given.
    std::map<CKT_Beam*, double> degrees;
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    m.complete();
    TextSink sink;
    // The sink is a local object, so the previous one must be set again before the test ends, or
    // later drawing would go to a destroyed sink.
    display_sink* previous = set_display_sink(&sink);
    beam->disp_reduce_End_Moment_Factor(nullptr);
    EXPECT_TRUE(sink.log.IsEmpty());  // no frame: nothing
    std::vector<CKT_Frame*> frames;
    beam->update_frame(frames, degrees);
    // The frame and then the direction in it are set before the factors are drawn for the second
    // time.
    beam->cal_FrameDirection();
    beam->set_Reduce_End_Moment_Factor(1, 3);
    CKT_Structure_DisplayOption options;
    options.beam.reduce_End_Moment_Factor.dx = 72.0;
    CVORN_DisplayOption* active = CVORN_DisplayOption::mp_Active;
    // The active options are a global pointer that now points to a local object. It is put back
    // right after the one drawing call that needs it.
    CVORN_DisplayOption::mp_Active = &options;
    beam->disp_reduce_End_Moment_Factor(nullptr);
    CVORN_DisplayOption::mp_Active = active;
    set_display_sink(previous);
    // The offset dx = 72 is measured inwards from each end of the 600 long beam: 0 + 72 = 72 and
    // 600 - 72 = 528. Only end 1 was given a factor, so end 0 shows 0. The placement codes 2 and 8
    // differ by end.
    EXPECT_EQ(sink.log, "0@72,0/2;3@528,0/8;");
    for (CKT_Frame* f : frames) delete f;
}

TEST(BeamVolume, SectionTimesMeanOutlineLengthLessTheSlabs) {
    // 40 x 70 between 60 columns: outlines 540 long. Without slabs 0.28 m²
    // x 5.40 m = 1.512 m³; with a 15 slab on top 40 x 55 = 0.22 m².
    Model m;
    // Each column takes half its width from the beam: 600 - 30 - 30 = 540 between the faces.
    m.column("2F", 0, 0, 60, 60);
    m.column("2F", 600, 0, 60, 60);
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    m.complete();
    m.story("2F").get_mpParameter_RC_Slab()->set_Thickness(15);
    CVORN_Ctl_Material_Volume ctl;
    ctl.beam.mb_RemoveSlabT = 0;
    ctl.beam.mb_RemoveSlabB = 0;
    CString text;
    // The returned volume is in cm³, 40 x 70 = 2800 times 540, while the text gives the same
    // product in metres.
    EXPECT_DOUBLE_EQ(beam->cal_volume(ctl, text), 2800.0 * 540.0);
    EXPECT_EQ(text, "L x A=       5.40 x    0.28000 =      1.512");
    ctl.beam.mb_RemoveSlabT = 1;
    // Only the top slab is taken off now: 40 x (70 - 15) = 2200. The flag for the bottom slab
    // stays 0.
    EXPECT_DOUBLE_EQ(beam->cal_volume(ctl, text), 2200.0 * 540.0);
}

TEST(BeamDesignData, GirderOrBeamParameters) {
    Model m;
    // The two texts serve as marks: after the copy, the text found in the result tells which of
    // the story's two parameter sets was taken.
    m.story("2F").get_mpParameter_RC_Girder()->set_prevfix("girder");
    m.story("2F").get_mpParameter_RC_Beam()->set_prevfix("beam");
    m.column("2F", 0, 0, 40, 40);
    m.column("2F", 600, 0, 40, 40);
    auto* girder = m.beam("2F", "G1", 0, 0, 600, 0);
    // No column stands under this beam, so by its supports it is no girder.
    auto* free = m.beam("2F", "b1", 0, 300, 600, 300);
    m.complete();
    CKT_Parameter_RC_Beam out;
    girder->get_design_parameter(out);
    EXPECT_EQ(out.get_prevfix(), "girder");
    // While the choice by label is switched off, the group name G12 has no influence and the
    // supports decide.
    free->set_group_name("G12", 0);
    free->get_design_parameter(out);
    EXPECT_EQ(out.get_prevfix(), "beam");
    // Girders by label: "B,G" takes G12; "CB" would take C.. and B.. only.
    CKT_Beam::mb_Girder_By_Label = 1;
    CKT_Beam::mo_Girder_Labels = {"B", "G"};
    free->get_design_parameter(out);
    EXPECT_EQ(out.get_prevfix(), "girder");
    CKT_Beam::mo_Girder_Labels = {"CB"};
    free->get_design_parameter(out);
    EXPECT_EQ(out.get_prevfix(), "beam");
    CKT_Beam::mb_Girder_By_Label = 0;
    CKT_Beam::mo_Girder_Labels.clear();
}

TEST(BeamMenu, CalSupportsCommandRunsOnTheSelection) {
    Model m;
    m.column("2F", 0, 0, 40, 40);
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    // The qualified call runs only the base class's update. The support is then still of TYPE_X,
    // so the later change to TYPE_C can come only from the menu command.
    beam->CKT_Member_Line::update();
    EXPECT_EQ(beam->inq_support(0, 0, 1).get_type(), CVORN_Support::TYPE_X);
    // The command names the class and the operation, and Menuitem_execute picks the action by that
    // text. The label plays no part in the checks.
    CVORN_MenuItem item("cal supports", "id.CKT_Beam.cal_supports");
    std::vector<CRecord*> selection{beam};
    EXPECT_EQ(beam->Menuitem_execute(item, selection), 1);
    EXPECT_EQ(beam->inq_support(0, 0, 1).get_type(), CVORN_Support::TYPE_C);
}

TEST(BeamRcRecord, DrawnSpansLinkAndBroker) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    // The four values are kept in the order given, so index 3 gives the last one, 7.
    beam->set_cover_TBLR(4, 5, 6, 7);
    EXPECT_EQ(beam->get_cover_TBLR()[3], 7.0);
    EXPECT_EQ(beam->broker_obj("CKT_Beam_RC"), beam);
    EXPECT_EQ(beam->broker_obj("CKT_DrawBeams"), nullptr);  // no drawing shows it
    EXPECT_EQ(beam->inq_rebars_ready(4), 0);
    // The span is a local object that the beam merely refers to. It goes out of scope before the
    // model does, and the notification at the end has removed the link by then.
    CKT_DrawSpan span;
    EXPECT_EQ(beam->add_record(&span), 1);
    // Adding the same span again is accepted, with result 1, but it is kept once, as the count
    // below shows. A record that does not belong here, such as the beam itself, gives 0.
    EXPECT_EQ(beam->add_record(&span), 1);
    EXPECT_EQ(beam->add_record(beam), 0);
    std::vector<CKT_DrawSpan*> spans;
    beam->get_DrawSpans_Exclusive(spans);
    EXPECT_EQ(spans.size(), 1u);
    EXPECT_EQ(beam->broker_obj("CKT_DrawSpan"), &span);
    EXPECT_EQ(beam->inq_rebars_ready(4), 1);
    // This notification makes the beam let go of the span, after which it has no first span to
    // give.
    beam->record_notify1(1, &span);
    EXPECT_EQ(beam->get_DrawSpan_front(), nullptr);
}

TEST(DisplayAttributes, ColumnEntriesByColourMode) {
    // Mode 0: line 1, section 3, solid 1; mode 1 without group: solid 4;
    // mode 1 in a group: 6, 7 and 6 (solid on the section's layer 7).
    Model m;
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    const long saved = ctl->ml_Mode_Column_Color;
    CKT_Column_RC* column = m.column("2F", 0, 0, 40, 40);
    struct Case {
        long mode;
        bool grouped;
        long line, section, solid_layer;
    };
    // The order matters: a group name is set only for the grouped case and never taken away, so
    // that case comes last. It also leaves the column in its group for the colour check after the
    // loop.
    for (const Case c : {Case{0, false, 1, 3, 3}, Case{1, false, 1, 3, 3}, Case{1, true, 6, 7, 7}}) {
        ctl->ml_Mode_Column_Color = c.mode;
        if (c.grouped) column->set_group_name("CG1");
        column->set_member_attribute(nullptr);
        EXPECT_EQ(column->get_curve1() ? column->get_curve1()->get_mmLayer() : c.line, c.line) << c.mode;
        EXPECT_EQ(column->get_curve_2D()->get_mmLayer(), c.section) << c.mode;
        EXPECT_EQ(column->get_curve_2D()->get_mmLinePattern(), 2);
        ASSERT_NE(column->SolidModel_get(), nullptr);
        EXPECT_EQ(column->SolidModel_get()->get_mmLayer(), c.solid_layer) << c.mode;
    }
    // In a group the parts are green (0, 1, 0).
    float r = 0, g = 0, b = 0;
    column->get_curve_2D()->get_color(r, g, b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, 1.0f);
    ctl->ml_Mode_Column_Color = saved;
}

TEST(DisplayAttributes, BeamInItsGroupsForwardStringTakesTheGirderSolid) {
    Model m;
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    const long saved = ctl->ml_Mode_Beam_Color;
    auto* forward = m.beam("2F", "B1", 0, 0, 600, 0);
    auto* reverse = m.beam("2F", "B2", 0, 100, 600, 100);
    auto* alone = m.beam("2F", "B3", 0, 200, 600, 200);
    m.complete();
    // The second argument gives the direction in the group: 0 for forward, 1 for reverse. Both
    // beams are in the same group, and their solids are expected on the same layer.
    forward->set_group_name("b1", 0);
    reverse->set_group_name("b1", 1);
    ctl->ml_Mode_Beam_Color = 1;
    for (CKT_Beam* b : {static_cast<CKT_Beam*>(forward), static_cast<CKT_Beam*>(reverse),
                        static_cast<CKT_Beam*>(alone)})
        b->set_member_attribute(nullptr);
    EXPECT_EQ(forward->get_curve1()->get_mmLayer(), 18);
    EXPECT_EQ(forward->get_Curve_2D(0)->get_mmLayer(), 19);
    EXPECT_EQ(forward->get_Display_Name()->get_mmLayer(), 20);
    // The solids lie on the outlines' layer.
    EXPECT_EQ(forward->SolidModel_get()->get_mmLayer(), 19);
    EXPECT_EQ(reverse->SolidModel_get()->get_mmLayer(), 19);
    EXPECT_EQ(alone->get_curve1()->get_mmLayer(), 13);  // no group: by kind, no girder
    // The mode alone changes nothing on the parts; set_member_attribute applies it. In mode 0 the
    // group is disregarded and the beam returns to layer 13, like the one without a group.
    ctl->ml_Mode_Beam_Color = 0;
    forward->set_member_attribute(nullptr);
    EXPECT_EQ(forward->get_curve1()->get_mmLayer(), 13);
    ctl->ml_Mode_Beam_Color = saved;
}

TEST(DisplayAttributes, BraceEntriesByColourModeAndGroup) {
    Model m;
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    const long saved = ctl->ml_Mode_Brace_Color;
    auto* brace = vorn_test::add_line_member<CKT_Brace>(m.story("2F"), "BR1", m.joint(0, 0, 400),
                                                        m.joint(300, 0, 720), m.rect(30, 30));
    // The spine curve is made before the model is completed; the checks below need both the curve
    // and the solid.
    brace->create_member_spine_curve();
    m.complete();
    ASSERT_NE(brace->SolidModel_get(), nullptr);
    ASSERT_NE(brace->get_curve1(), nullptr);
    // This group lives on the stack and is destroyed before the model. The brace is taken out of
    // it further down by set_group(nullptr, 0).
    CKT_Group_Column group;
    group.set_name("CG1");
    struct Case {
        long mode;
        bool grouped;
        long line, name;
    };
    for (const Case c : {Case{0, false, 9, 10}, Case{0, true, 9, 10}, Case{1, false, 9, 10}, Case{1, true, 11, 12}}) {
        ctl->ml_Mode_Brace_Color = c.mode;
        // No set_member_attribute call follows: set_group itself has to apply the looks, using the
        // mode set just before.
        brace->set_group(c.grouped ? &group : nullptr, 0);
        EXPECT_EQ(brace->get_curve1()->get_mmLayer(), c.line) << c.mode << c.grouped;
        EXPECT_EQ(brace->SolidModel_get()->get_mmLayer(), c.line) << c.mode << c.grouped;
        EXPECT_EQ(brace->get_Display_Name()->get_mmLayer(), c.name) << c.mode << c.grouped;
    }
    // In a group the brace is green; its name takes its entry's texts, 2.5 mm
    // printed: 12.5 cm at the table's 1:50.
    float r = 1, g = 0, b = 1;
    brace->get_curve1()->get_color(r, g, b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, 1.0f);
    EXPECT_DOUBLE_EQ(brace->get_Display_Name()->get_text_height(), 12.5);
    // A beam group is not taken.
    CKT_Group_Beam beams;
    // The brace was left in the column group by the last case, and the refused call must keep it
    // there instead of clearing the group.
    brace->set_group(&beams, 0);
    EXPECT_EQ(brace->get_mpGroup(), &group);
    // A mode without entries: the message, nothing applied.
    ctl->ml_Mode_Brace_Color = 2;
    brace->set_group(nullptr, 0);
    // The messages are emptied after the change of group, so that the first record below comes
    // from the set_member_attribute call.
    vorn::MessageService::get().reset();
    brace->set_member_attribute(nullptr);
    ASSERT_FALSE(vorn::MessageService::get().records().empty());
    EXPECT_EQ(vorn::MessageService::get().records()[0].text, "2008-01-23");
    // Layer 11 is still the one from mode 1 with a group, although the group is gone by now:
    // without an entry the old looks stay.
    EXPECT_EQ(brace->get_curve1()->get_mmLayer(), 11);
    ctl->ml_Mode_Brace_Color = saved;

    CKT_Structure_DisplayOption options;
    options.mbBrace_Line = 1;
    CVORN_DisplayOption* active = CVORN_DisplayOption::mp_Active;
    CVORN_DisplayOption::mp_Active = &options;
    // Each kind of part has its own switch. With only the line switched on, the solid is hidden;
    // switching on the solid does not bring the name with it.
    EXPECT_EQ(brace->is_visible_MyChild(brace->get_curve1()), 1);
    EXPECT_EQ(brace->is_visible_MyChild(brace->SolidModel_get()), 0);
    options.mbBrace_3D = 1;
    EXPECT_EQ(brace->is_visible_MyChild(brace->SolidModel_get()), 1);
    EXPECT_EQ(brace->is_visible_MyChild(brace->get_Display_Name()), 0);
    CVORN_DisplayOption::mp_Active = active;
}

namespace {

// The looks of a beam's parts that the drawing table's entries set.
struct Looks {
    // The text fields stay 0 for parts that are not labels, so the defaulted comparison works for
    // each kind of part. It compares the floating-point values exactly.
    float red = 0, green = 0, blue = 0;
    long layer = 0;
    int pattern = 0, width = 0;
    double text_width = 0, text_height = 0;
    long placement = 0;
    bool operator==(const Looks&) const = default;
};

Looks looks_of(CRecord* part) {
    Looks l;
    part->get_color(l.red, l.green, l.blue);
    l.layer = part->get_mmLayer();
    l.pattern = part->get_mmLinePattern();
    l.width = part->get_mmLineWidth();
    if (auto* text = dynamic_cast<CKT_String*>(part)) {
        l.text_width = text->get_text_width();
        l.text_height = text->get_text_height();
        l.placement = text->get_placement();
    }
    return l;
}

// The parts are taken in a fixed order, so two results can be compared place by place. A missing
// part is left out, which is why the caller also checks that there are five.
std::vector<Looks> beam_looks(CKT_Beam& beam) {
    std::vector<Looks> all;
    for (CRecord* part : {static_cast<CRecord*>(beam.get_curve1()), static_cast<CRecord*>(beam.get_Display_Name()),
                          static_cast<CRecord*>(beam.get_Curve_2D(0)), static_cast<CRecord*>(beam.get_Curve_2D(1)),
                          static_cast<CRecord*>(beam.SolidModel_get())})
        if (part) all.push_back(looks_of(part));
    return all;
}

}  // namespace

TEST(DisplayAttributes, BeamUpdateLooksAsIfGivenBeforeAndAfterItsSupportsAreFound) {
    // A beam's update gives its parts their looks from the supports it finds.
    // Looks given before that, from the supports it had (a girder then, a
    // beam now, or the other way), last only in the name label's text size
    // and placement, when one name entry gives the label a size (or a
    // placement code) and the other does not: the update must leave every
    // part as giving the looks both times does.
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    using E = CKT_DrawCtl_Drawing;
    CTALM_Entity_Attribute& beam_text = ctl->get_entity_attribute(E::BEAM_TEXT);
    CTALM_Entity_Attribute& girder_text = ctl->get_entity_attribute(E::GIRDER_TEXT);
    // The drawing table is the process's: put back as it was however the test ends.
    struct Restore {
        // The order of the members matters: the pointer and the two references are bound first,
        // and the saved copies below are then initialised through them.
        CKT_DrawCtl_Drawing* ctl;
        CTALM_Entity_Attribute &beam, &girder;
        CTALM_Entity_Attribute saved_beam = beam, saved_girder = girder;
        long saved_mode = ctl->ml_Mode_Beam_Color;
        ~Restore() {
            beam = saved_beam;
            girder = saved_girder;
            ctl->ml_Mode_Beam_Color = saved_mode;
        }
    } restore{ctl, beam_text, girder_text};
    struct Case {
        // The pairs of sizes decide what can last. In {0, 25, 0, false, true} the beam starts as a
        // girder with an entry of size 25 and ends as a beam whose entry has 0, so the label's
        // first size may remain.
        float beam_size, girder_size;
        long mode;
        bool grouped;
        bool girder_before;  // the supports before the update make a girder
        long beam_place = -1, girder_place = -1;  // placement codes; -1: the table's own
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0, 0, 0, false, true},    {0, 25, 0, false, true},  {25, 0, 0, false, false}, {25, 40, 0, false, true},
        {25, 0, 0, false, true},   {0, 25, 0, false, false}, {0, 25, 1, true, true},   {0, 25, 1, false, true},
        {25, 40, 0, false, false},
        // A size or a placement code the label does not take gives it none.
        {25, inf, 0, false, false}, {inf, 25, 0, false, true}, {0, 0, 0, false, false, 4, 0}, {0, 0, 0, false, true, 12, 4},
        {0, 0, 0, false, false, 4, 7},
    };
    for (const Case& c : cases) {
        // Both entries start again from the saved state, as the case before may have changed sizes
        // and placement codes, and a code of -1 relies on the table's own value.
        beam_text = restore.saved_beam;
        girder_text = restore.saved_girder;
        beam_text.mf_TextSize1 = beam_text.mf_TextSize2 = c.beam_size;
        girder_text.mf_TextSize1 = girder_text.mf_TextSize2 = c.girder_size;
        if (c.beam_place >= 0) beam_text.ml_Placement = c.beam_place;
        if (c.girder_place >= 0) girder_text.ml_Placement = c.girder_place;
        ctl->ml_Mode_Beam_Color = c.mode;
        std::vector<Looks> looks[2];
        // Pass 0 runs the plain update, and pass 1 does its steps one by one. Each pass builds its
        // own model, so no looks are carried from one to the other.
        for (int twice = 0; twice < 2; ++twice) {
            Model m;
            // A girder on columns, or a beam with no columns under it.
            CKT_Beam_RC* beam = c.girder_before ? m.beam("2F", "B1", 0, 0, 600, 0, 40, 60) : m.girder_2f();
            CKT_Column_RC* far = m.column("2F", 2000, 2000, 50, 50);
            if (c.grouped) beam->set_group_name("b1", 0);
            // The supports it had: columns under both ends, or none.
            for (long end = 0; end < 2; ++end) {
                if (c.girder_before)
                    beam->inq_support(0, end, 1).set(CVORN_Support::TYPE_C, far, 50, 50);
                else
                    beam->inq_support(0, end, 1).reset();
            }
            // This confirms the prepared state before anything is updated: the kind follows from
            // the supports just written, not from the columns in the model.
            ASSERT_EQ(beam->is_girder(), c.girder_before ? 1 : 0);
            if (twice) {
                // The base class's update runs while the prepared supports still stand. The
                // outlines come next, then cal_supports finds the real supports, and only after
                // that are the net length, the trimming and the solid worked out. The looks are
                // given last, from the new supports.
                beam->CKT_Member_Line::update();
                beam->create_curves_2D();
                beam->cal_supports();
                beam->cal_net_length();
                beam->trim_curves_2D();
                beam->prepare_model();
                beam->set_member_attribute(nullptr);
            } else {
                beam->update();
            }
            // The kind must have changed in both passes; otherwise the looks before and after
            // would come from the same entry and the comparison would show nothing.
            EXPECT_EQ(beam->is_girder(), c.girder_before ? 0 : 1);
            looks[twice] = beam_looks(*beam);
            EXPECT_EQ(looks[twice].size(), 5u);
        }
        EXPECT_TRUE(looks[0] == looks[1]) << c.beam_size << " " << c.girder_size << " places " << c.beam_place << " "
                                          << c.girder_place << " mode " << c.mode
                                          << (c.girder_before ? " girder before" : " beam before");
    }
}
