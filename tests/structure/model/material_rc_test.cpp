// RC views of materials: the bar sizes and the strengths they are used with
// in drawn beams and columns, the text listing, and loads.
#include <gtest/gtest.h>

#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Load.h"
#include "CKT_Material_RC.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "floor_frame_fixtures.h"

namespace {

// Drawn rebar given by the test: main-bar and stirrup (tie) sizes by name.
class test_span : public CKT_DrawSpan {
public:
    // The names are kept as bare pointers, not copied, so they must outlive the span; the tests
    // pass string literals, which do.
    test_span(std::vector<const char*> main, std::vector<const char*> stirrups) : m_main(main), m_stirrups(stirrups) {}
    // Both outputs are cleared before filling, so a caller reusing its vectors gets this span's
    // sizes only, in the order given and with repeats kept.
    void get_rebar_MS(std::vector<long>& main, std::vector<long>& stirrups) override {
        main.clear();
        stirrups.clear();
        for (const char* n : m_main) main.push_back(REBAR_ID(n));
        for (const char* n : m_stirrups) stirrups.push_back(REBAR_ID(n));
    }

private:
    std::vector<const char*> m_main, m_stirrups;
};

// Column counterpart of test_span: the same lookup by name, with ties in the place of stirrups.
class test_drawing : public CKT_DrawColumns {
public:
    test_drawing(std::vector<const char*> main, std::vector<const char*> ties) : m_main(main), m_ties(ties) {}
    void get_rebar_MS(std::vector<long>& main, std::vector<long>& ties) override {
        main.clear();
        ties.clear();
        for (const char* n : m_main) main.push_back(REBAR_ID(n));
        for (const char* n : m_ties) ties.push_back(REBAR_ID(n));
    }

private:
    std::vector<const char*> m_main, m_ties;
};

// An RC column whose drawing the test gives.
class drawn_column : public CKT_Column_RC {
public:
    // Not owned here; material_model::drawings keeps it alive. Null stands for a column without a
    // drawing.
    CKT_DrawColumns* drawing = nullptr;
    CKT_DrawColumns* get_plot() override { return drawing; }
};

// A frame model whose members carry test-made drawings. The model owns those drawings, so a test
// passes them with new and never deletes them.
struct material_model : floor_frame_test::frame_model {
    material_model() {
        // The output name differs from the material's own name "C280", so a view that mixed up the
        // two would show.
        material->set_Weight(0.0024);
        material->set_name_output("FC280");
    }
    // Takes ownership of the span. The beam gets its drawing as a child record, unlike a column,
    // which answers it from get_plot().
    CKT_Beam_RC* drawn_beam(const char* name, test_span* span) {
        // Beams are 600 long and start 1000 apart, so they never overlap: the first runs from 0 to
        // 600, the second from 1000 to 1600.
        const double x = 1000.0 * beams++;
        auto* beam = member<CKT_Beam_RC>(*upper, name, x, 700, x + 600, 700);
        spans.emplace_back(span);
        beam->add_record(span);
        return beam;
    }
    // Takes ownership of the drawing. The end points are fixed, so a second column in the same
    // model would stand on the first.
    drawn_column* column(const char* name, test_drawing* drawing) {
        auto* c = vorn_test::add_line_member<drawn_column>(*upper, name, joint("ci", 0, 50, 400),
                                                           joint("cj", 0, 50, 700), section);
        drawings.emplace_back(drawing);
        c->drawing = drawing;
        return c;
    }
    int beams = 0;
    std::vector<std::unique_ptr<test_span>> spans;
    std::vector<std::unique_ptr<test_drawing>> drawings;
};

TEST(MaterialRC, ViewTakesTheMaterialAndItsBuilding) {
    material_model m;
    CKT_Material_RC rc(m.material);
    EXPECT_EQ(rc.get_name(), "C280");
    EXPECT_EQ(rc.get_name_output(), "FC280");
    EXPECT_EQ(rc.get_fc(), 280.0);
    EXPECT_EQ(rc.get_Weight(), 0.0024);
    EXPECT_EQ(rc.get_Es(), m.material->get_Es());
    EXPECT_EQ(rc.get_source(), m.material);
    EXPECT_EQ(rc.get_spBuilding(), m.building.get());

    // Assignment carries the source along with the values; copy() further down takes the strengths
    // alone.
    CKT_Material_RC copy;
    copy = rc;
    EXPECT_EQ(copy.get_source(), m.material);
    CKT_Material_RC taken;
    taken.copy(&rc);
    EXPECT_EQ(taken.get_fy(), 4200.0);
    EXPECT_EQ(taken.get_source(), nullptr);  // copy leaves the source
}

TEST(MaterialRC, ListingOfBeamsAndColumns) {
    material_model m;
    // Main bars go with 4200 and stirrups or ties with 2800. #8 is a main bar in both beams and in
    // the column, always at 4200, so the repeats raise no report.
    m.drawn_beam("B1", new test_span({"#8", "#7"}, {"#4"}));
    m.drawn_beam("B2", new test_span({"#8"}, {"#3"}));
    m.column("C1", new test_drawing({"#8", "#10"}, {"#4"}));
    // Members without a drawing are passed over.
    m.member<CKT_Beam_RC>(*m.upper, "B9", 5000, 700, 5600, 700);

    CKT_Material_RC rc(m.material);
    CVORN_Error::Capture capture;
    CString text;
    rc.list_2_string(text);
    EXPECT_EQ(capture.count(), 0u);
    floor_frame_test::expect_golden("material_rc_listing.txt", text.GetString());

    const auto table = rc.get_RebarTable();
    // The table has a row for sizes nobody draws as well: the drawings use five (#3, #4, #7, #8,
    // #10), yet there are nine rows. A strength of 0 marks a size not used in that kind of member,
    // as #10 in beams.
    ASSERT_EQ(table.size(), 9u);
    EXPECT_EQ(table.at(REBAR_ID("#8")).fy_beam, 4200.0);
    EXPECT_EQ(table.at(REBAR_ID("#8")).fy_column, 4200.0);
    EXPECT_EQ(table.at(REBAR_ID("#4")).fy_beam, 2800.0);
    EXPECT_EQ(table.at(REBAR_ID("#10")).fy_beam, 0.0);
    EXPECT_EQ(table.at(REBAR_ID("#11")).name, "#11");
}

TEST(MaterialRC, ABarSizeUsedWithTwoStrengthsIsReported) {
    material_model m;
    // #4 is a main bar in B1 (4200) and a stirrup in B2 (2800), so the clash is between two beams.
    // For #5 below it lies within one column.
    m.drawn_beam("B1", new test_span({"#4"}, {}));
    m.drawn_beam("B2", new test_span({}, {"#4"}));
    m.column("C1", new test_drawing({"#5"}, {"#5"}));
    CKT_Material_RC rc(m.material);
    // The capture has to stand before the first get_RebarTable(), because that call builds the
    // table and makes the reports.
    CVORN_Error::Capture capture;
    const auto table = rc.get_RebarTable();
    const auto reports = capture.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].function, "CKT_Material_RC::get_RebarTable");
    EXPECT_EQ(reports[0].text, "NGS: sId, Fy_Beam");
    EXPECT_EQ(reports[1].text, "NGS: sId, Fy_Column");
    // The later strength stays.
    EXPECT_EQ(table.at(REBAR_ID("#4")).fy_beam, 2800.0);
    EXPECT_EQ(table.at(REBAR_ID("#5")).fy_column, 2800.0);

    // Built once: later calls answer the kept table.
    m.drawn_beam("B3", new test_span({"#11"}, {}));
    // B3 has #11 as a main bar, so a table built now would hold 4200 here instead of 0.
    EXPECT_EQ(rc.get_RebarTable().at(REBAR_ID("#11")).fy_beam, 0.0);
    // copy() leaves the source null, so the copy has no model to build from; the equal table must
    // have come over with it.
    CKT_Material_RC copy;
    copy.copy(&rc);
    EXPECT_EQ(copy.get_RebarTable(), rc.get_RebarTable());
}

