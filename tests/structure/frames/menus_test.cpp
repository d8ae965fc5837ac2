// The context menus of the building, its children and a frame line: their
// items as data, and the commands they run headless.
#include <gtest/gtest.h>

#include "CFileDialog.h"
#include "CKT_Polyline.h"
#include "CRBD_Manager.h"
#include "CRecordP.h"
#include "CKT_Brace_RC.h"
#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CVORN_MenuCtl.h"
#include "CVORN_MenuItem.h"
#include "MessageService.h"
#include "frame_fixtures.h"
#include "model_builder.h"
#include "temp_dir.h"

namespace {

using namespace frame_test;

// Cuts a menu item down to the three values the tests compare. The defaulted comparison goes
// member by member, so a whole menu can be checked against a literal vector, where the order
// counts as much as the content.
struct Shown {
    std::string label, command;
    bool grey;
    bool operator==(const Shown&) const = default;
};

// Items with an empty command are skipped, so an index in the result need not match an index in
// the item list. The menu order is kept, which the tests rely on when they look at the last
// entries.
std::vector<Shown> commands_of(const std::vector<CVORN_MenuItem>& items) {
    std::vector<Shown> out;
    for (const CVORN_MenuItem& i : items)
        if (!i.mo_Command.IsEmpty()) out.push_back({i.mo_Label.str(), i.mo_Command.str(), i.is_grey() != 0});
    return out;
}

// The result points into the caller's vector, so it is void as soon as that vector is cleared or
// grows. Tests that go on to execute a found item copy it first. When a command occurs twice the
// first one wins, and a missing command gives nullptr.
const CVORN_MenuItem* find_item(const std::vector<CVORN_MenuItem>& items, const char* command) {
    for (const CVORN_MenuItem& i : items)
        if (i.mo_Command == command) return &i;
    return nullptr;
}

// The message records and the menu level are shared by the whole process. The fixture puts both
// back, so a box shown or a level chosen in one test cannot change the outcome of the next.
class Menus : public ::testing::Test {
protected:
    // Clears what tests outside this fixture may have recorded, since the checks on the latest box
    // read from the same service.
    void SetUp() override { vorn::MessageService::get().reset(); }
    // The level goes back to 0 as well, because some tests end their loop at level 1 or 3.
    void TearDown() override {
        vorn::MessageService::get().reset();
        CVORN_MenuCtl::set(0);
    }
    // The texts come in the order the service holds them, so back() is read as the latest box.
    // That needs at least one record.
    static std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records()) out.push_back(r.text);
        return out;
    }
};

TEST_F(Menus, BuildingItems) {
    auto building = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    building->set_name("Demo");
    std::vector<CVORN_MenuItem> items;
    CRBD_Manager manager;
    manager.build_menu(building.get(), items);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().mo_Label, "Building:Demo");
    const std::vector<Shown> all = commands_of(items);
    // Guards the iterator arithmetic below: with fewer than three commands, end() - 3 would lie
    // before the start of the vector.
    ASSERT_GE(all.size(), 3u);
    // Only the last three commands are pinned, so items placed ahead of them can change without
    // touching this test.
    const std::vector<Shown> tail(all.end() - 3, all.end());
    EXPECT_EQ(tail, (std::vector<Shown>{{"設定專案資料", "TALM.set.building.data", false},
                                        {"提取外檔資訊", "TALM.access", false},
                                        {"匯出QM文字檔", "export.to.qm", false}}));
}

