// Floor frames: members in frame order and their links back, the text model
// lines, the story-shear sum, the nesting data of the beam drawings, the
// ordering of frames and beam runs, the story label and the archive.
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <thread>

#include <gtest/gtest.h>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Brace.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_Wall.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "CVORN_ReadContext.h"
#include "KTUI_profile.h"
#include "display_sink_scope.h"
#include "floor_frame_fixtures.h"
#include "temp_dir.h"

namespace {

using floor_frame_test::frame_model;

// Keeps the order of the list, so a comparison with names_of() checks the order as well as the
// contents. A reference whose object is null shows as "?", so an emptied entry makes the
// comparison fail instead of being followed.
std::vector<CString> names(CRecords<CRecordP*>& list) {
    std::vector<CString> out;
    for (CRecordP* p : list.get_list()) out.push_back(p->get_obj() ? p->get_obj()->get_name() : CString("?"));
    return out;
}

// Turns the literals into CString so that both sides of EXPECT_EQ have the same type; vectors of
// different lengths compare unequal, so a missing or surplus member fails too.
std::vector<CString> names_of(std::initializer_list<const char*> list) {
    std::vector<CString> out;
    for (const char* n : list) out.emplace_back(n);
    return out;
}

// Finds the floor frame by story, not by index. The tests call it after a member has gone in
// through the frame's add_record, because that call makes the floor frame when the frame has none
// for the member's story.
CKT_FloorFrame* floor_frame_of(CKT_Frame& frame, CKT_Floor* story) { return frame.inq_floor_frame(story); }


// ---- frame order and links ----------------------------------------------------------

TEST(FloorFrame, ColumnsAndBeamsKeepFrameOrderEqualXGoesAfter) {
    frame_model m;
    // The columns are added in the order 600, 0, 1200, 600, so the sorted result cannot come from
    // the order of adding. C600b has the same x as C600 and was added later, so the list becomes
    // C0, C600, C600b, C1200.
    auto* c600 = m.member<CKT_Column_RC>(*m.upper, "C600", 600, 400, 600, 700);
    auto* c0 = m.member<CKT_Column_RC>(*m.upper, "C0", 0, 400, 0, 700);
    auto* c1200 = m.member<CKT_Column_RC>(*m.upper, "C1200", 1200, 400, 1200, 700);
    auto* c600b = m.member<CKT_Column_RC>(*m.upper, "C600b", 600, 400, 600, 700);
    for (CKT_Column* c : {static_cast<CKT_Column*>(c600), static_cast<CKT_Column*>(c0),
                          static_cast<CKT_Column*>(c1200), static_cast<CKT_Column*>(c600b)})
        EXPECT_EQ(m.frame->add_record(c), 1);
    // Beams by their midpoints: 300, 900, then one whose midpoint is 900 too.
    auto* b2 = m.member<CKT_Beam_RC>(*m.upper, "B2", 600, 700, 1200, 700);
    auto* b1 = m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);
    // Drawn from 1200 back to 600, its midpoint is still (1200 + 600) / 2 = 900. It ties with B2
    // and, being added after it, goes behind it.
    auto* b2b = m.member<CKT_Beam_RC>(*m.upper, "B2b", 1200, 700, 600, 700);
    m.frame->add_record(b2);
    m.frame->add_record(b1);
    m.frame->add_record(b2b);

    // Four columns and three beams of one story share a single floor frame; a second one here
    // would mean that a later member did not find the one already made.
    ASSERT_EQ(m.frame->get_FloorFrames().get_count(), 1);
    CKT_FloorFrame* ff = floor_frame_of(*m.frame, m.upper);
    ASSERT_NE(ff, nullptr);
    EXPECT_EQ(ff->get_name(), "2F");
    EXPECT_EQ(names(ff->get_ColumnPs()), names_of({"C0", "C600", "C600b", "C1200"}));
    EXPECT_EQ(names(ff->get_BeamPs()), names_of({"B1", "B2", "B2b"}));

    // Listed once only.
    EXPECT_EQ(ff->ins_record(*m.frame, b1), 0);
    EXPECT_EQ(ff->ins_record(*m.frame, c0), 0);
    // The refused second insertion of B1 must not have left a second reference behind, so the
    // count is still the three beams added above.
    EXPECT_EQ(ff->get_BeamPs().get_count(), 3);

    // The members point back.
    EXPECT_EQ(b1->get_FloorFrame(), ff);
    EXPECT_EQ(b1->get_frame(), m.frame);
    std::vector<CKT_FloorFrame*> frames_of_column;
    // A column reports its floor frames as a list, where a beam gives a single pointer, so the
    // whole list is compared and a surplus entry would fail.
    c0->inq_FloorFrames(frames_of_column);
    EXPECT_EQ(frames_of_column, std::vector<CKT_FloorFrame*>{ff});
}

TEST(FloorFrame, FrameOrderIsAlongTheFrameLine) {
    frame_model m;
    // A frame line along +y: its x is the global y.
    auto* frame = new CKT_Frame;
    frame->set_name("FY");
    ASSERT_EQ(frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(0, 1000, 0)), 1);
    m.building->get_Frames().add_record(frame);
    // Both ends of each beam have global x = 0, so sorting by global x could not tell them apart;
    // just the position along the frame line can put them in order.
    auto make = [&](const char* name, double y1, double y2) {
        return vorn_test::add_line_member<CKT_Beam_RC>(*m.upper, name, m.joint((std::string(name) + "i").c_str(), 0, y1, 700),
                                                       m.joint((std::string(name) + "j").c_str(), 0, y2, 700), m.section);
    };
    auto* far = make("far", 800, 1000);
    auto* near = make("near", 0, 200);
    // Its ends run backwards from 500 to 300. The midpoints are 100 for near, 400 for middle and
    // 900 for far, which gives the expected order although far is added first.
    auto* middle = make("middle", 500, 300);
    for (CKT_Beam_RC* b : {far, near, middle}) frame->add_record(b);
    EXPECT_EQ(names(frame->inq_floor_frame(m.upper)->get_BeamPs()), names_of({"near", "middle", "far"}));
}

TEST(FloorFrame, BracesAndWalls) {
    frame_model m;
    auto* brace = m.member<CKT_Brace>(*m.upper, "K1", 0, 400, 600, 700);
    auto* w1 = new CKT_Wall;
    w1->set_name("W1");
    m.upper->add_record(w1);
    // A different object with the same name in the same story. It shows that walls are told apart
    // by name, so comparing pointers alone would let this one in.
    auto* w1_again = new CKT_Wall;
    w1_again->set_name("W1");
    m.upper->add_record(w1_again);
    auto* w2 = new CKT_Wall;
    w2->set_name("W2");
    m.upper->add_record(w2);

    // Made by hand instead of through a member, so it has no story until set_mpFloor gives it one.
    // Once it is added to the frame line, the members can be inserted directly and the return
    // value of ins_record checked.
    CKT_FloorFrame* ff = new CKT_FloorFrame;
    ff->set_mpFloor(m.upper);
    m.frame->add_record(ff);
    EXPECT_EQ(ff->ins_record(*m.frame, brace), 1);
    EXPECT_EQ(ff->ins_record(*m.frame, brace), 0);
    // Braces keep no link: the floor frame that lists one is found.
    EXPECT_EQ(brace->get_FloorFrame(), ff);
    EXPECT_EQ(ff->ins_record(*m.frame, w1), 1);
    EXPECT_EQ(w1->get_FloorFrame(), ff);
    // Another wall of a name already listed is not taken.
    EXPECT_EQ(ff->ins_record(*m.frame, w1_again), 0);
    // The refused wall must stay without a link; otherwise it would point to a floor frame that
    // does not list it.
    EXPECT_EQ(w1_again->get_FloorFrame(), nullptr);
    EXPECT_EQ(ff->ins_record(*m.frame, w2), 1);
    EXPECT_EQ(names(ff->get_WallPs()), names_of({"W1", "W2"}));
    // Other records are refused.
    CKT_Structure other;
    EXPECT_EQ(ff->ins_record(*m.frame, &other), 0);
    // A null record is a permitted argument and gives the same 0 as a duplicate or a record of the
    // wrong kind, so a caller cannot tell these cases apart by the result.
    EXPECT_EQ(ff->ins_record(*m.frame, nullptr), 0);
}