TEST(MaterialRC, AnUnusedMaterialListsNothing) {
    material_model m;
    m.drawn_beam("B1", new test_span({"#8"}, {"#4"}));
    // This material is in the building, but no member uses it: B1 is made of the fixture's own
    // material.
    auto* other = new CKT_Material;
    other->set_name("C350");
    m.building->get_Materials().add_record(other);
    CKT_Material_RC rc(other);
    // Starting from "x" shows both a listing that adds text and one that clears it.
    CString text = "x";
    rc.list_2_string(text);
    EXPECT_EQ(text, "x");
    CKT_Material_RC no_source;
    no_source.list_2_string(text);
    EXPECT_EQ(text, "x");
}

TEST(MaterialRC, AViewOutlivingItsBuildingListsNothing) {
    // Held by pointer so that the model can be destroyed while the view lives on.
    auto m = std::make_unique<material_model>();
    m->drawn_beam("B1", new test_span({"#8"}, {"#4"}));
    CKT_Material_RC rc(m->material);
    // Asked once while the model lives, so the empty map after the reset is a real change and not
    // a map that never had an entry.
    EXPECT_EQ(rc.get_MaterialMap().size(), 1u);
    m.reset();  // another model is opened: the old one is gone
    EXPECT_EQ(rc.get_spBuilding(), nullptr);
    EXPECT_EQ(rc.get_source(), nullptr);
    EXPECT_TRUE(rc.get_MaterialMap().empty());
    CString text;
    rc.list_2_string(text);
    EXPECT_EQ(text, "");
}