TEST_F(Menus, ChildItemsByChild) {
    auto building = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    std::vector<CVORN_MenuItem> items;
    // The null manager shows that the items can be built without a selection to work on.
    building->Menuitem_child_append(nullptr, &building->get_Floors(), items);
    EXPECT_EQ(items.front().mo_Label, "Floors");
    const std::vector<Shown> floors = commands_of(items);
    // The search uses the comparison of Shown, so label, command and grey state must all agree; a
    // matching command under another label would not be found.
    EXPECT_NE(std::find(floors.begin(), floors.end(), Shown{"檢查桿件", "building.validate.member", false}),
              floors.end());
    EXPECT_NE(std::find(floors.begin(), floors.end(), Shown{"樓層參數-文字檔", "TALM.floors.parameters.txt", false}),
              floors.end());

    // The column drawing controller without sheets: "清空" greyed, run by
    // the building, asking for confirmation.
    items.clear();
    building->Menuitem_child_append(nullptr, building->get_DrawCtl_Column(), items);
    const CVORN_MenuItem* empty = find_item(items, "CKT_DrawCtl_Column.empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->is_grey());
    EXPECT_EQ(empty->mp_Owner, building.get());
    EXPECT_EQ(empty->mo_Arguments, "confirm=yes;");

    // The RD sub-menu of the beam drawing controller at levels 1 and 2 only.
    for (long level : {0L, 1L, 2L, 3L}) {
        // The level is static state that decides which items are built, so it is set before the
        // append. The list is cleared each time, as an item left from the previous level would
        // otherwise be found again.
        CVORN_MenuCtl::set(level);
        items.clear();
        building->Menuitem_child_append(nullptr, building->get_DrawCtl_Beam(), items);
        EXPECT_EQ(find_item(items, "RD.CKT_DrawCtl_Beam.relink") != nullptr, level == 1 || level == 2) << level;
    }

    items.clear();
    building->Menuitem_child_append(nullptr, &building->get_JPoints(), items);
    const CVORN_MenuItem* purge = find_item(items, "CKT_Joint.purge");
    ASSERT_NE(purge, nullptr);
    // The item carries the joint collection itself and not a single joint, in line with a purge
    // that goes through the whole list.
    EXPECT_EQ(purge->mp_Record, &building->get_JPoints());
    EXPECT_EQ(building->Menuitem_child_is_owner(&building->get_Collections()), 1);
    EXPECT_EQ(building->Menuitem_child_is_owner(&building->get_Floors()), 0);
}

// A right click on a drawing controller in the tree shows what the building
// supplies for it, not only the record's standard items.
TEST_F(Menus, DrawingControllersShowTheBuildingsItems) {
    auto building = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    CRBD_Manager manager;
    // Pairs a controller with the commands its menu must contain. The command that empties the
    // controller has to stay last in its list, because the loop takes commands.back() for the
    // owner and grey checks.
    struct Case {
        CRecord* controller;
        std::vector<const char*> commands;
    };
    const Case cases[] = {
        {building->get_DrawCtl_Beam(),
         {"RC.DrawBeams.Edit.Parameters", "RC.DrawSheet_Beam.Create", "RC.DrawBeams.Create",
          "RC.DrawSheet_Beam.ReNesting1", "RC.DrawSheet_Beam.ReNesting2", "RC.DrawBeams.export.DWG",
          "RC.DrawBeams.export.EXCEL", "RC.DrawBeams.Import", "RC.DrawBeams.validate", "CKT_DrawCtl_Beam.empty"}},
        {building->get_DrawCtl_Column(),
         {"RC.DrawColumns.Edit.Parameters", "RC.DrawSheet_Column.Create", "RC.DrawColumns.Export",
          "CKT_DrawCtl_Column.empty"}},
    };
    for (const Case& c : cases) {
        std::vector<CVORN_MenuItem> items;
        EXPECT_EQ(manager.build_menu(c.controller, items), c.controller);
        ASSERT_FALSE(items.empty());
        // NAME still leads the list, so the building's commands are added to the record's items
        // and do not replace them.
        EXPECT_EQ(items.front().mo_Command, "NAME");
        for (const char* command : c.commands) EXPECT_NE(find_item(items, command), nullptr) << command;
        // "清空" runs in the building, greyed while there is nothing to empty.
        const CVORN_MenuItem* empty = find_item(items, c.commands.back());
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->mp_Owner, building.get());
        EXPECT_TRUE(empty->is_grey());
    }
}