TEST(FloorFrame, AddRecordAppendsByKindAndLinksBack) {
    frame_model m;
    auto* beam = m.member<CKT_Beam_RC>(*m.upper, "B1", 600, 700, 1200, 700);
    auto* beam0 = m.member<CKT_Beam_RC>(*m.upper, "B0", 0, 700, 600, 700);
    auto* column = m.member<CKT_Column_RC>(*m.upper, "C1", 0, 400, 0, 700);
    auto* brace = m.member<CKT_Brace>(*m.upper, "K1", 0, 400, 600, 700);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    m.upper->add_record(wall);
    // Belongs to no frame line and has no story, which add_record does not need. It is declared
    // after the model, so it is destroyed first, while the members it lists still exist.
    CKT_FloorFrame ff;
    // add_record gives 0 for the five members it takes and for the null it does not, so its result
    // says nothing about success. The lists have to be looked at instead.
    for (CRecord* r : std::initializer_list<CRecord*>{beam, beam0, column, brace, wall, nullptr})
        EXPECT_EQ(ff.add_record(r), 0);
    // Listed once.
    ff.add_record(beam);
    ff.add_record(brace);
    // Appended at the end, whatever their place along the frame.
    EXPECT_EQ(names(ff.get_BeamPs()), names_of({"B1", "B0"}));
    EXPECT_EQ(names(ff.get_ColumnPs()), names_of({"C1"}));
    EXPECT_EQ(names(ff.get_BracePs()), names_of({"K1"}));
    EXPECT_EQ(names(ff.get_WallPs()), names_of({"W1"}));
    EXPECT_EQ(beam->get_FloorFrame(), &ff);
    EXPECT_EQ(wall->get_FloorFrame(), &ff);
    EXPECT_EQ(ff.is_empty(), 0);

    std::vector<CKT_Beam*> beams;
    // The result is the number of records gathered, here both beams, and the output keeps the
    // order of the list.
    EXPECT_EQ(collect_records_P(ff.get_BeamPs(), beams), 2);
    EXPECT_EQ(beams, (std::vector<CKT_Beam*>{beam, beam0}));
    // Records of another kind are passed over.
    std::vector<CKT_Column*> columns;
    EXPECT_EQ(collect_records_P(ff.get_BeamPs(), columns), 0);
}

TEST(FloorFrame, MembersLeaveAndFloorFramesLetGo) {
    frame_model m;
    auto* b1 = m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);
    auto* b2 = m.member<CKT_Beam_RC>(*m.upper, "B2", 600, 700, 1200, 700);
    auto* c1 = m.member<CKT_Column_RC>(*m.upper, "C1", 0, 400, 0, 700);
    auto* brace = m.member<CKT_Brace>(*m.upper, "K1", 0, 400, 600, 700);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    m.upper->add_record(wall);
    // One call serves each kind: the frame line picks the floor frame by the member's story and
    // the floor frame picks the list by the member's type.
    for (CRecord* r : std::initializer_list<CRecord*>{b1, b2, c1, brace, wall}) m.frame->add_record(r);
    CKT_FloorFrame* ff = floor_frame_of(*m.frame, m.upper);
    ASSERT_NE(ff, nullptr);

    // Taken out one by one.
    EXPECT_EQ(ff->rem_member(b1), 1);
    // Removal works on both sides, taking the reference out of the list and clearing the member's
    // link. The second removal below therefore finds nothing and gives 0.
    EXPECT_EQ(b1->get_FloorFrame(), nullptr);
    EXPECT_EQ(ff->rem_member(b1), 0);
    // Columns go out through a call of their own, and their link is checked through the list from
    // inq_FloorFrames, which must come back empty.
    EXPECT_EQ(ff->rem_column(c1), 1);
    std::vector<CKT_FloorFrame*> of_column;
    c1->inq_FloorFrames(of_column);
    EXPECT_TRUE(of_column.empty());
    EXPECT_EQ(ff->rem_member(brace), 1);
    EXPECT_EQ(ff->rem_member(brace), 0);

    // A beam taken into another floor frame leaves the first one.
    CKT_FloorFrame other;
    other.add_record(b2);
    // B1 was taken out earlier, so B2 was the last beam here. An empty list shows that adding it
    // elsewhere removed the old reference too, which keeps a beam in one floor frame at a time.
    EXPECT_TRUE(ff->get_BeamPs().is_empty());
    EXPECT_EQ(b2->get_FloorFrame(), &other);
    // The same move in the other direction, this time through ins_record: the rule of one floor
    // frame per beam holds for both ways of adding.
    ff->ins_record(*m.frame, b2);
    EXPECT_TRUE(other.get_BeamPs().is_empty());
    EXPECT_EQ(b2->get_FloorFrame(), ff);

    // A beam that goes away leaves its floor frame.
    CRecord::del_record(b2);
    // B2 was the sole entry, so an empty list means that its reference went with it. The pointer
    // b2 must not be used from here on.
    EXPECT_TRUE(ff->get_BeamPs().is_empty());

    // A floor frame that goes lets go of the members it still lists.
    EXPECT_EQ(wall->get_FloorFrame(), ff);
    // The frame line lists no floor frames after this, so the test no longer looks at ff. It reads
    // the wall, which the story holds, and the frame's own count.
    m.frame->empty();
    EXPECT_EQ(wall->get_FloorFrame(), nullptr);
    EXPECT_EQ(m.frame->get_FloorFrames().get_count(), 0);
}

TEST(FloorFrame, EmptyAndNotifications) {
    frame_model m;
    auto* b1 = m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);
    m.frame->add_record(b1);
    CKT_FloorFrame* ff = floor_frame_of(*m.frame, m.upper);
    // Two joints are put in so that the emptying below can be seen to leave them alone.
    ff->get_joints().resize(2);
    // What is asked about is the list, given by its address, and not its contents: the beam list
    // and the empty wall list both count as visible children, while the beam itself does not.
    EXPECT_EQ(ff->is_visible_MyChild(&ff->get_BeamPs()), 1);
    EXPECT_EQ(ff->is_visible_MyChild(&ff->get_WallPs()), 1);
    EXPECT_EQ(ff->is_visible_MyChild(b1), 0);
    // The lists carry Chinese names for their kinds: beam, column, brace (the slanted member) and
    // wall, in that order.
    EXPECT_EQ(ff->get_BeamPs().get_name(), "梁");
    EXPECT_EQ(ff->get_ColumnPs().get_name(), "柱");
    EXPECT_EQ(ff->get_BracePs().get_name(), "斜");
    EXPECT_EQ(ff->get_WallPs().get_name(), "牆");

    // This message leaves the contents as they are and gives 0. The next one gives 1, empties the
    // lists, forgets the story and clears the beam's link.
    EXPECT_EQ(ff->record_notify("ReleasePtr"), 0);
    EXPECT_EQ(ff->is_empty(), 0);
    EXPECT_EQ(ff->record_notify("system_predestory"), 1);
    EXPECT_EQ(ff->is_empty(), 1);
    EXPECT_EQ(ff->get_mpFloor(), nullptr);
    EXPECT_EQ(ff->get_joints().size(), 2u);  // joints stay
    EXPECT_EQ(b1->get_FloorFrame(), nullptr);

    CVORN_MenuItem item("", "CKT_FloorFrame....");
    std::vector<CRecord*> selected;
    EXPECT_EQ(ff->Menuitem_execute(item, selected), 0);
}

