// Floor groups: names, labels, column table titles, the stored form, and
// the check of title formats taken from the settings.
#include <gtest/gtest.h>

#include "CArchive.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_DrawCtl_Column.h"
#include "CMemFile.h"
#include "CVORN_Error.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_XAR.h"
#include "format_check.h"
#include "model_builder.h"

namespace {

// Elevations: 1F 300, 2F 600, 3F 900, 4F 1200.
std::unique_ptr<CKT_Building> four_stories() {
    auto b = vorn_test::model_builder().story("4F", 300).story("3F", 300).story("2F", 300).story("1F", 300).build();
    // The group labels and column titles below are built from these prefixes, so both are filled
    // in first. Beam mode 0 drops the closing F ("3F" gives "3"); column mode 2 keeps the story's
    // own name.
    for (CKT_Floor* s : b->get_Floors().get_list()) {
        s->cal_prefix_beam(0);
        s->cal_prefix_column(2);
    }
    return b;
}

// The group holds pointers to the building's own stories, so the building must outlive it. The
// tests pass the names highest first.
CVORN_FloorGroup group_of(CKT_Building& b, std::initializer_list<const char*> names) {
    CVORN_FloorGroup g;
    for (const char* name : names) g.get_floors().push_back(b.get_floor(name));
    return g;
}

TEST(FloorGroup, ANewGroupAndId) {
    CVORN_FloorGroup g;
    EXPECT_TRUE(g.get_floors().empty());
    EXPECT_EQ(g.get_floor_open(), nullptr);
    EXPECT_EQ(g.get_name(), "");
    EXPECT_EQ(g.get_label(), "");
    EXPECT_EQ(g.get_setting(), 0);
    EXPECT_EQ(g.get_drawn(), 1);
    // A group with no stories still gets a title, with question marks in place of both ends.
    EXPECT_EQ(vorn::column_drawings::floor_group_title(g), "?~?");
    CVORN_FloorGroupID id;
    EXPECT_EQ(id.get_group(), -1);
    EXPECT_EQ(id.get_rank(), -1);
}

TEST(FloorGroup, NamesAndLabels) {
    auto b = four_stories();
    CVORN_FloorGroup one = group_of(*b, {"3F"});
    // The class given here picks which prefix the label uses: for beams it is the beam prefix "3",
    // while the name keeps the full "3F".
    one.update_names(RUNTIME_CLASS(CKT_Beam));
    EXPECT_EQ(one.get_name(), "3F");
    EXPECT_EQ(one.get_label(), "3");

    // The name joins every story from the lowest up, while the label takes just the two ends:
    // "1~3" leaves out 2. In inq_name, 1 keeps the stored order (highest first) and 0 turns it
    // round.
    CVORN_FloorGroup three = group_of(*b, {"3F", "2F", "1F"});
    three.update_names(RUNTIME_CLASS(CKT_Beam));
    EXPECT_EQ(three.get_name(), "1F~2F~3F");
    EXPECT_EQ(three.get_label(), "1~3");
    EXPECT_EQ(three.inq_name("~", 1), "3F~2F~1F");
    EXPECT_EQ(three.inq_name("~", 0), "1F~2F~3F");
    EXPECT_EQ(three.inq_name(", ", 1), "3F, 2F, 1F");

    three.update_names(RUNTIME_CLASS(CKT_Column));
    EXPECT_EQ(three.get_label(), "1F~3F");
    // Another class keeps the label and renews the name only.
    three.update_names(RUNTIME_CLASS(CKT_Brace));
    EXPECT_EQ(three.get_name(), "1F~2F~3F");
    EXPECT_EQ(three.get_label(), "1F~3F");
}

TEST(FloorGroup, ColumnTableTitles) {
    auto b = four_stories();
    CKT_DrawCtl_Column& control = *b->get_DrawCtl_Column();
    struct Case {
        long style;
        std::initializer_list<const char*> stories;
        const char* title;
    };
    // The cases share one control and run in this order; the last one needs style 3 to be still in
    // force. In style 3 a group that reaches the top story shows its lower elevation (3F, 900),
    // one that reaches the bottom story shows its upper elevation (2F, 600), and one in between
    // shows both.
    const Case cases[] = {
        {0, {"3F"}, "3F"},
        {1, {"3F", "2F"}, "2F~3F"},
        {2, {"4F", "3F", "2F", "1F"}, "1F~4F"},
        {3, {"4F", "3F"}, "ABOVE EL900"},
        {3, {"3F", "2F"}, "EL 600~EL 900"},
        {3, {"2F", "1F"}, "BELOW EL600"},
        // A style the choice does not offer is not taken: the last one stays.
        {4, {"3F", "2F"}, "EL 600~EL 900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        control.set_FloorGroup_Style(c.style);
        EXPECT_EQ(vorn::column_drawings::floor_group_title(group_of(*b, c.stories)), c.title);
    }

    // Elevations in the drawing unit: mm.
    control.get_unit().set_current(1);
    control.set_FloorGroup_Style(3);
    // The same 600 and 900 as in the table above, now ten times as large.
    EXPECT_EQ(vorn::column_drawings::floor_group_title(group_of(*b, {"3F", "2F"})), "EL 6000~EL 9000");
    control.get_unit().set_current(0);

    // A range format with an n puts the labels on three lines, highest first.
    control.set_FloorGroup_Style(0);
    // The C++ literal holds a backslash and a letter n, two characters and not a line break; the
    // title comes out with real line breaks.
    control.set_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_RANGE, "%s\\n%s");
    EXPECT_EQ(vorn::column_drawings::floor_group_title(group_of(*b, {"3F", "2F"})), "3F\n~\n2F");
    control.set_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_RANGE, "%s to %s");
    EXPECT_EQ(vorn::column_drawings::floor_group_title(group_of(*b, {"3F", "2F"})), "2F to 3F");