TEST_F(Menus, FramesAndJointsCommandsRunHeadless) {
    auto building = small_grid(1, 1);
    std::vector<CKT_Frame*> frames;
    frame_system_update(*building, frames);
    auto* bare = new CKT_Frame;  // a line without columns
    bare->init_data(MKT_Vector3d(0, 5000, 0), MKT_Vector3d(600, 5000, 0));
    bare->set_name("ZZ-1");
    building->add_record(bare);
    // Starts from the opposite of the expected result: only the line without columns is shown. The
    // command therefore has to hide that one and show the others, and a command that did nothing
    // would fail.
    for (CKT_Frame* f : building->get_Frames().get_list()) f->set_visible(f == bare ? 1 : 0, 1);

    std::vector<CVORN_MenuItem> items;
    building->Menuitem_child_append(nullptr, &building->get_Frames(), items);
    EXPECT_EQ(commands_of(items).back(), (Shown{"單開有柱構架", "CKT_Frame.visible.with.column", false}));
    CRBD_Manager manager;
    // This takes the raw last item, while the check above looked at the last item that has a
    // command. The two are the same only as long as nothing without a command follows it.
    EXPECT_EQ(manager.execute(&building->get_Frames(), items.back()), 1);
    for (CKT_Frame* f : building->get_Frames().get_list())
        EXPECT_EQ(f->get_mmVisible() != 0, f != bare) << f->get_name();

    // The grid ends at 600, so nothing links to a joint at x = 9000. It is the only one the purge
    // removes, hence the 1 in the message.
    joint_at(*building, "F", {9000, 0, 0});
    items.clear();
    building->Menuitem_child_append(nullptr, &building->get_JPoints(), items);
    CVORN_MenuItem purge = *find_item(items, "CKT_Joint.purge");
    EXPECT_EQ(manager.execute(&building->get_JPoints(), purge), 1);
    EXPECT_EQ(boxes().back(), "共刪除1節點");
}