TEST(FloorFrame, AssignmentGivesTheCopyItsOwnReferences) {
    frame_model m;
    auto* b1 = m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);
    m.frame->add_record(b1);
    CKT_FloorFrame* ff = floor_frame_of(*m.frame, m.upper);
    ff->get_joints().resize(1);
    ff->get_joints()[0].md_Mp_Sum = 5.0;
    {
        // The copy lives in a block of its own so that it is destroyed before the checks that
        // follow. Those checks would fail if its end took the original's entries or the beam's
        // link with it.
        CKT_FloorFrame copy;
        copy = *ff;
        EXPECT_EQ(names(copy.get_BeamPs()), names_of({"B1"}));
        // The reference objects differ although both lead to B1. With a shared reference, changing
        // one list would reach into the other.
        EXPECT_NE(copy.get_BeamPs().get_at(0), ff->get_BeamPs().get_at(0));
        // The story is shared, not copied: both floor frames point to the same one.
        EXPECT_EQ(copy.get_mpFloor(), m.upper);
        EXPECT_EQ(copy.get_joints()[0].md_Mp_Sum, 5.0);
    }
    // The original keeps its list and the beam its link.
    EXPECT_EQ(names(ff->get_BeamPs()), names_of({"B1"}));
    // The beam has one link, which stays with the original even though the copy listed the beam as
    // well.
    EXPECT_EQ(b1->get_FloorFrame(), ff);

    // A frame line copied gets copies of its floor frames.
    CKT_Frame frame_copy;
    // The copying goes down through the levels: the new frame line holds a new floor frame, and
    // that one has a beam list of its own with the same names.
    frame_copy = *m.frame;
    ASSERT_EQ(frame_copy.get_FloorFrames().get_count(), 1);
    EXPECT_NE(frame_copy.get_FloorFrames().get_at(0), ff);
    EXPECT_EQ(names(frame_copy.get_FloorFrames().get_at(0)->get_BeamPs()), names_of({"B1"}));
}

// ---- text model file ----------------------------------------------------------------

struct talm_file {
    // Members are initialised in the order they are declared, so dir has to stand before path,
    // which is built from it. The control comes after the file it is given and is therefore
    // destroyed first.
    vorn_test::TempDir dir;
    std::string path = dir.file("frame.txt");
    CStdioFile file;
    CVORN_Ctl_CStdioFile ctl;

    // ASSERT_TRUE returns from the function it stands in and so needs one that returns void. A
    // failed open is reported and leaves this helper before the control is tied to the file.
    void open(UINT mode) {
        ASSERT_TRUE(file.Open(path.c_str(), mode | CFile::typeText));
        ctl.init(&file, "$VORN_TALM ", "//", " ,\t", ", ");
    }
    // Opened for reading as a text model file of that version.
    void open_read(const CVORN_Version& version) {
        open(CFile::modeRead);
        // The version belongs to the control, not to the process, and decides how many lines
        // read_talm takes: a floor frame has a wall line from 1.4 on, and none before.
        ctl.set_read_context(CVORN_ReadContext(version));
    }
};

TEST(FloorFrameText, WriteAndReadBack) {
    frame_model m;
    auto* b1 = m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);
    // The blank in this name is also a field separator. The writer has to put the name in quotes,
    // or the beam line would announce two names and hold three.
    auto* b2 = m.member<CKT_Beam_RC>(*m.upper, "B 2", 600, 700, 1200, 700);
    auto* c1 = m.member<CKT_Column_RC>(*m.upper, "C1", 0, 400, 0, 700);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    m.upper->add_record(wall);
    for (CRecord* r : std::initializer_list<CRecord*>{b1, b2, c1, wall}) m.frame->add_record(r);
    CKT_FloorFrame* ff = floor_frame_of(*m.frame, m.upper);

    talm_file t;
    t.open(CFile::modeCreate | CFile::modeWrite);
    // The second argument switches the trailing comments on or off. Both forms go into the same
    // file, so the reading below also proves that the comments make no difference.
    ff->write_talm(t.ctl, 1);
    ff->write_talm(t.ctl, 0);
    // Closing comes before read_bytes so that buffered text has reached the file, and it frees the
    // same CStdioFile to be opened again for reading.
    t.file.Close();
    EXPECT_EQ(vorn_test::read_bytes(t.path),
              "2F  // floor\n"
              "   1 C1  // column\n"
              "   2 B1 \"B 2\"  // beam\n"
              "   0  // brace\n"
              "   1 W1  // wall\n"
              "2F\n"
              "   1 C1\n"
              "   2 B1 \"B 2\"\n"
              "   0\n"
              "   1 W1\n");

    // Any version from 1.4 on would do here, as the lines written above include the one for walls.
    t.open_read(CVORN_Version(2017, 3, 24, 1));
    CKT_FloorFrame back;
    // The read takes five lines, the story and one for each kind, and stops there. The second
    // object can then start at the second "2F" without any search.
    EXPECT_EQ(back.read_talm(t.ctl, m.building.get()), 1);
    EXPECT_EQ(back.get_mpFloor(), m.upper);
    EXPECT_EQ(back.get_name(), "2F");
    EXPECT_EQ(names(back.get_ColumnPs()), names_of({"C1"}));
    EXPECT_EQ(names(back.get_BeamPs()), names_of({"B1", "B 2"}));
    EXPECT_EQ(names(back.get_WallPs()), names_of({"W1"}));
    // The second copy reads the same.
    CKT_FloorFrame second;
    second.read_talm(t.ctl, m.building.get());
    EXPECT_EQ(names(second.get_BeamPs()), names_of({"B1", "B 2"}));
    // The members belong to the building and outlive these two local floor frames, so both let go
    // of them before the scope ends.
    back.empty();
    second.empty();
}

TEST(FloorFrameText, OlderFilesHaveNoWallLine) {
    frame_model m;
    auto* b1 = m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);
    (void)b1;
    talm_file t;
    // Each story has four lines: name, columns, beams, braces. A reader that expected a wall line
    // would use up "1F" for it, and the next read would not start at its story.
    vorn_test::write_bytes(t.path, "2F\n   0\n   1 B1\n   0\n1F\n   0\n   0\n   0\n");
    t.open_read(CVORN_Version(1, 3, 0, 0));
    CKT_FloorFrame ff;
    ff.read_talm(t.ctl, m.building.get());
    EXPECT_EQ(names(ff.get_BeamPs()), names_of({"B1"}));
    // The next floor frame's lines follow at once.
    CKT_FloorFrame next;
    next.read_talm(t.ctl, m.building.get());
    // Landing on 1F proves that the first read stopped after exactly four lines.
    EXPECT_EQ(next.get_mpFloor(), m.lower);
    ff.empty();
}

TEST(FloorFrameText, ReadsOnTwoThreadsEachReadTheirOwnFileVersion) {
    // A file of 1.3 (no wall line) and one of 1.4, each followed by a line
    // of its own, read at the same time on two threads: each control carries
    // its file's version, so each read takes its own lines and stops before
    // the next.
    struct Read {
        // Each thread has its own model, file and control, so the threads meet just in state
        // shared by the whole process. A file version kept there would make one read take the
        // other's number of lines.
        frame_model m;
        talm_file t;
        CVORN_Version version;
        int wrong = 0;
    };
    Read reads[2];
    // The versions lie on both sides of the change at 1.4, so the two reads must take four and
    // five lines for otherwise equal contents.
    reads[0].version = CVORN_Version(1, 3, 0, 0);
    reads[1].version = CVORN_Version(1, 4, 0, 0);
    for (Read& r : reads) r.m.member<CKT_Beam_RC>(*r.m.upper, "B1", 0, 700, 600, 700);
    vorn_test::write_bytes(reads[0].t.path, "2F\n   0\n   1 B1\n   0\nEND\n");
    vorn_test::write_bytes(reads[1].t.path, "2F\n   0\n   1 B1\n   0\n   0\nEND\n");
    // A small starting gate: each thread adds one and then waits until the count is 2, so that
    // neither loop can be over before the other has begun.
    std::atomic<int> ready{0};
    auto read_often = [&ready](Read& r) {
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();
        // Many turns give the two reads many chances to overlap, as a single read is short enough
        // to miss the other one.
        for (int k = 0; k < 200; ++k) {
            r.t.open_read(r.version);
            CKT_FloorFrame ff;
            try {
                ff.read_talm(r.t.ctl, r.m.building.get());
                std::vector<CString> next;
                // Takes the line after the floor frame, which must be "END". A 1.3 read that took
                // five lines would have swallowed it, and a 1.4 read that took four would find "0"
                // here.
                r.t.ctl.read_n_fields(next);
                if (names(ff.get_BeamPs()) != names_of({"B1"}) || next.empty() || next[0] != "END") ++r.wrong;
            } catch (const CString&) {
                // Errors are counted, and the main thread checks the count. An exception that left
                // the thread function would end the whole program, so the text that read_talm
                // throws is caught here.
                ++r.wrong;
            }
            // The same beam is read again on the next turn into a new floor frame, so this one
            // lets go of it first. The file is closed for the same reason: open_read opens it
            // anew.
            ff.empty();
            r.t.file.Close();
        }
    };
    std::thread first(read_often, std::ref(reads[0]));
    std::thread second(read_often, std::ref(reads[1]));
    // Both joins have to come before the checks: wrong is a plain int, and the join makes the
    // thread's last writes visible here.
    first.join();
    second.join();
    EXPECT_EQ(reads[0].wrong, 0);
    EXPECT_EQ(reads[1].wrong, 0);
}