    // Stories never given a column label (an imported model) are titled by
    // their names, not "~".
    control.set_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_RANGE, "%s~%s");
    // 4F keeps the prefix it got in four_stories, so the last title below joins a story without a
    // label to one that has a label.
    for (const char* s : {"3F", "2F"}) b->get_floor(s)->get_mpParameter_RC_Column()->set_prevfix("");
    EXPECT_EQ(vorn::column_drawings::floor_group_title(group_of(*b, {"3F", "2F"})), "2F~3F");
    EXPECT_EQ(vorn::column_drawings::floor_group_title(group_of(*b, {"3F"})), "3F");
    EXPECT_EQ(vorn::column_drawings::floor_group_title(group_of(*b, {"4F", "3F"})), "3F~4F");
}

TEST(FloorGroup, TitleFormatsThatDoNotFitAreReported) {
    auto b = four_stories();
    CKT_DrawCtl_Column& control = *b->get_DrawCtl_Column();
    // The capture has to stand before the first bad title. Its count runs on through the test: two
    // after the formats, three after the loose story.
    CVORN_Error::Capture capture;
    control.set_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_RANGE, "%s~%s~%s");
    EXPECT_EQ(vorn::column_drawings::floor_group_title(group_of(*b, {"3F", "2F"})), "");
    control.set_FloorGroup_Style(3);
    // This group reaches neither the top nor the bottom story, so style 3 takes FORMAT_TO. The
    // elevations are floating-point values, which %d cannot take.
    control.set_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_TO, "EL %d~EL %d");
    EXPECT_EQ(vorn::column_drawings::floor_group_title(group_of(*b, {"3F", "2F"})), "");
    EXPECT_EQ(capture.count(), 2u);
    // Stories outside a building.
    CKT_Floor loose;
    CVORN_FloorGroup g;
    g.get_floors().push_back(&loose);
    EXPECT_EQ(vorn::column_drawings::floor_group_title(g), "");
    EXPECT_EQ(capture.count(), 3u);
}

TEST(FloorGroup, FormatCheck) {
    struct Case {
        const char* format;
        const char* kinds;
        bool fits;
    };
    // Each letter in kinds stands for one argument, s for text and f for a double, and must match
    // in number, order and type. "%%" uses no argument, while the star in "%*s" would use an extra
    // int. "%ls" and "%Lf" want a wide string and a long double, so they are refused too.
    const Case cases[] = {
        {"%s~%s", "ss", true},
        {"EL %.0lf~EL %.0lf", "ff", true},
        {"ABOVE EL%.0lf", "f", true},
        {"100%% %-8.2f", "f", true},
        {"%s", "ss", false},
        {"%s%s%s", "ss", false},
        {"%d", "f", false},
        {"%*s", "s", false},
        {"%n", "", false},
        {"%ls", "s", false},
        {"%", "", false},
        {"plain", "", true},
        {"%s %f", "fs", false},
        {"%Lf", "f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(format_takes(c.format, c.kinds), c.fits) << c.format;
    // A null format is refused even when no argument is expected, unlike "plain" above.
    EXPECT_FALSE(format_takes(nullptr, ""));
}

TEST(FloorGroup, StoredFormRoundTripResolvesTheStories) {
    auto b = four_stories();
    CVORN_FloorGroup g = group_of(*b, {"3F", "2F"});
    g.set_floor_open(b->get_floor("3F"));
    g.update_names(RUNTIME_CLASS(CKT_Beam));
    g.set_setting(7);
    g.set_drawn(0);

    CVORN_XAR::get().XAR_clear();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The stories go in ahead of the group that points at them, and the load below reads them
        // in the same order.
        b->get_Floors().Serialize(ar);
        g.Serialize(ar);
        ar.Close();
    }
    // The register is shared by the whole program, so it is cleared between writing and reading;
    // the load then starts without entries left by the store.
    CVORN_XAR::get().XAR_clear();
    CMemFile in(file.Detach());
    CRecords<CKT_Floor*> stories;
    CVORN_FloorGroup back;
    {
        CArchive ar(&in, CArchive::load);
        stories.Serialize(ar);
        back.Serialize(ar);
        EXPECT_EQ(ar.bytes_left(), 0u);
    }
    // Pointers still waiting after the load are set here. This has to come before the clear and
    // before the group's stories are looked at.
    CVORN_XAR::get().XAR_set_waiting_pointers();
    CVORN_XAR::get().XAR_clear();

    ASSERT_EQ(back.get_floors().size(), 2u);
    // The restored group must point at the newly loaded stories, not at those of the building it
    // was stored from.
    EXPECT_EQ(back.get_floors()[0], stories.search_name("3F"));
    EXPECT_EQ(back.get_floors()[1], stories.search_name("2F"));
    EXPECT_EQ(back.get_floor_open(), stories.search_name("3F"));
    EXPECT_EQ(back.get_name(), "2F~3F");
    EXPECT_EQ(back.get_label(), "2~3");
    EXPECT_EQ(back.get_setting(), 7);
    EXPECT_EQ(back.get_drawn(), 0);
}

}  // namespace