// Beams B1 and B2 meet at joint B at x = 600, but each lies in a frame line of its own: XX-1 runs
// from 0 to 600 and XX-2 from 600 to 1200. This is the situation the connecting merge needs. The
// test checks the menu first, then a refused merge, then a successful one.
TEST_F(Menus, FrameItemsAndTheirMerges) {
    auto building = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    CKT_Floor& story = *building->get_Floors().get_at(0);
    CKT_Joint* a = joint_at(*building, "A", {0, 0, 300});
    CKT_Joint* b = joint_at(*building, "B", {600, 0, 300});
    CKT_Joint* c = joint_at(*building, "C", {1200, 0, 300});
    CKT_Beam* b1 = add_beam(story, "B1", a, b);
    CKT_Beam* b2 = add_beam(story, "B2", b, c);
    // Makes a line along y = 0, given by its trace at height 0 although its beam runs at 300, and
    // places that one beam in it.
    auto line = [&](const char* name, CKT_Beam* beam, double x0, double x1) {
        auto* f = new CKT_Frame;
        f->init_data(MKT_Vector3d(x0, 0, 0), MKT_Vector3d(x1, 0, 0));
        f->set_name(name);
        building->add_record(f);
        f->add_record(beam);
        return f;
    };
    CKT_Frame* first = line("XX-1", b1, 0, 600);
    CKT_Frame* second = line("XX-2", b2, 600, 1200);

    std::vector<CVORN_MenuItem> items;
    CRBD_Manager manager;
    manager.build_menu(first, items);
    EXPECT_EQ(items.front().mo_Label, "XX-1");
    std::vector<Shown> own;
    // Calling rfind with position 0 can match only at the start, so this is a prefix test:
    // "CKT_Frame.Orient" is kept and "menu.popup.end" is dropped. The order of the kept commands
    // is still compared.
    for (const Shown& c : commands_of(items))
        if (c.command.rfind("CKT_Frame.", 0) == 0) own.push_back(c);
    EXPECT_EQ(own, (std::vector<Shown>{{"構架逆向", "CKT_Frame.Orient", false},
                                                      {"TRY-構架合併-梁接續", "CKT_Frame.merge.connecting", false},
                                                      {"TRY-構架合併-梁共面", "CKT_Frame.merge.coplannar", false}}));
    EXPECT_NE(find_item(items, "menu.popup.end"), nullptr);
    CVORN_MenuItem connect = *find_item(items, "CKT_Frame.merge.connecting");
    EXPECT_EQ(connect.mp_Record, first);
    EXPECT_EQ(connect.ml_ID, 1);

    // The name label and the arrow stand for their frame: picked, the frame
    // becomes the selection and offers its own menu.
    for (CRecord* child : {static_cast<CRecord*>(&second->get_Label_Name()),
                           static_cast<CRecord*>(&second->get_Label_Arrow())}) {
        std::vector<CVORN_MenuItem> picked;
        CRBD_Manager pick;
        // The result is 0 although items were appended, so it must not be read as a count of items
        // or as a sign that nothing happened.
        EXPECT_EQ(second->Menuitem_child_append(&pick, child, picked), 0);
        EXPECT_EQ(pick.get_objects(), std::vector<CRecord*>{second});
        ASSERT_FALSE(picked.empty());
        EXPECT_EQ(picked.front().mo_Label, "XX-2");
        EXPECT_NE(find_item(picked, "CKT_Frame.Orient"), nullptr);
    }
    std::vector<CVORN_MenuItem> none;
    // The axis is a child of the frame as well, but it does not stand for it: no items are added.
    second->Menuitem_child_append(nullptr, &second->get_Axis(), none);
    EXPECT_TRUE(none.empty());

    // No other line shown: nothing to merge.
    first->set_visible(1, 0);
    second->set_visible(0, 0);
    // A refused merge still returns 1. The refusal shows only in the message and in the frame
    // count, which stays at 2.
    EXPECT_EQ(manager.execute(first, connect), 1);
    EXPECT_EQ(boxes().back(), "NG:無指定構架可以合併\n必需開啟2個構架,才執行此功能");
    EXPECT_EQ(building->get_Frames().get_count(), 2);

    // Showing the second line is the only change before the same copied item runs again. Now the
    // count falls from 2 to 1 and B2 belongs to the first line.
    second->set_visible(1, 0);
    EXPECT_EQ(manager.execute(first, connect), 1);
    EXPECT_EQ(boxes().back(), "NG:合併成功");
    EXPECT_EQ(building->get_Frames().get_count(), 1);
    EXPECT_EQ(b2->get_frame(), first);
    // The merge joins lines and not beams: the story keeps both of them.
    EXPECT_EQ(story.get_Beams().get_count(), 2);
}

