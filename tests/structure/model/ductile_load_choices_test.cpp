// The ductility load choices as the model file keeps them: by load name, so
// that a force file read again in another order keeps them; names the file
// does not know come back unchosen; a damaged block changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "CArchive.h"
#include "CKT_ForceFile.h"
#include "CMemFile.h"
#include "CVORN_Ctl_Ductile.h"

namespace {

CKT_ForceFile file_of(std::initializer_list<const char*> names) {
    CKT_ForceFile f;
    for (const char* n : names) f.add_basic_load(n);
    return f;
}

std::string stored(CVORN_Ctl_Ductile& ctl, CKT_ForceFile& file) {
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        ctl.serialize_loads(ar, &file);
        ar.Close();
    }
    return memory.Detach();
}

void load(const std::string& bytes, CVORN_Ctl_Ductile& ctl, CKT_ForceFile& file) {
    CMemFile memory(bytes);
    CArchive ar(&memory, CArchive::load);
    ctl.serialize_loads(ar, &file);
}

}  // namespace

TEST(DuctileSettingsFile, LoadChoicesByName) {
    CKT_ForceFile written = file_of({"DL", "LL", "EQX", "EQY"});
    CVORN_Ctl_Ductile ctl;
    ctl.loads.ml_Dead = 0;
    ctl.loads.ml_Live = 1;
    ctl.loads.ml_EQ[0] = 2;
    ctl.loads.ml_EQ[1] = 3;
    ctl.loads.mo_EQ2[1] = {"SPECY", "COMB5"};
    const std::string bytes = stored(ctl, written);

    struct Case {
        const char* what;
        CKT_ForceFile file;
        long dead, live, live2, eqx, eqy;
    } cases[] = {
        {"same file", file_of({"DL", "LL", "EQX", "EQY"}), 0, 1, -1, 2, 3},
        {"read again in another order", file_of({"EQY", "EQX", "LL", "DL"}), 3, 2, -1, 1, 0},
        {"without the live load", file_of({"DL", "EQX", "EQY"}), 0, -1, -1, 1, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVORN_Ctl_Ductile back;
        load(bytes, back, c.file);
        EXPECT_EQ(back.loads.ml_Dead, c.dead);
        EXPECT_EQ(back.loads.ml_Live, c.live);
        EXPECT_EQ(back.loads.ml_Live2, c.live2);
        EXPECT_EQ(back.loads.ml_EQ[0], c.eqx);
        EXPECT_EQ(back.loads.ml_EQ[1], c.eqy);
        EXPECT_TRUE(back.loads.mo_EQ2[0].empty());
        ASSERT_EQ(back.loads.mo_EQ2[1].size(), 2u);
        EXPECT_EQ(back.loads.mo_EQ2[1][1], "COMB5");
    }
}

TEST(DuctileSettingsFile, ADamagedBlockChangesNothing) {
    CKT_ForceFile file = file_of({"DL", "LL", "EQX", "EQY"});
    CVORN_Ctl_Ductile ctl;
    ctl.loads.ml_EQ[0] = 2;
    ctl.loads.ml_EQ[1] = 3;
    ctl.loads.mo_EQ2[0] = {"EQXN"};
    const std::string bytes = stored(ctl, file);
    for (size_t cut : {size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        CVORN_Ctl_Ductile back;
        back.loads.ml_EQ[0] = 1;
        EXPECT_THROW(load(bytes.substr(0, cut), back, file), CString);
        EXPECT_EQ(back.loads.ml_EQ[0], 1);
        EXPECT_EQ(back.loads.ml_EQ[1], -1);
        EXPECT_TRUE(back.loads.mo_EQ2[0].empty());
    }
}

// Settings never chosen take the loads the force file's types propose and
// the lowest story (the whole building); a choice made stays, and a quake
// left unchosen takes its proposal unless it is a load already taken.
TEST(DuctileSettings, NeverChosenSettingsTakeTheProposedLoads) {
    CKT_ForceFile file = file_of({"DL", "LL", "EX", "EY"});
    file.get_loads_dead() = {0};
    file.get_loads_live() = {1};
    file.get_loads_seismic() = {2, 3};

    CVORN_Ctl_Ductile fresh;
    EXPECT_EQ(fresh.check_loads(), "NG: 無EQX或重複\nNG: 無EQY或重複\n");
    EXPECT_EQ(fresh.propose(file, "2F", 3), 5);
    EXPECT_EQ(fresh.loads.ml_Dead, 0);
    EXPECT_EQ(fresh.loads.ml_Live, 1);
    EXPECT_EQ(fresh.loads.ml_EQ[0], 2);
    EXPECT_EQ(fresh.loads.ml_EQ[1], 3);
    EXPECT_EQ(fresh.mo_Base_Floor_Name, "2F");
    EXPECT_EQ(fresh.ml_Base_Floor, 3);
    EXPECT_EQ(fresh.check_loads(), "");
    EXPECT_EQ(fresh.propose(file, "1F", 4), 0) << "nothing left unchosen";

    CVORN_Ctl_Ductile chosen;
    chosen.loads.ml_Dead = -1;  // 無, chosen with the Y quake
    chosen.loads.ml_EQ[1] = 2;  // EX for Y, on purpose
    chosen.mo_Base_Floor_Name = "3F";
    chosen.ml_Base_Floor = 2;
    EXPECT_EQ(chosen.propose(file, "2F", 3), 0) << "X's proposal, EX, is Y's choice: X is left to the engineer";
    EXPECT_EQ(chosen.loads.ml_EQ[0], -1);
    EXPECT_EQ(chosen.loads.ml_EQ[1], 2);
    EXPECT_EQ(chosen.loads.ml_Dead, -1);
    EXPECT_EQ(chosen.mo_Base_Floor_Name, "3F");
    EXPECT_EQ(chosen.check_loads(), "NG: 無EQX或重複\n") << "refused when run, with its reason";
}