TEST(FloorFrameText, AStoryWithoutColumnsAndBeamsTakesNoMembers) {
    frame_model m;
    m.member<CKT_Brace>(*m.lower, "K1", 0, 0, 600, 400);
    talm_file t;
    // Each count agrees with its names, so the lines themselves are in order. C9 and B9 exist
    // nowhere and cause no error, and K1 is left out although the story has it.
    vorn_test::write_bytes(t.path, "1F\n   1 C9\n   1 B9\n   1 K1\n   0\n");
    t.open_read(CVORN_Version(1, 4, 0, 0));
    CKT_FloorFrame ff;
    ff.read_talm(t.ctl, m.building.get());
    EXPECT_EQ(ff.get_mpFloor(), m.lower);
    EXPECT_EQ(ff.is_empty(), 1);
}

TEST(FloorFrameText, BadLinesThrowTheirText) {
    // In order: a count larger than the names given, a count smaller than them, a count that is no
    // number, a file that ends before the wall line, and a story the building does not have. Apart
    // from the last, the message names the kind and the story.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"2F\n   2 C1\n   0\n   0\n   0\n", "柱數不符: 2F"},
        {"2F\n   0\n   1 B1 B2\n   0\n   0\n", "梁數不符: 2F"},
        {"2F\n   0\n   0\n   x\n   0\n", "斜撐數不符: 2F"},
        {"2F\n   0\n   0\n   0\n", "wall數不符: 2F"},
        {"9F\n   0\n   0\n   0\n   0\n", "no such floor=9F"},
    };
    frame_model m;
    for (const auto& c : cases) {
        talm_file t;
        vorn_test::write_bytes(t.path, c.text);
        t.open_read(CVORN_Version(1, 4, 0, 0));
        CKT_FloorFrame ff;
        try {
            ff.read_talm(t.ctl, m.building.get());
            // Reached just when read_talm did not throw; without it a case that reads without
            // error would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const CString& e) {
            // Find gives -1 when the text is absent, so the message has to contain the expected
            // words but may say more.
            EXPECT_NE(e.Find(c.message), -1) << e.GetString();
        }
    }
}

// The floor frame's lines as peeked, read in one step with the names looked
// up as they stand: where it takes them, the same story, name and members
// as the three steps (parse, look up, settle); where it does not (a quote,
// a NUL, a line that does not fit, a beam or column found in no list), the
// lines are left as they were for the three steps.
TEST(FloorFrameText, LinesReadAsTheyStandAgreeWithTheThreeSteps) {
    // The names are chosen so that lookups can go wrong in different ways: "B 2" needs quotes, and
    // K0 is a brace of the lower story, so it can be asked for from the wrong one.
    frame_model m;
    m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);
    m.member<CKT_Beam_RC>(*m.upper, "B 2", 600, 700, 1200, 700);
    m.member<CKT_Column_RC>(*m.upper, "C1", 0, 400, 0, 700);
    m.member<CKT_Column_RC>(*m.upper, "C2", 600, 400, 600, 700);
    m.member<CKT_Brace>(*m.upper, "K1", 0, 400, 600, 700);
    m.member<CKT_Brace>(*m.lower, "K0", 0, 0, 600, 400);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    m.upper->add_record(wall);
    const struct {
        // The views point into string literals, which last as long as the program, so the table
        // may hold them without copies.
        std::vector<std::string_view> lines;  // as peeked: trimmed, no comment
        bool taken;
    } cases[] = {
        {{"2F", "2 C1 C2", "1 B1", "1 K1", "1 W1"}, true},
        // Commas and tabs separate as blanks do.
        {{"2F ,", "2,C2\tC1", "1 ,B1,", "0", "0"}, true},
        // A name twice, and names of braces and walls the story lacks.
        {{"2F", "2 C1 C1", "0", "2 K9 K0", "1 W9"}, true},
        // A story without columns and beams takes nothing, its counts checked.
        {{"1F", "1 C9", "1 B9", "1 K0", "0"}, true},
        {{"1F", "1 C9", "2 B9", "0", "0"}, false},
        // Quotes and NULs: the names are no plain parts of the line.
        {{"2F", "0", "2 B1 \"B 2\"", "0", "0"}, false},
        {{"\"2F\"", "0", "1 B1", "0", "0"}, false},
        {{"2F", std::string_view("1 C1\0 C2", 8), "0", "0", "0"}, false},
        // A column or beam found in no list (a member of another story, a
        // union's member): settled on the calling thread.
        {{"2F", "1 K0", "0", "0", "0"}, false},
        {{"2F", "1 C1", "1 B9", "0", "0"}, false},
        // Lines that do not fit.
        {{"9F", "0", "0", "0", "0"}, false},
        {{", ,", "0", "0", "0", "0"}, false},
        {{"2F", "2 C1", "0", "0", "0"}, false},
        {{"2F", "0", "0", "x", "0"}, false},
        {{"2F", "", "0", "0", "0"}, false},
        {{"2F", "0", "-1", "0", "0"}, false},
    };
    // The same three separators that talm_file gives its control, so these lines are split as
    // lines of a real file would be.
    const char* const separators = " ,\t";
    for (const CVORN_Version& v : {CVORN_Version(1, 4, 0, 0), CVORN_Version(1, 3, 0, 0)}) {
        // Five lines for 1.4 and four for 1.3. The count is passed along with the lines, so the
        // fifth entry of a case is not looked at for the older version.
        const size_t count = CKT_FloorFrame::talm_line_count(v);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.lines[0]) + " / " + std::string(c.lines[1]) + " / " + std::string(c.lines[2]));
            // Before 1.4 the wall line is none of the floor frame's.
            if (count == 4 && c.lines[4] != std::string_view("0")) continue;
            CKT_FloorFrame::TalmLines steps, views;
            bool parsed = CKT_FloorFrame::parse_talm_lines(c.lines.data(), count, m.building.get(), separators, steps);
            // The names are looked up once the lines have been parsed; find_talm_members has no
            // result of its own, and the settling step tells whether what was found can be used.
            if (parsed) {
                CKT_FloorFrame::find_talm_members(steps);
                parsed = CKT_FloorFrame::settle_talm_members_found(steps);
            }
            // The one-step way gets the same lines and fills a separate result, so nothing left by
            // the three steps can make it look right.
            const bool taken = CKT_FloorFrame::settle_talm_views(c.lines.data(), count, m.building.get(), separators, views);
            EXPECT_EQ(taken, c.taken);
            if (taken) {
                // The check goes one way: what the single step takes, the three steps must take
                // too. A refusal says nothing about them, as they are there to deal with lines
                // such as those with quotes.
                EXPECT_TRUE(parsed);
                EXPECT_EQ(views.story, steps.story);
                EXPECT_EQ(views.name, steps.name);
                EXPECT_EQ(views.take, steps.take);
                EXPECT_EQ(views.members, steps.members);
                EXPECT_TRUE(views.settled);
            } else {
                // A refusal leaves the result as new, with no story, name or members, so a caller
                // can go on to the three steps without clearing anything.
                EXPECT_EQ(views.story, nullptr);
                EXPECT_TRUE(views.name.IsEmpty());
                EXPECT_TRUE(views.members.empty());
                EXPECT_FALSE(views.settled);
            }
        }
    }
}

// ---- story shear ----------------------------------------------------------------------

// Floor frame whose columns answer given plastic shears.
class shear_floor_frame : public CKT_FloorFrame {
public:
    // Read with operator[], which adds 0.0 for a column that has no entry, so a column left out of
    // the table counts as one without shear.
    std::map<CKT_Column*, double> vp, vp_i;

protected:
    // Replaces the lookup of the real shear, so the sum and its projection can be checked with
    // round numbers and without a design run. Both overrides ignore the frame they are given.
    double inq_column_vp(CKT_Column* column, CKT_Frame*) override { return vp[column]; }
    double inq_column_vp_IEnd(CKT_Column* column, CKT_Frame*) override { return vp_i[column]; }
};

