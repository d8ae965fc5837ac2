// The commands' argument tables: one reader checks the typed text against
// a command's table and hands back typed values or a message naming the
// command, the argument and the value.
#include <gtest/gtest.h>

#include <stdexcept>

#include "command_args.h"

namespace {

using vorn::ArgType;

// One table serves the three tests. Its rows cover limits on both sides (cover), on one side
// (angle, bars) and on neither (count, length), beside defaults, units, a required argument and a
// refusal in its own words (format). The expected texts follow the order of the rows, so adding,
// renaming or moving a row changes the unknown-key message, the count of 14 lines and the indices
// used on them.
const vorn::ArgTable& table() {
    // Static, so the table is built at the first call and keeps one address, which the lookup test
    // compares.
    static const vorn::ArgTable t("CCmd3_Args_Test_Command", {
        {.name = "file", .type = ArgType::Path, .help = "the file written", .def = "report.txt"},
        {.name = "mode", .type = ArgType::Int, .help = "0 a file a sheet, 1 one file", .def = "0", .lo = 0, .hi = 1},
        {.name = "scale", .type = ArgType::Real, .help = "the scale", .def = "1", .lo = 0.001, .hi = 1000},
        {.name = "plot", .type = ArgType::Yes, .help = "draw the plot", .def = "no"},
        {.name = "binary", .type = ArgType::Choice, .help = "how the file is written", .def = "yes",
         .choices = "yes|no"},
        {.name = "x", .type = ArgType::Reals, .help = "up to four distances", .lo = 0, .hi = 200, .min_n = 1,
         .max_n = 4},
        {.name = "stories", .type = ArgType::Stories, .help = "the stories", .def = "all"},
        {.name = "format", .type = ArgType::Int, .help = "the sheet format", .lo = 0, .hi = 3,
         .bad = "NG: Sheets: format 0, 1, 2 or 3: %s"},
        {.name = "column", .type = ArgType::Text, .help = "<story> <column>", .required = true},
        {.name = "count", .type = ArgType::Int, .help = "any whole number"},
        {.name = "cover", .type = ArgType::Real, .help = "the clear cover", .lo = 2, .hi = 10, .unit = "cm"},
        {.name = "angle", .type = ArgType::Real, .help = "the angle", .hi = 90, .unit = "°"},
        {.name = "length", .type = ArgType::Real, .help = "the length", .unit = "m"},
        {.name = "bars", .type = ArgType::Reals, .help = "the bars' distances", .lo = 0, .unit = "cm", .min_n = 2,
         .max_n = 2},
    });
    return t;
}

}  // namespace