TEST_F(Menus, StoryItemsAndItsFrameLinesShownAlone) {
    auto building = small_grid(1, 3);
    std::vector<CKT_Frame*> frames;
    frame_system_update(*building, frames);
    // The story list runs from the top down. Three stories of 300 each put 3F at index 0 and 1F at
    // index 2.
    CKT_Floor* top = building->get_Floors().get_at(0);     // 3F, elevation 900
    CKT_Floor* middle = building->get_Floors().get_at(1);  // 2F
    CKT_Floor* low = building->get_Floors().get_at(2);     // 1F

    for (long level : {0L, 1L}) {
        CVORN_MenuCtl::set(level);
        std::vector<CVORN_MenuItem> items;
        top->Menuitem_append(nullptr, items);
        EXPECT_EQ(items.front().mo_Label, "3F E900, H300");
        // Of the two levels tried, only level 1 offers the rename. The checks that follow hold at
        // both, which is why they sit inside the loop.
        EXPECT_EQ((find_item(items, "RENAME") != nullptr), level == 1) << level;
        const CVORN_MenuItem* input = find_item(items, "floor.beam.input");
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->mo_Label, "輸入梁位");
        EXPECT_EQ(input->mo_Arguments, "?");
        EXPECT_EQ(find_item(items, "visible.only.CKT_Floor.frame")->mp_Record, top);
    }

    std::vector<CVORN_MenuItem> items;
    top->Menuitem_append(nullptr, items);
    CVORN_MenuItem only = *find_item(items, "visible.only.CKT_Floor.frame");
    CRBD_Manager manager;
    // The command works on the manager's selection and not just on the record it is executed with:
    // only the top story is passed below, yet the parts of the middle story must be shown too.
    manager.set_objects({top, middle});
    EXPECT_EQ(manager.execute(top, only), 1);
    for (CKT_Frame* f : building->get_Frames().get_list()) {
        // Visibility is decided at two levels. The line itself stays shown, and within it the
        // floor frames of 3F and 2F are on while that of 1F is off.
        EXPECT_NE(f->get_mmVisible(), 0) << f->get_name();
        for (CKT_FloorFrame* ff : f->get_FloorFrames().get_list())
            EXPECT_EQ(ff->get_mmVisible() != 0, ff->get_mpFloor() != low) << f->get_name();
    }

    // A story without members on a line: "No frame", nothing changes.
    auto empty = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    // The copied item still carries the grid's top story, which does have frame lines. Getting "No
    // frame" shows that this stored record is not what decides.
    manager.set_objects({empty->get_Floors().get_at(0)});
    EXPECT_EQ(manager.execute(empty->get_Floors().get_at(0), only), 1);
    EXPECT_EQ(boxes().back(), "No frame");
}

TEST_F(Menus, ColumnItemsAndGoFrame) {
    auto building = small_grid(1, 1);
    CKT_Floor* story = building->get_Floors().get_at(0);
    auto* rc = new CKT_Column_RC;
    rc->set_name("C7");
    ASSERT_TRUE(story->add_record(rc));
    // The grid bay ends at 600, so a column at (3000, 3000) meets no frame line. This is what
    // greys "goFrame" below.
    rc->setup_joints(joint_at(*building, "R0", {3000, 3000, 0}), joint_at(*building, "R1", {3000, 3000, 300}));
    // The class name in the call switches off virtual dispatch, so exactly this class's update
    // runs, whatever the RC column may override.
    rc->CKT_Member_Line::update();
    std::vector<CKT_Frame*> frames;
    frame_system_update(*building, frames);

    std::vector<CVORN_MenuItem> items;
    rc->Menuitem_append(nullptr, items);
    std::vector<Shown> own;
    // Six commands are picked out of the full menu. Other items may come and go between them, but
    // the order of these six is fixed by the comparison.
    for (const Shown& c : commands_of(items))
        if (c.command == "Design_ColumnRC" || c.command == "CKT_DrawColumns.edit.rebar" ||
            c.command == "RC.Column.Edit" || c.command == "talm.read.forces" || c.command == "goFrame" ||
            c.command == "del2")
            own.push_back(c);
    EXPECT_EQ(own, (std::vector<Shown>{{"單柱設計", "Design_ColumnRC", false},
                                       {"更改配筋-1", "CKT_DrawColumns.edit.rebar", false},
                                       {"更改模型(名稱、斷面、旋轉)", "RC.Column.Edit", false},
                                       {"檢視內力", "talm.read.forces", false},
                                       {"goFrame", "goFrame", true},  // the lonely column lies in no line
                                       {"del", "del2", false}}));
    EXPECT_EQ(find_item(items, "del2")->mo_Arguments, "dlg.LineWidth=yes;");
    EXPECT_EQ(items.front().mo_Label.str().rfind("1F,", 0), 0u) << items.front().mo_Label;

    // Chosen anyway, it hides every line.
    CVORN_MenuItem go = *find_item(items, "goFrame");
    std::vector<CRecord*> selection{rc};
    // Being greyed is a matter of display: Menuitem_execute runs the item all the same, and a
    // column without lines leaves none to show.
    EXPECT_EQ(rc->Menuitem_execute(go, selection), 1);
    for (CKT_Frame* f : building->get_Frames().get_list()) EXPECT_EQ(f->get_mmVisible(), 0) << f->get_name();

    // A corner column shows its two lines only; the column runs "goFrame"
    // itself (the tree offers it without a command module).
    CKT_Column* corner = story->get_column("C0-0");
    EXPECT_TRUE(corner->Menuitem_runs_itself("goFrame"));
    // Both arguments still belong to the lonely column: the item came from its menu and the
    // selection holds it. The lines shown are nevertheless those of the corner column, so go_frame
    // works from the object it is called on.
    EXPECT_EQ(corner->go_frame(go, selection), 1);
    std::vector<std::string> shown;
    for (CKT_Frame* f : building->get_Frames().get_list())
        if (f->get_mmVisible()) shown.push_back(f->get_name().str());
    // The names come in the order of the building's frame list, so this comparison also relies on
    // the XX lines being listed before the YY lines.
    EXPECT_EQ(shown, (std::vector<std::string>{"XX-1", "YY-1"}));
}