TEST(FloorFrameShear, SumOfColumnShearsProjectedOnTheRun) {
    frame_model m;
    auto* c1 = m.member<CKT_Column_RC>(*m.upper, "C1", 0, 400, 0, 700);
    auto* c2 = m.member<CKT_Column_RC>(*m.upper, "C2", 600, 400, 600, 700);
    auto* c3 = m.member<CKT_Column_RC>(*m.upper, "C3", 1200, 400, 1200, 700);
    auto* ff = new shear_floor_frame;
    ff->set_mpFloor(m.upper);
    // The floor frame must belong to the frame line, because the shear is projected with the angle
    // that UShear_calculate_degree leaves there.
    m.frame->add_record(ff);
    EXPECT_EQ(ff->UShear_inq_shear(), 0.0);  // no joints

    // C2 is negative on purpose. The sizes add up to 12000 + 8000 + 5000 = 25000, while a sum with
    // signs would give 9000.
    ff->vp = {{c1, 12000.0}, {c2, -8000.0}, {c3, 5000.0}};
    ff->vp_i = {{c1, -3000.0}, {c2, 4000.0}, {c3, 0.0}};
    for (CKT_Column* c : {static_cast<CKT_Column*>(c1), static_cast<CKT_Column*>(c2), static_cast<CKT_Column*>(c3)}) {
        CVORN_Frame_Joint joint;
        // The sum runs over the joints and takes the column below each one. The other pointers of
        // the joint play no part here.
        joint.mp_Column_Down = c;
        ff->get_joints().push_back(joint);
    }
    ff->get_joints().push_back(CVORN_Frame_Joint());  // a joint without a column below adds nothing

    // The run at 30 degrees to the frame line: (12 + 8 + 5) tf x cos 30 =
    // 21.651 tf.
    m.frame->UShear_calculate_degree(30.0 * std::numbers::pi / 180.0);
    // 25000 x cos 30 = 25000 x 0.8660254 = 21650.635.
    EXPECT_NEAR(ff->UShear_inq_shear(), 21650.635, 0.001);
    // At 150 degrees the line is as far from the run, the other way round.
    m.frame->UShear_calculate_degree(150.0 * std::numbers::pi / 180.0);
    // Both start at 0, which neither expected value matches, so a call that wrote nothing would
    // fail.
    double sign = 0, angle = 0;
    m.frame->UShear_get_params(sign, angle);
    EXPECT_EQ(sign, -1.0);
    // 180 - 150 = 30: the angle is folded back and the reversal goes into the sign. The shear uses
    // the folded angle, so it comes out the same as at 30 degrees and not negative.
    EXPECT_NEAR(angle, 30.0, 1e-9);
    EXPECT_NEAR(ff->UShear_inq_shear(), 21650.635, 0.001);
    // Along the line the whole sum counts.
    m.frame->UShear_calculate_degree(0.0);
    EXPECT_NEAR(ff->UShear_inq_shear(), 25000.0, 1e-9);

    // The outputs start with an entry each, which must be gone afterwards: the call replaces the
    // contents and does not append to them.
    std::vector<CKT_Column*> columns{c3};
    std::vector<double> shears{1.0};
    ff->UShear_inq_shears_IEnd(columns, shears);
    // There is one entry per joint, with a null column and 0.0 for the joint without a column
    // below. An index into either list is therefore also the index of the joint, but the column
    // has to be checked before use.
    EXPECT_EQ(columns, (std::vector<CKT_Column*>{c1, c2, c3, nullptr}));
    EXPECT_EQ(shears, (std::vector<double>{3000.0, 4000.0, 0.0, 0.0}));
}

TEST(FloorFrameShear, AnglesOfTheFrameToTheRun) {
    const struct {
        // The angle is folded into 0 to 90 and the sign tells whether the two directions are
        // opposed: 200 gives 200 - 180 = 20 with -1, and -45 gives 45 with +1. At exactly 90 the
        // sign stays +1.
        double degrees, sign, angle;
    } cases[] = {{0, 1, 0}, {30, 1, 30}, {90, 1, 90}, {150, -1, 30}, {200, -1, 20}, {-45, 1, 45}};
    CKT_Frame frame;
    frame.init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(500, 0, 0));
    for (const auto& c : cases) {
        // The input is in radians, while UShear_get_params gives degrees.
        frame.UShear_calculate_degree(c.degrees * std::numbers::pi / 180.0);
        double sign = 0, angle = 0;
        frame.UShear_get_params(sign, angle);
        EXPECT_EQ(sign, c.sign) << c.degrees;
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.degrees;
    }
}

TEST(FloorFrameShear, ColumnsWithoutStoryShearRecordsGiveZero) {
    frame_model m;
    auto* c1 = m.member<CKT_Column_RC>(*m.upper, "C1", 0, 400, 0, 700);
    m.frame->add_record(c1);
    // A plain floor frame this time, so the real lookups run and meet a column for which no shear
    // has been worked out.
    CKT_FloorFrame* ff = floor_frame_of(*m.frame, m.upper);
    CVORN_Frame_Joint joint;
    joint.mp_Column_Down = c1;
    ff->get_joints().push_back(joint);
    // Collects the errors raised while it is in scope. The count of 0 at the end shows that a
    // column without records is an ordinary case and is not reported.
    CVORN_Error::Capture capture;
    EXPECT_EQ(ff->UShear_inq_shear(), 0.0);
    std::vector<CKT_Column*> columns;
    std::vector<double> shears;
    ff->UShear_inq_shears_IEnd(columns, shears);
    // The column still has its entry, with 0.0, so the list keeps step with the joints even when
    // there is nothing to report. The assertion also guards the index below.
    ASSERT_EQ(shears.size(), 1u);
    EXPECT_EQ(shears[0], 0.0);
    EXPECT_EQ(capture.count(), 0u);
}

// ---- beam drawings and nesting ---------------------------------------------------------

TEST(FloorFrameNesting, ModeOneOnlyClears) {
    CKT_FloorFrame ff;
    // Three spans are put in so that there is something to clear.
    ff.get_nesting_spans().resize(3);
    ff.prepare_nesting_data(1, 1.0);
    EXPECT_TRUE(ff.get_nesting_spans().empty());
    // The extents are 0 in this mode, unlike mode 0, where they keep their search limits when no
    // beam is taken.
    EXPECT_EQ(ff.get_extent_min().x, 0.0);
    EXPECT_EQ(ff.get_extent_max().x, 0.0);
}

TEST(FloorFrameNesting, OnlyMarkedRcBeamsGetSpans) {
    frame_model m;
    auto* unmarked = m.member<CKT_Beam_RC>(*m.upper, "B0", 0, 700, 600, 700);
    auto* steel = m.member<CKT_Beam_ST>(*m.upper, "S1", 600, 700, 1200, 700);
    // The mark has to be taken off by hand, as B1 below gets its span without any call to set it.
    // This beam fails on its mark and S1 on its kind.
    unmarked->set_Mark_Drawing(0);
    m.frame->add_record(unmarked);
    m.frame->add_record(steel);
    CKT_FloorFrame* ff = floor_frame_of(*m.frame, m.upper);

    // No beam kept: the extents stay at the largest doubles.
    ff->prepare_nesting_data(0, 1.0);
    EXPECT_TRUE(ff->get_nesting_spans().empty());
    // The smallest corner starts at the largest double and the largest corner at its negative, so
    // that the first beam replaces both. Code that uses the extents has to allow for these values
    // when no span was made.
    EXPECT_EQ(ff->get_extent_min().x, 1.7976931348623157e308);
    EXPECT_EQ(ff->get_extent_min().z, 1.7976931348623157e308);
    EXPECT_EQ(ff->get_extent_max().y, -1.7976931348623157e308);

    // A marked RC beam drawn at scale 2: its ends in frame coordinates,
    // halved; end i on the left as its frame direction says.
    auto* b1 = m.member<CKT_Beam_RC>(*m.upper, "B1", 1200, 700, 1800, 700);
    m.frame->add_record(b1);
    auto* b2 = m.member<CKT_Beam_RC>(*m.upper, "B2", 2400, 700, 1800, 700);
    // With direction 0 the left end is j. B2 runs from 2400 to 1800, so its left is 1800 / 2 = 900
    // and its right is 2400 / 2 = 1200.
    b2->set_FrameDirection(0);
    m.frame->add_record(b2);
    ff->prepare_nesting_data(0, 2.0);
    // Four beams are listed but two are drawn. A span's index is therefore not the beam's index in
    // the list, and the way back to the beam is mp_Beam.
    ASSERT_EQ(ff->get_nesting_spans().size(), 2u);
    const CKT_Nesting_Span& s1 = ff->get_nesting_spans()[0];
    EXPECT_EQ(s1.mp_Beam, b1);
    // 1200 / 2 = 600 and, below, 700 / 2 = 350: both the place along the frame and the height are
    // divided by the scale.
    EXPECT_EQ(s1.mo_Left.x, 600.0);
    EXPECT_EQ(s1.mo_Left.y, 350.0);
    EXPECT_EQ(s1.mo_Right.x, 900.0);
    EXPECT_EQ(s1.ml_Status, CKT_Nesting_Span::STATUS_FREE);
    const CKT_Nesting_Span& s2 = ff->get_nesting_spans()[1];
    EXPECT_EQ(s2.mo_Left.x, 900.0);
    EXPECT_EQ(s2.mo_Right.x, 1200.0);
}

