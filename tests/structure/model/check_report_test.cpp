// The head of the checks' reports: where the model is (the analysis folder,
// one separator, the model file) and the building's name, else its model's.
#include <gtest/gtest.h>

#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "check_report.h"

// A separator is added only where the folder lacks one, and a folder ending in a backslash keeps
// it and gets no slash. An empty folder yields the bare model name, with no leading separator, and
// an empty model leaves the folder with its separator.
TEST(CheckReport, ModelPathJoinsTheFolderAndTheModelWithOneSeparator) {
    struct Case {
        const char* folder;
        const char* model;
        const char* path;
    };
    const Case cases[] = {
        {"/data/models", "b.e2k", "/data/models/b.e2k"},
        {"/data/models/", "b.e2k", "/data/models/b.e2k"},
        {"D:\\models\\", "b.e2k", "D:\\models\\b.e2k"},
        {"", "b.e2k", "b.e2k"},
        {"/data/models", "", "/data/models/"},
    };
    for (const Case& c : cases) {
        CKT_Building b;
        b.get_database_channel()->set_filepath(c.folder);
        b.get_database_channel()->set_filename_model(c.model);
        EXPECT_EQ(vorn::check_report::model_path(b), c.path) << c.folder << " + " << c.model;
    }
}

TEST(CheckReport, BuildingNameElseTheModelFileName) {
    CKT_Building b;
    // A new building is already called "Building", so the name must be cleared before the model
    // file name can take its place.
    b.set_name("");
    b.get_database_channel()->set_filename_model("office.e2k");
    EXPECT_EQ(vorn::check_report::building_name(b), "office.e2k");
    b.set_name("Office Tower");
    EXPECT_EQ(vorn::check_report::building_name(b), "Office Tower");
}

TEST(CheckReport, FormattedCountsChineseAsTwoColumns) {
    // The field is six columns wide and the character takes two, which leaves four spaces.
    // Counting its three UTF-8 bytes instead would leave three.
    EXPECT_EQ(vorn::check_report::formatted("[%-6s]", "柱"), "[柱    ]");
    EXPECT_EQ(vorn::check_report::formatted("%ld joints, %.2f", 12L, 0.5), "12 joints, 0.50");
}