TEST_F(Menus, RCBraceItemsAndGoFrame) {
    auto building = small_grid(1, 1);
    CKT_Floor* story = building->get_Floors().get_at(0);
    // Joint names give the level, then the position along x, then along y. J0-0-0 is the origin
    // and J1-1-0 lies 600 along x and one story up, so a brace between them stays in the plane y =
    // 0, while J1-1-1 leaves that plane.
    auto brace_from = [&](const char* name, const char* i, const char* j) {
        auto* brace = new CKT_Brace_RC;
        brace->set_name(name);
        EXPECT_TRUE(story->add_record(brace));
        brace->set_endi(building->get_JPoints().search_name(i));
        brace->set_endj(building->get_JPoints().search_name(j));
        brace->CKT_Member_Line::update();
        return brace;
    };
    CKT_Brace_RC* in_line = brace_from("D1", "J0-0-0", "J1-1-0");  // in the plane of XX-1
    std::vector<CKT_Frame*> frames;
    // The order matters: D1 is in the story when the lines are worked out and gets its floor
    // frame. D2 is added afterwards and has none, which supplies the greyed case.
    frame_system_update(*building, frames);
    CKT_Brace_RC* across = brace_from("D2", "J0-0-0", "J1-1-1");  // across the bay, added later
    ASSERT_NE(in_line->get_FloorFrame(), nullptr);
    EXPECT_EQ(in_line->get_frame()->get_name(), "XX-1");
    EXPECT_EQ(across->get_FloorFrame(), nullptr);

    std::vector<CVORN_MenuItem> items;
    EXPECT_EQ(in_line->Menuitem_append(nullptr, items), in_line->get_fieldid());
    std::vector<Shown> own;
    for (const Shown& c : commands_of(items))
        if (c.command == "Design_ColumnRC" || c.command == "talm.read.forces" || c.command == "goFrame" ||
            c.command == "del2")
            own.push_back(c);
    EXPECT_EQ(own, (std::vector<Shown>{{"單柱設計", "Design_ColumnRC", false},
                                       {"檢視內力", "talm.read.forces", false},
                                       {"goFrame", "goFrame", false},
                                       {"del", "del2", false}}));
    // A brace shares the design and force commands with the RC column, but not the one that
    // changes the bars.
    EXPECT_EQ(find_item(items, "CKT_DrawColumns.edit.rebar"), nullptr);
    EXPECT_EQ(items.front().mo_Label.str().rfind("1F,", 0), 0u) << items.front().mo_Label;
    items.clear();
    across->Menuitem_append(nullptr, items);
    EXPECT_TRUE(find_item(items, "goFrame")->is_grey());

    CVORN_MenuItem go = *find_item(items, "goFrame");
    std::vector<CRecord*> selection{in_line};
    EXPECT_EQ(in_line->Menuitem_execute(go, selection), 1);
    std::vector<std::string> shown;
    for (CKT_Frame* f : building->get_Frames().get_list())
        if (f->get_mmVisible()) shown.push_back(f->get_name().str());
    EXPECT_EQ(shown, (std::vector<std::string>{"XX-1"}));

    // Deleted, the brace leaves the floor frame that listed it.
    CKT_FloorFrame* floor_frame = in_line->get_FloorFrame();
    // The count and the floor frame pointer are both taken before the deletion, because in_line
    // must not be used afterwards.
    const long braces = floor_frame->get_BracePs().get_count();
    EXPECT_EQ(CRecord::del_record(in_line), 1);
    EXPECT_EQ(floor_frame->get_BracePs().get_count(), braces - 1);
    // The entries of this list point at records. The count alone would not reveal an entry that
    // stayed behind with its object gone, so each one is looked at.
    for (CRecordP* p : floor_frame->get_BracePs().get_list()) EXPECT_NE(p->get_obj(), nullptr);
}