// Reads texts that must pass and checks them through the typed getters. One ArgValues serves all
// the reads, so the test also shows that a read keeps nothing of the read before it.
TEST(CommandArgs, GoodTextsGiveTypedValuesAndDefaults) {
    vorn::ArgValues a;
    // Keys match in any letter case, and blanks around keys, values and semicolons are dropped,
    // while the blank inside "2F C1" stays.
    ASSERT_TRUE(table().read(" Column = 2F C1 ; MODE=1; scale=2.5e1; plot=ON; binary=No; x=0, 12.5 200; "
                             "stories=RF,2F; file=;",
                             a, "Test"))
        << a.error();
    EXPECT_EQ(a.text("column"), CString("2F C1"));
    EXPECT_EQ(a.integer("mode"), 1);
    EXPECT_DOUBLE_EQ(a.real("scale"), 25.0);
    EXPECT_TRUE(a.yes("plot"));
    // A choice is matched without regard to case but handed back as typed: "No", not the table's
    // "no".
    EXPECT_EQ(a.text("binary"), CString("No"));
    // A comma, a blank or both together separate two numbers, so "0, 12.5 200" gives three and no
    // empty one between.
    EXPECT_EQ(a.reals("x"), (std::vector<double>{0.0, 12.5, 200.0}));
    EXPECT_FALSE(a.all("stories"));
    EXPECT_EQ(a.text("stories"), CString("RF,2F"));
    // An empty value stands for the default.
    EXPECT_FALSE(a.has("file"));
    EXPECT_EQ(a.text("file"), CString("report.txt"));
    EXPECT_TRUE(a.error().IsEmpty());
    // Eight items were typed and eight are kept. The empty file= is among them, although has()
    // says it holds no value.
    EXPECT_EQ(a.typed().size(), 8u);

    ASSERT_TRUE(table().read("column=2F C1;", a, "Test"));
    // The read before set mode to 1. Now has() is false and the value is the default 0, so read()
    // starts afresh.
    EXPECT_FALSE(a.has("mode"));
    EXPECT_EQ(a.integer("mode"), 0);
    EXPECT_FALSE(a.yes("plot"));
    EXPECT_TRUE(a.all("stories"));
    // min_n = 1 binds a list that is typed. Left out, and with no default in its row, x is an
    // empty list and no error.
    EXPECT_TRUE(a.reals("x").empty());
    // A later item of a key replaces the earlier one.
    ASSERT_TRUE(table().read("column=a;mode=1;mode=0", a, "Test"));
    EXPECT_EQ(a.integer("mode"), 0);

    // Good values of each numeric type, at and within their limits.
    struct Good {
        const char* typed;
        const char* name;
        double value;
    } goods[] = {
        {"mode=+1", "mode", 1},
        {"mode= 0 ", "mode", 0},
        {"count=-2147483649", "count", -2147483649.0},
        {"scale=0.001", "scale", 0.001},
        {"scale=1E3", "scale", 1000},
        {"cover=2", "cover", 2},
        {"cover=10.0", "cover", 10},
        {"angle=-1e6", "angle", -1e6},
        {"length=-0.5", "length", -0.5},
    };
    // real() answers for whole-number arguments too. -2147483649 is one below the smallest 32-bit
    // value, so count must not be squeezed into 32 bits. angle has an upper limit alone, which
    // lets -1e6 pass, and scale accepts both of its limits, 0.001 and 1000.
    for (const Good& g : goods) {
        // column is required, so it goes in front of the item under test; without it the read
        // would fail for that reason instead.
        ASSERT_TRUE(table().read((CString("column=a;") + g.typed).GetString(), a, "Test")) << g.typed << a.error();
        EXPECT_DOUBLE_EQ(a.real(g.name), g.value) << g.typed;
    }
    // min_n and max_n are both 2, so exactly two numbers pass; the first may equal the lower limit
    // 0.
    ASSERT_TRUE(table().read("column=a; bars=0 12.5", a, "Test")) << a.error();
    EXPECT_EQ(a.reals("bars"), (std::vector<double>{0.0, 12.5}));
    // The table's argument by name, for a dialog's row that shares its limits.
    EXPECT_DOUBLE_EQ(table().arg("COVER").hi, 10.0);
    EXPECT_STREQ(table().arg("cover").unit, "cm");
    // An unknown name throws, so a dialog row that misspells its argument fails at once.
    EXPECT_THROW(table().arg("colour"), std::out_of_range);
}