TEST(FloorFrameNesting, RangesOfFreeAndEngagedSpans) {
    CKT_FloorFrame ff;
    auto& spans = ff.get_nesting_spans();
    spans.resize(5);
    const int statuses[] = {0, 1, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        // The spans are filled by hand, which needs no beams: the range queries look at the status
        // and get_x_min at the box.
        spans[static_cast<size_t>(i)].ml_Status = statuses[i];
        spans[static_cast<size_t>(i)].mo_Box_Min.x = 100.0 * i;
    }
    // Both start at 9, an index that no span has, so a value that was not written shows up.
    long first = 9, last = 9;
    EXPECT_EQ(ff.get_range_engaged(first, last), 1);
    // The range goes from the first engaged span to the last, 1 to 3, and runs across span 2
    // whatever its status. A caller that wants engaged spans alone still has to check each one.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(ff.get_range_possible(first, last), 1);
    // Free spans stand at both ends, so the possible range covers all five.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(ff.get_x_min(3), 300.0);

    for (auto& s : spans) s.ml_Status = CKT_Nesting_Span::STATUS_MARRIED;
    EXPECT_EQ(ff.get_range_possible(first, last), 0);
    // When no span qualifies, both ends are set to -1 and the result is 0. The result must be
    // checked before the ends are used as indices.
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(ff.get_range_engaged(first, last), 0);

    CVORN_Error::Capture capture;
    // With five spans the valid indices are 0 to 4, so 5 is just past the end and -1 just before
    // the start. Each gives 0.0 and reports one error, hence the count of 2.
    EXPECT_EQ(ff.get_x_min(5), 0.0);
    EXPECT_EQ(ff.get_x_min(-1), 0.0);
    EXPECT_EQ(capture.count(), 2u);
}

TEST(FloorFrameNesting, OneDrawingPerRunOfConnectedRcBeams) {
    frame_model m;
    // The joints are made first and shared, because the connection is judged by them: B1 and B2
    // both use J1, whereas member() would give each beam joints of its own.
    CKT_Joint* j0 = m.joint("J0", 0, 0, 700);
    CKT_Joint* j1 = m.joint("J1", 600, 0, 700);
    CKT_Joint* j2 = m.joint("J2", 1200, 0, 700);
    CKT_Joint* j3 = m.joint("J3", 1500, 0, 700);
    CKT_Joint* j4 = m.joint("J4", 2100, 0, 700);
    auto* b1 = vorn_test::add_line_member<CKT_Beam_RC>(*m.upper, "B1", j0, j1, m.section);
    auto* b2 = vorn_test::add_line_member<CKT_Beam_RC>(*m.upper, "B2", j1, j2, m.section);
    auto* s = vorn_test::add_line_member<CKT_Beam_ST>(*m.upper, "S1", j2, j3, m.section);
    auto* b3 = vorn_test::add_line_member<CKT_Beam_RC>(*m.upper, "B3", j3, j4, m.section);
    for (CKT_Beam* b : std::initializer_list<CKT_Beam*>{b1, b2, s, b3}) m.frame->add_record(b);
    CKT_FloorFrame* ff = floor_frame_of(*m.frame, m.upper);

    EXPECT_EQ(b1->is_connected(b2, 1), 1);
    // B2 ends at J2 and B3 starts at J3. The steel beam bridges the gap but is not looked at here,
    // as just the two beams given are compared.
    EXPECT_EQ(b2->is_connected(b3, 1), 0);
    EXPECT_EQ(b2->is_connected(b3, 0), 0);
    EXPECT_EQ(b2->is_connected(nullptr, 1), 0);

    std::vector<CKT_DrawBeams*> drawings;
    // The result is 0 although two drawings are made, so the number has to be taken from the list.
    EXPECT_EQ(ff->create_DrawBeams(drawings), 0);
    EXPECT_EQ(drawings.size(), 2u);  // B1-B2, then B3 (the steel beam is no RC run)
    // The drawings belong to the caller, who has to delete them. The list is cleared afterwards so
    // that the next call does not start with dead pointers.
    for (CKT_DrawBeams* d : drawings) delete d;

    CKT_FloorFrame empty;
    drawings.clear();
    empty.create_DrawBeams(drawings);
    EXPECT_TRUE(drawings.empty());
}

TEST(FloorFrameNesting, RunsMergeAtASharedJointWhenParallel) {
    frame_model m;
    CKT_Joint* j0 = m.joint("J0", 0, 0, 700);
    CKT_Joint* j1 = m.joint("J1", 600, 0, 700);
    CKT_Joint* j2 = m.joint("J2", 1200, 10, 700);
    auto* b1 = vorn_test::add_line_member<CKT_Beam_RC>(*m.upper, "B1", j0, j1, m.section);
    auto* b2 = vorn_test::add_line_member<CKT_Beam_RC>(*m.upper, "B2", j1, j2, m.section);
    auto* other_frame = new CKT_Frame;
    other_frame->set_name("F2");
    // The second frame line follows B2, which bends off at J1, so the two beams lie in different
    // frames and meet at one joint.
    other_frame->init_data(MKT_Vector3d(600, 0, 0), MKT_Vector3d(1200, 10, 0));
    m.building->get_Frames().add_record(other_frame);
    m.frame->add_record(b1);
    other_frame->add_record(b2);
    CKT_FloorFrame* a = floor_frame_of(*m.frame, m.upper);
    CKT_FloorFrame* b = floor_frame_of(*other_frame, m.upper);

    // The angles come from this table and not from the beams' geometry, so one entry can be
    // changed to test the angle alone. 180.5 is B2 seen the other way round, half a degree off.
    std::map<CKT_Beam*, double> angles{{b1, 0.0}, {b2, 180.5}};
    EXPECT_EQ(a->can_merge(1, 0, b, angles), 1);  // B1's j end is B2's i end
    // End i of B1 is J0, which B2 does not use, so good angles alone are not enough.
    EXPECT_EQ(a->can_merge(0, 0, b, angles), 0);
    angles[b2] = 45.0;
    // The joint is still shared, but at 45 degrees the runs are not parallel.
    EXPECT_EQ(a->can_merge(1, 0, b, angles), 0);

    // Two more reasons to refuse: a floor frame of another story, then one of the same story that
    // has no beams and so no end joint to compare.
    CKT_FloorFrame lower;
    lower.set_mpFloor(m.lower);
    EXPECT_EQ(a->can_merge(1, 0, &lower, angles), 0);
    CKT_FloorFrame no_beams;
    no_beams.set_mpFloor(m.upper);
    EXPECT_EQ(a->can_merge(1, 0, &no_beams, angles), 0);
}

TEST(FloorFrameNesting, ParallelAngles) {
    const struct {
        // Half turns do not count: 10 and 190.5 differ by 180 + 0.5 and pass, and -90 and 270
        // differ by a full turn. The limit itself is outside, as 0.9 passes and 1.0 does not.
        double a, b;
        int parallel;
    } cases[] = {{0, 0.9, 1}, {0, 1.0, 0}, {10, 190.5, 1}, {-90, 270, 1}, {359.5, 0.2, 0}, {0, 90, 0}};
    for (const auto& c : cases) EXPECT_EQ(CKT_Frame::is_parallel2(c.a, c.b), c.parallel) << c.a << " " << c.b;
}

