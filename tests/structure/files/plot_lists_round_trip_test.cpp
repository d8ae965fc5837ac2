// Plots in the building's "Else": lists of records that are themselves
// items of a list, stored through a save and read back as they were. A
// record that cannot be stored is left out with a warning, never written
// so that the file cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CRecordP.h"
#include "CRecords.h"
#include "CVORN_Diagnostics.h"
#include "binary_file_support.h"

using namespace binary_file_test;

namespace {

// A record kind that can be created by name but not stored.
class UnstorableRecord : public CRecord {
    DECLARE_DYNCREATE(UnstorableRecord)
};
IMPLEMENT_DYNCREATE(UnstorableRecord, CRecord)

CKT_Polyline* polyline(const char* name, const MKT_Vector3d& a, const MKT_Vector3d& b) {
    auto* line = new CKT_Polyline();
    line->init_line(a, b);
    line->set_name(name);
    return line;
}

// The plot a column check draws: a surface list with coloured curves and,
// as its last item, a list of load lines with their own width and colour.
CRecords<CRecord*>* add_column_check_plot(CKT_Building& building) {
    auto* plot = new CRecords<CRecord*>;
    plot->set_name("PM-3F-C6");
    plot->set_mmErasable(1);
    EXPECT_EQ(building.add_record(plot), 1);
    auto* curve = new CKT_Polyline();
    curve->init(3, {MKT_Vector3d(0, 0, 300), MKT_Vector3d(12.5, 0, 150), MKT_Vector3d(20, 0, 0)});
    curve->set_name("0.00 deg, rho=0.0150");
    curve->set_color(0.2f, 0.6f, 1.0f);
    curve->set_mmKnotDisplayable(0);
    plot->add_record(curve);
    auto* loads = new CRecords<CRecord*>;
    loads->set_name("loads");
    plot->add_record(loads);
    auto* load = polyline("1.2D+1.6L", MKT_Vector3d(3, 4, 120), MKT_Vector3d(6, 8, 240));
    load->set_mmLineWidth(2);
    load->set_color(0.0f, 1.0f, 1.0f);
    loads->add_record(load);
    loads->add_record(polyline("0.9D+1.0E", MKT_Vector3d(1, 1, 50), MKT_Vector3d(2, 2, 100)));
    auto* point = new CKT_Point3d(MKT_Vector3d(7, 8, 9));
    point->set_name("balance");
    plot->add_record(point);
    return plot;
}

std::vector<std::string> item_names(CRecord* list) {
    std::vector<std::string> out;
    for (long i = 0; i < list->get_fieldcount(); ++i) out.push_back(list->get_field(i)->get_name().str());
    return out;
}

}  // namespace

TEST_F(QuietBinaryFileTest, APlotListWithANestedListOpensAgainAsItWasSaved) {
    auto source = sample_building();
    add_column_check_plot(*source);
    // A second plot after the first: the reader must end the first where
    // the writer did.
    auto* flat = new CRecords<CRecord*>;
    flat->set_name("PM-2F-C1");
    source->add_record(flat);
    flat->add_record(polyline("curve", MKT_Vector3d(0, 0, 0), MKT_Vector3d(1, 0, 1)));
    const std::string saved = file_bytes(*source);

    auto building = sample_building();
    load_bytes(saved, *building);
    CRecords<CRecord*>& plots = building->get_Collections();
    ASSERT_EQ(item_names(&plots), (std::vector<std::string>{"PM-3F-C6", "PM-2F-C1"}));
    auto* plot = dynamic_cast<CRecords<CRecord*>*>(plots.get_at(0));
    ASSERT_NE(plot, nullptr);
    // Still a list to every class test, as before it was saved.
    EXPECT_EQ(plot->GetRuntimeClass(), RUNTIME_CLASS(CRecord));
    EXPECT_EQ(plot->get_mmErasable(), 1);
    ASSERT_EQ(item_names(plot), (std::vector<std::string>{"0.00 deg, rho=0.0150", "loads", "balance"}));
    auto* curve = dynamic_cast<CKT_Polyline*>(plot->get_at(0));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->get_count(), 3);
    EXPECT_EQ(curve->inq_data()[1].x, 12.5);
    float r = 0, g = 0, b = 0;
    curve->get_color(r, g, b);
    EXPECT_EQ(r, 0.2f);
    EXPECT_EQ(b, 1.0f);
    auto* loads = dynamic_cast<CRecords<CRecord*>*>(plot->get_at(1));
    ASSERT_NE(loads, nullptr);
    ASSERT_EQ(item_names(loads), (std::vector<std::string>{"1.2D+1.6L", "0.9D+1.0E"}));
    auto* load = dynamic_cast<CKT_Polyline*>(loads->get_at(0));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->get_mmLineWidth(), 2);
    load->get_color(r, g, b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(load->inq_data()[1].z, 240.0);
    EXPECT_NE(dynamic_cast<CKT_Point3d*>(plot->get_at(2)), nullptr);
    ASSERT_EQ(item_names(plots.get_at(1)), (std::vector<std::string>{"curve"}));
    // What follows the plots in the file was read where it was written.
    EXPECT_EQ(file_bytes(*building), saved);
}

TEST_F(QuietBinaryFileTest, ARecordThatCannotBeStoredIsLeftOutWithAWarning) {
    // A list of another element class has no stored class; a record class
    // without a schema is not serializable. Each, as a list's item and as
    // a record's child, is left out and the rest of the file stays readable.
    struct Case {
        const char* what;
        CRecord* (*make)();
    };
    ASSERT_EQ(RUNTIME_CLASS(UnstorableRecord)->m_wSchema, 0xFFFFu) << "the odd kind must have no schema";
    const Case cases[] = {
        {"a list of references", []() -> CRecord* { return new CRecords<CRecordP*>; }},
        {"a record without a schema", []() -> CRecord* { return new UnstorableRecord; }},
    };
    for (const Case& c : cases) {
        for (bool as_child : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (as_child ? " as a child" : " as an item"));
            auto source = sample_building();
            auto* plot = add_column_check_plot(*source);
            CRecord* odd = c.make();
            odd->set_name("odd");
            auto* holder = new CKT_Point3d(MKT_Vector3d(1, 2, 3));
            holder->set_name("holder");
            plot->add_record(holder);
            if (as_child)
                holder->CRecord::add_record(odd);
            else
                plot->add_record(odd);
            std::string saved;
            {
                CVORN_Diagnostics::Capture reports;
                saved = file_bytes(*source);
                const auto got = reports.reports();
                ASSERT_EQ(got.size(), 1u);
                EXPECT_EQ(got[0].kind, CVORN_Diagnostics::kWarning);
                EXPECT_NE(got[0].text.find("\"odd\""), std::string::npos) << got[0].text;
            }
            auto building = sample_building();
            load_bytes(saved, *building);
            auto* loaded = building->get_Collections().get_at(0);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(item_names(loaded), (std::vector<std::string>{"0.00 deg, rho=0.0150", "loads", "balance",
                                                                    "holder"}));
            EXPECT_EQ(loaded->get_field(3)->get_children().size(), 0u);
        }
    }
}