// Whole messages are compared, so the wording, the order of the keys and the way limits are
// printed (0.001, 1000) are all fixed here. The value is quoted as it was typed.
TEST(CommandArgs, BadTextsAreRefusedNamingTheCommandTheArgumentAndTheValue) {
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"column=a; colour=red;", "NG: Test: unknown key \"colour\" (file, mode, scale, plot, binary, x, stories, "
                                  "format, column, count, cover, angle, length, bars)"},
        {"mode=1;", "NG: Test: column= missing (<story> <column>)"},
        {"column=;", "NG: Test: column= missing (<story> <column>)"},
        {"column=a; mode=2;", "NG: Test: mode=2: a whole number from 0 to 1"},
        {"column=a; mode=-1;", "NG: Test: mode=-1: a whole number from 0 to 1"},
        {"column=a; mode=1.5;", "NG: Test: mode=1.5: a whole number from 0 to 1"},
        {"column=a; mode=one;", "NG: Test: mode=one: a whole number from 0 to 1"},
        {"column=a; scale=0;", "NG: Test: scale=0: a number from 0.001 to 1000"},
        {"column=a; scale=nan;", "NG: Test: scale=nan: a number from 0.001 to 1000"},
        {"column=a; scale=inf;", "NG: Test: scale=inf: a number from 0.001 to 1000"},
        {"column=a; scale=2x;", "NG: Test: scale=2x: a number from 0.001 to 1000"},
        {"column=a; plot=true;", "NG: Test: plot=true: yes or no"},
        {"column=a; binary=maybe;", "NG: Test: binary=maybe: one of yes, no"},
        {"column=a; x=1,2,3,4,5;", "NG: Test: x=1,2,3,4,5: 1 to 4 numbers from 0 to 200"},
        {"column=a; x=1,201;", "NG: Test: x=1,201: 1 to 4 numbers from 0 to 200"},
        {"column=a; x=1,b;", "NG: Test: x=1,b: 1 to 4 numbers from 0 to 200"},
        // A whole number beyond a long is no number, not the largest one.
        {"column=a; count=99999999999999999999;", "NG: Test: count=99999999999999999999: a whole number"},
        {"column=a; count=0x10;", "NG: Test: count=0x10: a whole number"},
        {"column=a; count=3e0;", "NG: Test: count=3e0: a whole number"},
        // A real is read whole as a decimal: no hexadecimal, no decimal comma.
        {"column=a; scale=0x10;", "NG: Test: scale=0x10: a number from 0.001 to 1000"},
        {"column=a; scale=1,5;", "NG: Test: scale=1,5: a number from 0.001 to 1000"},
        {"column=a; x=0x1p3;", "NG: Test: x=0x1p3: 1 to 4 numbers from 0 to 200"},
        // The unit follows the limits.
        {"column=a; cover=1.9;", "NG: Test: cover=1.9: a number from 2 to 10 cm"},
        {"column=a; cover=10.01;", "NG: Test: cover=10.01: a number from 2 to 10 cm"},
        {"column=a; angle=91;", "NG: Test: angle=91: a number up to 90°"},
        {"column=a; length=long;", "NG: Test: length=long: a number in m"},
        {"column=a; bars=-1 2;", "NG: Test: bars=-1 2: 2 numbers from 0 cm"},
        {"column=a; bars=1;", "NG: Test: bars=1: 2 numbers from 0 cm"},
        // A value the command has always refused in its own words.
        {"column=a; format=7;", "NG: Sheets: format 0, 1, 2 or 3: 7"},
        {"column=a; life=forever;", "NG: Test: life=forever (short or long)"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so a message left by an earlier case cannot pass for this
        // one.
        vorn::ArgValues a;
        // The third argument is the command name that the message shows: "Test", not the class
        // name given to the table.
        EXPECT_FALSE(table().read(c.typed, a, "Test")) << c.typed;
        EXPECT_EQ(a.error(), CString(c.message)) << c.typed;
    }
    // A command with no table takes no argument but the menus' "life=",
    // which is the framework's (how long the command is kept), not the
    // command's: the menus start any command with it.
    const vorn::ArgTable none("", {});
    vorn::ArgValues a;
    EXPECT_TRUE(none.read("", a, "Bare"));
    EXPECT_TRUE(none.read("life=long;", a, "Bare"));
    // The item is accepted but not handed on as an argument of the command.
    EXPECT_FALSE(a.has("life"));
    // A table without a life row accepts the item as well, and the required column after it is
    // still found.
    EXPECT_TRUE(table().read("life=short;column=a;", a, "Test")) << a.error().GetString();
    EXPECT_FALSE(none.read("x=1", a, "Bare"));
    // With no rows to list, the brackets say that there are no arguments instead of naming the
    // keys.
    EXPECT_EQ(a.error(), CString("NG: Bare: unknown key \"x\" (the command takes no arguments)"));
}

TEST(CommandArgs, TablesAreFoundByClassNameAndDescribedForTheCommandList) {
    EXPECT_EQ(vorn::command_arguments("ccmd3_args_test_command"), &table());
    EXPECT_EQ(vorn::command_arguments("CCmd3_No_Such_Command"), nullptr);
    {
        const vorn::ArgTable passing("CCmd3_Args_Passing", {{.name = "a"}});
        // Constructing a table is enough to make it findable; the block then ends, and its
        // destructor takes the entry away.
        EXPECT_EQ(vorn::command_arguments("CCmd3_Args_Passing"), &passing);
    }
    // A module's tables leave with it.
    EXPECT_EQ(vorn::command_arguments("CCmd3_Args_Passing"), nullptr);
    const std::vector<CString> lines = vorn::describe_arguments(table());
    // One line for each row, in table order, so index 10 is cover and 13 is bars.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], CString("file=<path>  the file written [default report.txt]"));
    EXPECT_EQ(lines[1], CString("mode=<int> (a whole number from 0 to 1)  0 a file a sheet, 1 one file [default 0]"));
    // The choices appear as the table writes them, "yes|no", while a refusal words them as "one of
    // yes, no".
    EXPECT_EQ(lines[4], CString("binary=<choice> (yes|no)  how the file is written [default yes]"));
    EXPECT_EQ(lines[8], CString("column=<text>  <story> <column> [required]"));
    // A number's unit after its limits.
    EXPECT_EQ(lines[10], CString("cover=<real> (a number from 2 to 10 cm)  the clear cover"));
    // With an upper limit alone the text is "up to". The degree sign follows the number directly,
    // where cm has a blank before it.
    EXPECT_EQ(lines[11], CString("angle=<real> (a number up to 90°)  the angle"));
    EXPECT_EQ(lines[12], CString("length=<real> (a number in m)  the length"));
    // Equal min_n and max_n print as one count, "2 numbers", not as "2 to 2".
    EXPECT_EQ(lines[13], CString("bars=<reals> (2 numbers from 0 cm)  the bars' distances"));
}