TEST(MaterialRC, TheMapFollowsTheModel) {
    material_model m;
    auto* b1 = m.drawn_beam("B1", new test_span({"#8"}, {"#4"}));
    CKT_Material_RC rc(m.material);
    EXPECT_EQ(rc.get_MaterialMap()[m.material].size(), 1u);
    // Unlike the rebar table, which is kept once built, the map must drop a deleted beam even
    // though it was asked for before.
    CRecord::del_record(b1);
    EXPECT_TRUE(rc.get_MaterialMap()[m.material].empty());
}

TEST(MaterialRC, EachViewKeepsTheBuildingOfItsOwnMaterial) {
    // Two models open side by side: a view made later from the other model
    // leaves the first view's building and members as they are.
    material_model first, second;
    // One beam in the first model against two in the second: the counts 1 and 2 tell which
    // building a view reads, though both have a "B1".
    first.drawn_beam("B1", new test_span({"#8"}, {"#4"}));
    CKT_Material_RC rc(first.material);
    second.drawn_beam("B1", new test_span({"#8"}, {"#4"}));
    second.drawn_beam("B2", new test_span({"#8"}, {"#4"}));
    CKT_Material_RC other(second.material);
    EXPECT_EQ(rc.get_spBuilding(), first.building.get());
    EXPECT_EQ(other.get_spBuilding(), second.building.get());
    EXPECT_EQ(rc.get_MaterialMap()[first.material].size(), 1u);
    EXPECT_EQ(other.get_MaterialMap()[second.material].size(), 2u);
    CString text;
    rc.list_2_string(text);
    EXPECT_NE(text.Find("FC280"), -1);
}

TEST(MaterialRC, ArchiveIsTheMaterials) {
    material_model m;
    CKT_Material_RC rc(m.material);
    CKT_Material_RC back;
    floor_frame_test::load(floor_frame_test::store(rc), back);
    EXPECT_EQ(back.get_name(), "C280");
    EXPECT_EQ(back.get_fys(), 2800.0);
    EXPECT_EQ(back.get_name_output(), "FC280");
    // The values come back but the link to the model does not, so a view read from an archive has
    // no source.
    EXPECT_EQ(back.get_source(), nullptr);
}

TEST(Load, ForcesRoundTripAndEmpty) {
    CKT_Load load;
    load.set_name("DL");
    for (int i = 0; i < 3; ++i) {
        CVORN_Force f;
        f.ml_Load = i;
        // Each force gets its own values, M3 being 500000, 1000000 and 1500000, so the checks on
        // [1] and [2] also prove that the order is kept.
        f.md_M3 = 500000.0 * (i + 1);
        load.get_forces().push_back(f);
    }
    CKT_Load back;
    floor_frame_test::load(floor_frame_test::store(load), back);
    EXPECT_EQ(back.get_name(), "DL");
    ASSERT_EQ(back.get_forces().size(), 3u);
    EXPECT_EQ(back.get_forces()[2].md_M3, 1500000.0);
    EXPECT_EQ(back.get_forces()[1].ml_Load, 1);

    CKT_Load copy;
    copy = back;
    EXPECT_EQ(copy.get_forces().size(), 3u);
    // Emptying the copy must leave the three forces of the original, so the two may not share a
    // list.
    copy.empty();
    EXPECT_TRUE(copy.get_forces().empty());
    EXPECT_EQ(back.get_forces().size(), 3u);
}

TEST(Load, ACountBeyondTheFileThrows) {
    CKT_Load load;
    load.get_forces().resize(1);
    std::string bytes = floor_frame_test::store(load);
    // The stream ends with the 4-byte count and one 72-byte force. The +1 picks the count's second
    // byte, low byte first: 0x0001 becomes 0x1001, 16 * 256 + 1 = 4097. A change in the stored
    // size of a force must be followed here.
    bytes[bytes.size() - 72 - 4 + 1] = static_cast<char>(0x10);  // count 4097
    CKT_Load back;
    // The archive is opened by hand here, so the shared XAR state is cleared first, and again at
    // the end so that the broken-off load leaves nothing to later tests.
    CVORN_XAR::get().XAR_clear();
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    EXPECT_THROW(back.Serialize(ar), CString);
    CVORN_XAR::get().XAR_clear();
}

}  // namespace