TEST_F(Menus, BiaxialPlyGroupsBecomePolylinesUnderTheSubject) {
    auto building = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    vorn_test::TempDir dir;
    const std::string header = "----------==========---(Ton)--===(T-M)==---(T-M)--\n";
    // Each header line opens a group. Of the four groups here two give a ply, the first and the
    // last, and these go to the first and the second child in turn.
    vorn_test::write_bytes(dir.file("ply.txt"),
                           header + "1, 2, 30, 40, 50\n4, 5, 31, 41, 51\n" +  // two points
                               header + "1 2 3 4\n5 6 7 8\n" +              // four numbers: no point
                               header + "1, 2, 32, 42, 52\n" +               // one point: no ply
                               header + "9,9,33,43,53\n9,9,34,44,54\nend\n9,9,35,45,55\n");  // stops at "end"
    // The handler answers in place of the file dialog, so the import runs without a window. It
    // also checks the extension the command asks for.
    CFileDialog::set_handler([&](const CFileDialog::Request& r) -> std::optional<std::string> {
        EXPECT_EQ(r.default_ext, "txt");
        return dir.file("ply.txt");
    });
    // The subject: a record whose children take the plies in turn.
    CKT_Structure subject;
    auto* first = new CKT_Structure;
    auto* second = new CKT_Structure;
    subject.add_record(first);
    subject.add_record(second);
    std::vector<CVORN_MenuItem> items;
    building->Menuitem_child_append(nullptr, &building->get_Collections(), items);
    // Copied so that its record can be pointed at the subject: the plies end up under the children
    // of mp_Record.
    CVORN_MenuItem import = *find_item(items, "import Biaxial ply");
    import.mp_Record = &subject;
    std::vector<CRecord*> selection;
    EXPECT_EQ(building->Menuitem_execute(import, selection), 1);
    // The handler holds a reference to the local directory object, so it has to be taken out
    // before the test returns.
    CFileDialog::set_handler(nullptr);
    ASSERT_EQ(first->get_fieldcount(), 2);
    ASSERT_EQ(second->get_fieldcount(), 2);
    auto* ply1 = dynamic_cast<CKT_Polyline*>(first->get_field(1));
    auto* ply2 = dynamic_cast<CKT_Polyline*>(second->get_field(1));
    ASSERT_NE(ply1, nullptr);
    ASSERT_NE(ply2, nullptr);
    // Reversed, each point (fourth, fifth, third).
    ASSERT_EQ(ply1->inq_data().size(), 2u);
    // The second line of the file, 4, 5, 31, 41, 51, comes first after the reversal and gives x =
    // 41, y = 51, z = 31. Its leading 4 and 5 do not enter the point.
    EXPECT_EQ(ply1->inq_data()[0].x, 41);
    EXPECT_EQ(ply1->inq_data()[0].y, 51);
    EXPECT_EQ(ply1->inq_data()[0].z, 31);
    EXPECT_EQ(ply1->inq_data()[1].z, 30);
    // Both points come from the last group. Had reading gone on past "end", there would be three.
    EXPECT_EQ(ply2->inq_data().size(), 2u);
}

}  // namespace