// ---- ordering by beam names -----------------------------------------------------------

TEST(FloorFrameOrder, BeamRunsByPrefixRankNumberAndName) {
    frame_model m;
    CKT_DrawCtl_Beam* ctl = m.building->get_DrawCtl_Beam();
    // The position in this list is the rank, so G has 0 and B has 1, and a smaller rank comes
    // first.
    ctl->get_Rank_Prefixes() = {CString("G"), CString("B")};
    ctl->set_Rank_Excluded("'");
    // Numbers the beams across all runs, so that each has a stretch of its own: the first from 0
    // to 500, the next from 1000 to 1500, and so on.
    int n = 0;
    // Gives back the beams themselves, as names such as G3 and B9 occur in several runs and could
    // not be used to find the right one again.
    auto run = [&](std::initializer_list<const char*> names) {
        std::vector<CKT_Beam_RC*> beams;
        for (const char* name : names) {
            const double x = 1000.0 * n++;
            beams.push_back(m.member<CKT_Beam_RC>(*m.upper, name, x, 700, x + 500, 700));
        }
        return beams;
    };
    const struct {
        // Comparing the numbers as numbers matters for G2 and G10: 2 is less than 10, while as
        // text "G10" would come first. In the mixed run, G7 beats B4, and G3 then beats G7.
        std::vector<CKT_Beam_RC*> a, b;
        int a_less, b_less;
    } cases[] = {
        {run({"G5"}), run({"B3"}), 1, 0},           // the first prefix ranks first
        {run({"G2"}), run({"G10"}), 1, 0},          // then the smaller number
        {run({"G1a"}), run({"G1b"}), 1, 0},         // then the name
        {run({"B4", "G7"}), run({"G3"}), 0, 1},     // a run ranks by its best name
        {run({"X1"}), run({"B9"}), 0, 1},           // an unranked name comes last
        {run({"G1'"}), run({"B9"}), 0, 1},          // so does an excluded one
        {run({"X1"}), run({"Y1"}), 0, 0},           // two unranked runs are equal
        {run({"G3"}), run({"G3"}), 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto a = cases[i].a, b = cases[i].b;
        // Asked both ways round, because a sort needs an order in which two runs never both come
        // first. Equal runs answer 0 in both directions.
        EXPECT_EQ(CKT_FloorFrame::compare_by_beam_GroupName2(a, b), cases[i].a_less) << i;
        EXPECT_EQ(CKT_FloorFrame::compare_by_beam_GroupName2(b, a), cases[i].b_less) << i;
    }
}

TEST(FloorFrameOrder, FloorFramesByTheirFramesRank) {
    frame_model m;
    m.building->get_DrawCtl_Beam()->get_Rank_Prefixes() = {CString("G"), CString("B")};
    auto* second = new CKT_Frame;
    second->set_name("F2");
    second->init_data(MKT_Vector3d(0, 800, 0), MKT_Vector3d(1000, 800, 0));
    m.building->get_Frames().add_record(second);
    // The first frame line gets the B beam and the second the G beam, so the expected order is the
    // reverse of the order in which the frames were made.
    m.frame->add_record(m.member<CKT_Beam_RC>(*m.upper, "B2", 0, 700, 600, 700));
    second->add_record(vorn_test::add_line_member<CKT_Beam_RC>(*m.upper, "G4", m.joint("a", 0, 800, 700),
                                                               m.joint("b", 600, 800, 700), m.section));
    CKT_FloorFrame* f1 = floor_frame_of(*m.frame, m.upper);
    CKT_FloorFrame* f2 = floor_frame_of(*second, m.upper);
    EXPECT_EQ(CKT_FloorFrame::compare_by_beam_GroupName(f2, f1), 1);
    EXPECT_EQ(CKT_FloorFrame::compare_by_beam_GroupName(f1, f2), 0);

    long rank = 0, number = 0;
    second->rank_1_beam_name(1, 0, 0, rank, number);  // "2F" is the first story
    // G is the first prefix, hence rank 0, and the number is the 4 of "G4".
    EXPECT_EQ(rank, 0);
    EXPECT_EQ(number, 4);
    second->rank_1_beam_name(1, 1, 1, rank, number);  // nothing on "1F"
    // Without a ranked beam in the stories asked for, both results are RANK_NONE, the marker for a
    // missing rank.
    EXPECT_EQ(rank, CKT_FloorFrame::RANK_NONE);
    EXPECT_EQ(number, CKT_FloorFrame::RANK_NONE);
}

// ---- story label ------------------------------------------------------------------------

TEST(FloorFrameLabel, StoryNameAtTheFirstBeamsLeftEnd) {
    frame_model m;
    floor_frame_test::text_sink sink;
    // Declared after the sink, so the scope ends first and drawing no longer leads to the sink by
    // the time it is destroyed.
    display_sink_scope scope(&sink);
    auto* ff = new CKT_FloorFrame;
    ff->set_mpFloor(m.upper);
    m.frame->add_record(ff);
    ff->disp_ele();
    EXPECT_TRUE(sink.texts.empty());  // neither beams nor columns

    auto* column = m.member<CKT_Column_RC>(*m.upper, "C1", 300, 400, 300, 700);
    // With no beam yet, the label falls back to the column, so a floor frame with columns alone
    // still shows its story.
    ff->ins_record(*m.frame, column);
    ff->disp_ele();
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0].text, "2F");
    EXPECT_EQ(sink.texts[0].origin.z, 700.0);  // the column's top joint
    EXPECT_EQ(sink.texts[0].placement, 8);

    auto* beam = m.member<CKT_Beam_RC>(*m.upper, "B1", 600, 700, 0, 700);
    // B1 runs from x = 600 to x = 0, and direction 0 makes end j the left one. The label must
    // therefore move to x = 0, not to 600.
    beam->set_FrameDirection(0);
    ff->ins_record(*m.frame, beam);
    // The callback gets the frame's own floor label as an untyped pointer, so it has to be cast to
    // the right type. Renaming it here shows afterwards that it is the object that get_Label_Floor
    // gives.
    ff->disp_floor_name([](void* label) { static_cast<CKT_String*>(label)->set_name("drawn"); });
    EXPECT_TRUE(sink.texts.size() == 1u);  // the callback drew instead
    EXPECT_EQ(m.frame->get_Label_Floor().get_name(), "drawn");
    EXPECT_EQ(m.frame->get_Label_Floor().get_position().x, 0.0);  // end j: the left end
    // The text was set before the callback ran, so the callback finds a label that is ready to
    // draw, and renaming the label does not change it.
    EXPECT_EQ(m.frame->get_Label_Floor().get_string(), "2F");
}

// ---- archive ---------------------------------------------------------------------------

TEST(FloorFrameArchive, RoundTripWithTheStory) {
    frame_model m;
    auto* b1 = m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);
    auto* c1 = m.member<CKT_Column_RC>(*m.upper, "C1", 0, 400, 0, 700);
    auto* c2 = m.member<CKT_Column_RC>(*m.upper, "C2", 600, 400, 600, 700);
    auto* brace = m.member<CKT_Brace>(*m.upper, "K1", 0, 400, 600, 700);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    m.upper->add_record(wall);
    for (CRecord* r : std::initializer_list<CRecord*>{b1, c1, c2, brace, wall}) m.frame->add_record(r);
    CKT_FloorFrame* ff = floor_frame_of(*m.frame, m.upper);
    CVORN_Frame_Joint joint;
    // Two different columns above and below, so that a mix-up of the two pointers would show. The
    // left beam stays null to test that a missing one comes back null.
    joint.mp_Column_Up = c1;
    joint.mp_Column_Down = c2;
    joint.mp_Beam_R = b1;
    joint.md_Mp_Sum = 123.5;
    joint.md_Reserved = -1.0;
    joint.mo_Text_Beams = "Mpr";
    joint.mo_Text_Check = "OK";
    // Set to 0 because a new joint has 1 here: the 1 found after loading shows that the value was
    // not kept in the file.
    joint.ml_Flag = 0;
    ff->get_joints() = {joint, CVORN_Frame_Joint()};
    // Fills the spans and the extents together, so the end of the test can tell the two apart: the
    // extents come back and the spans do not.
    ff->prepare_nesting_data(0, 1.0);
    m.frame->UShear_calculate_degree(0.5);

    // The story and the frame line in one file, as the model file holds
    // them; the members' joints and sections are not in it.
    CVORN_XAR::get().XAR_clear();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m.upper->Serialize(ar);
        m.frame->Serialize(ar);
        ar.Close();
    }
    // The table is cleared between writing and reading, so that the loaded pointers are matched
    // with the loaded objects and not with entries left from the writing.
    CVORN_XAR::get().XAR_clear();
    // The story is declared before the frame line and so outlives it: at the end of the test the
    // frame lets go of members that still exist.
    CKT_Floor story;
    CKT_Frame frame;
    {
        // The errors raised while loading are kept here and not checked, since the file lacks
        // objects that its members refer to.
        CVORN_Error::Capture capture;
        CMemFile in(file.Detach());
        CArchive ar(&in, CArchive::load);
        // The objects must be read in the order they were written, story first, as the archive is
        // one run of bytes. No bytes may be left after both.
        story.Serialize(ar);
        frame.Serialize(ar);
        EXPECT_EQ(ar.bytes_left(), 0u);
        // Pointers between records wait until all objects have been read and are filled in here.
        // Nothing above this call may follow them, and the table is needed until it is done.
        CVORN_XAR::get().XAR_set_waiting_pointers();
        CVORN_XAR::get().XAR_clear();
    }
    double sign = 0, angle = 0, sign0 = 0, angle0 = 0;
    frame.UShear_get_params(sign, angle);
    m.frame->UShear_get_params(sign0, angle0);
    EXPECT_EQ(angle, angle0);
    EXPECT_EQ(frame.get_name(), "F1");
    // Stops the test when the count is wrong, as the next line takes entry 0.
    ASSERT_EQ(frame.get_FloorFrames().get_count(), 1);
    CKT_FloorFrame* back = frame.get_FloorFrames().get_at(0);
    // Compared by address: the floor frame must point to the loaded story, not to one of the same
    // name in the model that was saved.
    EXPECT_EQ(back->get_mpFloor(), &story);
    EXPECT_EQ(back->get_ancestor(RUNTIME_CLASS(CKT_Frame)), &frame);
    CKT_Beam* b1_back = story.get_beam("B1");
    CKT_Column* c1_back = story.get_column("C1");
    CKT_Column* c2_back = story.get_column("C2");
    ASSERT_NE(b1_back, nullptr);
    EXPECT_EQ(names(back->get_BeamPs()), names_of({"B1"}));
    // The name alone would also fit the beam of the saved model, so the address is compared with
    // the beam found in the loaded story.
    EXPECT_EQ(back->get_BeamPs().get_at(0)->get_obj(), b1_back);
    EXPECT_EQ(names(back->get_ColumnPs()), names_of({"C1", "C2"}));
    EXPECT_EQ(back->get_BracePs().get_at(0)->get_obj(), story.get_brace("K1"));
    EXPECT_EQ(back->get_WallPs().get_at(0)->get_obj(), story.get_wall("W1"));
    // The members' links back are restored with the pointers.
    EXPECT_EQ(b1_back->get_FloorFrame(), back);
    EXPECT_EQ(story.get_wall("W1")->get_FloorFrame(), back);
    std::vector<CKT_FloorFrame*> of_column;
    c1_back->inq_FloorFrames(of_column);
    EXPECT_EQ(of_column, std::vector<CKT_FloorFrame*>{back});

    // The second joint is a default one, so this also covers a joint without members; the
    // assertion keeps the reference below valid.
    ASSERT_EQ(back->get_joints().size(), 2u);
    const CVORN_Frame_Joint& j = back->get_joints()[0];
    EXPECT_EQ(j.mp_Column_Up, c1_back);
    EXPECT_EQ(j.mp_Column_Down, c2_back);
    EXPECT_EQ(j.mp_Beam_R, b1_back);
    EXPECT_EQ(j.mp_Beam_L, nullptr);
    EXPECT_EQ(j.md_Mp_Sum, 123.5);
    EXPECT_EQ(j.md_Reserved, -1.0);
    EXPECT_EQ(j.mo_Text_Beams, "Mpr");
    EXPECT_EQ(j.mo_Text_Check, "OK");
    EXPECT_EQ(j.ml_Flag, 1);  // the switch is not stored
    EXPECT_EQ(back->get_extent_min().x, ff->get_extent_min().x);
    EXPECT_EQ(back->get_extent_max().y, ff->get_extent_max().y);
    EXPECT_TRUE(back->get_nesting_spans().empty());  // nesting data is not stored
}

TEST(FloorFrameArchive, ACountBeyondTheFileThrows) {
    CKT_FloorFrame ff;
    // One joint, so that the file holds a count of 1 followed by the bytes of a single joint.
    ff.get_joints().resize(1);
    std::string bytes = floor_frame_test::store(ff);
    // The joint count sits before the joint and the two extents.
    const size_t count_at = bytes.size() - 48 - (6 * 8 + 16 + 4) - 4;
    // The count starts 48 + 68 + 4 = 120 bytes before the end, and its first byte is the lowest,
    // so 1 becomes 64 while the data of one joint follows. The offset is worked out by hand and
    // has to follow any change to the stored form of a joint or to what is written after it.
    bytes[count_at] = static_cast<char>(0x40);
    CKT_FloorFrame back;
    CVORN_XAR::get().XAR_clear();
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    // The count is held against what the file can still contain, and the load stops with a message
    // before it trusts the 64.
    EXPECT_THROW(back.Serialize(ar), CString);
    // The load was broken off halfway, so its entries are removed from the shared table before
    // another test uses it.
    CVORN_XAR::get().XAR_clear();
}

TEST(FrameParameters, ProfileRoundTrip) {
    CKT_Parameters_Frame p;
    // Mode 0 loads. Nothing has been stored yet, so the values that follow are the defaults.
    p.profile_io(0);
    EXPECT_EQ(p.md_Degree_Parallel, 1.0);
    EXPECT_EQ(p.md_Normal_Deviation, 4.0);
    EXPECT_EQ(p.ml_Check_Member_Line, 1);
    EXPECT_EQ(p.md_Str_Size_H, 100.0);
    EXPECT_EQ(p.ml_Str_Color, 0x0000FF00u);

    p.md_Degree_Parallel = 2.5;
    p.ml_Check_Member_Line = 0;
    p.md_Str_Size_W = 80.0;
    p.ml_Arrow_Color = 0x00FF0000u;
    // Mode 1 stores. The values changed above all differ from their defaults, so a value that was
    // not stored would come back as the default and fail.
    EXPECT_EQ(p.profile_io(1), 1);
    // A new object is needed, because p has already loaded once and would not read the profile
    // again.
    CKT_Parameters_Frame back;
    back.profile_io(0);
    EXPECT_EQ(back.md_Degree_Parallel, 2.5);
    EXPECT_EQ(back.ml_Check_Member_Line, 0);
    EXPECT_EQ(back.md_Str_Size_W, 80.0);
    EXPECT_EQ(back.ml_Arrow_Color, 0x00FF0000u);
    // Colours are stored as decimal numbers: 0x00FF0000 is 255 x 65536 = 16711680. The next check
    // shows that a double is written with five decimals.
    EXPECT_EQ(ini_read("CKT_Frame", "Arrow_Color"), "16711680");
    EXPECT_EQ(ini_read("CKT_Frame", "Tolerance.Degree_Parallel"), "2.50000");
    EXPECT_EQ(ini_read("CKT_Frame", "Check_Member_Line"), "0");
    // A second load in the same object reads nothing.
    p.md_Degree_Parallel = 7.0;
    p.profile_io(0);
    EXPECT_EQ(p.md_Degree_Parallel, 7.0);
    // Other modes neither read nor write.
    EXPECT_EQ(p.profile_io(2), 1);
    // p holds 7.0 by now, so the stored 2.50000 proves that mode 2 wrote nothing even though it
    // gave 1.
    EXPECT_EQ(ini_read("CKT_Frame", "Tolerance.Degree_Parallel"), "2.50000");
    // In the Windows profile call of this form a null key removes the whole section, so the
    // changed values do not stay behind for tests that expect the defaults.
    WritePrivateProfileStringKT("CKT_Frame", nullptr, nullptr, nullptr);
}

}  // namespace
