/*
 * Reads the text files of an ETABS 6 run and ties them to the model. The CONKER input gives the
 * load combinations, material constants and column section areas; the force output and the CONKER
 * output are only indexed, so that each member found gets the file position of its block and can
 * be read later by a seek. The eight basic loads come from the CONKER input, and
 * setup_table_member_force checks its rows against their count, so the input is read first. The
 * methods share the open files and move their read positions, so each seeks before it reads.
 * Failures come back as 0 with a text, or as a thrown CString.
 */
#include "CKT_ForceFile_ETABS6.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "CArchive.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Model.h"
#include "text_model_file.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Material.h"
#include "CRecords.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Diagnostics.h"
#include "rebar_info_report.h"
#include "KT_CStdioFile_locate.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_ForceFile_ETABS6, CKT_ForceFile, 0)

namespace {

// The order matters, as the place in this list is the index used by basic_of, the combination
// factors and mo_LoadCaseTable: "I" is 0, "A" is 3 and "D2" is 7.
const char* const BASIC_NAMES[8] = {"I", "II", "III", "A", "B", "C", "D1", "D2"};

CString file_name_of(const CString& path) {
    return CString(std::filesystem::path(path.str()).filename().string().c_str());
}

// The next data line: blank lines and lines beginning with "$" are skipped,
// text from a "$" on is a comment. 0 at the end of the file.
int read_data_line(CStdioFile& file, CString& line, unsigned long long* at = nullptr) {
    for (;;) {
        // Taken before each read, so when a line is returned this is the start of that line and
        // not of the blanks or comments passed on the way. Error messages turn it into a line
        // number.
        if (at) *at = file.GetPosition();
        if (!file.ReadString(line)) break;
        line.TrimLeft();
        // The test follows the TrimLeft, so an indented "$" also marks a comment line.
        if (line.IsEmpty() || line[0] == '$') continue;
        const int comment = line.Find('$');
        if (comment >= 0) line = line.Left(comment);
        return 1;
    }
    return 0;
}

// The signed sum of a factor written as terms joined by "+" and "-"
// ("1.4+0.3" is 1.7). false when a term is no number, or a sign stands
// without a term after it ("+-", "--1", "1.0-").
bool signed_sum(const CString& token, double& sum) {
    // Characters gather in term until a sign or the end, when flush adds the term with the sign
    // that stood before it. "-1.4+0.3" starts with an empty flush, sets the sign to -1, adds -1.4
    // at the "+" and 0.3 at the end, giving -1.1. The sum is changed even when the result is
    // false, so a caller must test the result first.
    sum = 0.0;
    double sign = 1.0;
    bool signed_term = false;  // a sign waits for its term
    std::string term;
    auto flush = [&]() {
        // An empty term is allowed only when no sign waits for it. That lets a leading sign
        // through, as in "-1.0", and refuses the second sign of "+-".
        if (term.empty()) return !signed_term;
        double v = 0.0;
        if (!text_to_double(term, v)) return false;
        sum += sign * v;
        sign = 1.0;
        signed_term = false;
        term.clear();
        return true;
    };
    if (token.IsEmpty()) return false;
    for (char c : token.view()) {
        // A sign after an exponent mark belongs to the number.
        const bool exponent = !term.empty() && (term.back() == 'e' || term.back() == 'E');
        // Without the exponent test "1e-3+2" would break into "1e" and "3"; with it the terms are
        // "1e-3" and "2".
        if ((c == '+' || c == '-') && !exponent) {
            if (!flush()) return false;
            sign = c == '-' ? -1.0 : 1.0;
            signed_term = true;
            continue;
        }
        term += c;
    }
    // The last term has no sign after it to flush it, so it is added here. The finite test catches
    // terms that are good one by one but overflow when added.
    return flush() && !signed_term && std::isfinite(sum);
}

// Fractions are cut toward zero, so "2.7" gives 2. The limit of 2.0e9 keeps the cast within a long
// of 32 bits.
bool to_long(const CString& text, long& value) {
    double v = 0.0;
    if (!text_to_double(text.view(), v) || std::fabs(v) > 2.0e9) return false;
    value = static_cast<long>(v);
    return true;
}

// A count or number of the ICODE line: a whole number written as one.
bool to_whole(const CString& text, long& value) {
    double v = 0.0;
    if (!text_to_double(text.view(), v) || std::fabs(v) > 2.0e9 || v != std::floor(v)) return false;
    value = static_cast<long>(v);
    return true;
}

// The basic load a dead- or live-load number names: 1 to 8 give 0 to 7; -1
// and 0 name none (-1). false for any other number.
bool basic_of(long number, long& basic) {
    // Both 0 and -1 are good input meaning "no such load", so true with basic at -1 has to be told
    // apart from false, which leaves basic unchanged.
    if (number == -1 || number == 0) {
        basic = -1;
        return true;
    }
    if (number < 1 || number > 8) return false;
    basic = number - 1;
    return true;
}

}  // namespace

CKT_ForceFile_ETABS6::CKT_ForceFile_ETABS6() = default;

CKT_ForceFile_ETABS6::~CKT_ForceFile_ETABS6() { close_files(); }

// Replaces the file of one slot. The former file is closed before the new path is tried, so after
// a throw the slot is closed while mo_Paths still holds the former path.
void CKT_ForceFile_ETABS6::open_file(Which which, const char* path) {
    CStdioFile& file = mo_Files[which];
    if (file.IsOpen()) file.Close();
    // A device or a pipe would be read without end.
    std::error_code ec;
    // A path that does not exist passes this test and is left to Open below, which supplies the
    // reason for the message.
    if (std::filesystem::exists(std::filesystem::path(path), ec) &&
        !std::filesystem::is_regular_file(std::filesystem::path(path), ec))
        throw CString("NG: ") + path + ": not a regular file";
    CString error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        throw "NG: " + error;
    }
    mo_Paths[which] = path;
    // The force output alone gives the object its file name; the other three files are known by
    // mo_Paths.
    if (which == FORCE) set_filename(file_name_of(mo_Paths[which]));
}

void CKT_ForceFile_ETABS6::close_files() {
    for (CStdioFile& f : mo_Files)
        if (f.IsOpen()) f.Close();
}

// Ready refers to the force output alone. The CONKER input and output are tested for being open by
// the methods that read them.
int CKT_ForceFile_ETABS6::forcefile_is_ready() { return mo_Files[FORCE].IsOpen() ? 1 : 0; }

void CKT_ForceFile_ETABS6::write_talm(CStdioFile& file, CString&) {
    file.WriteString("   MODEL FILE=   " + file_name_of(mo_Paths[MODEL]) + "\n");
    file.WriteString("   FORCE FILE=   " + file_name_of(mo_Paths[FORCE]) + "\n");
    file.WriteString("   CONKER INPUT= " + file_name_of(mo_Paths[CONKER_INPUT]) + "\n");
    file.WriteString("   CONKER OUTPUT=" + file_name_of(mo_Paths[CONKER_OUTPUT]) + "\n");
}

// d counts from 0, while the file numbers its cases from 1. The answer -1 stands both for a d
// outside the table and for a case whose row had no factor of exactly 1.
long CKT_ForceFile_ETABS6::inq_load_case_basic(long d) const {
    if (d < 0 || d >= static_cast<long>(mo_LoadCaseTable.size())) return -1;
    return mo_LoadCaseTable[static_cast<size_t>(d)];
}

// dead and live are indices from 0 to 7, or -1 for none, and not the numbers 1 to 8 written in the
// file; basic_of makes the change. Names and combinations run in parallel, one name for each
// combination.
void CKT_ForceFile_ETABS6::set_eight_basic_loads(long dead, long live, const std::vector<CString>& names,
                                                 const std::vector<CKT_LoadingCombination>& combos) {
    std::vector<CString> basic(BASIC_NAMES, BASIC_NAMES + 8);
    replace_loads(basic, {dead}, {live}, names, combos);
}

// ---- CONKER input -------------------------------------------------------------------------

int CKT_ForceFile_ETABS6::read_CONKER_input_2(CStdioFile& file, double, double) {
    // Reads the keyed layout of the input. 0 means that the section is absent and tells
    // read_CONKER_input to try the ICODE layout, whereas bad content in a section that is present
    // throws, so it is never taken for the other layout.
    if (!file.IsOpen()) return 0;
    file.SeekToBegin();
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &file);
    const char* section = "LOADING-COMBINATION-EQ";
    if (!ctl.inq_section(section)) {
        file.SeekToBegin();
        return 0;
    }
    long dead = 0, live = 0, count = 0;
    ctl.locate_v_after(section, "LDC=", dead);
    ctl.locate_v_after(section, "LLC=", live);
    ctl.locate_v_after(section, "NLC=", count);
    std::vector<CString> names;
    std::vector<CKT_LoadingCombination> combos;
    // The keys are the numbers 1 to NLC, and the number also becomes the combination's name. Each
    // value holds a flag followed by at least two factors.
    for (long i = 1; i <= count; ++i) {
        CString key, value;
        key.Format("%ld", i);
        ctl.locate_v_after(section, key + "=", value);
        std::vector<CString> tokens;
        KT_split_blank_fields(value.view(), tokens);
        if (tokens.size() < 3) throw CString("NG: 欄位太少");
        long flag = 0;
        if (!to_long(tokens[0], flag)) throw CString("NG: 欄位太少");
        CKT_LoadingCombination c;
        for (size_t j = 1; j < tokens.size(); ++j) {
            double factor = 0.0;
            if (!text_to_double(tokens[j].view(), factor) || !CKT_LoadingCombination::factor_ok(factor)) {
                CString text;
                text.Format("NG: %s, line %ld: [%s] %s=: a factor from -%g to %g expected, not \"%s\"",
                            mo_Paths[CONKER_INPUT].GetString(), ctl.inq_line_last_read(), section, key.GetString(),
                            CKT_LoadingCombination::kMaxFactor, CKT_LoadingCombination::kMaxFactor,
                            tokens[j].GetString());
                throw text;
            }
            // The flag takes token 0, so factor j belongs to basic load j - 1: "0 1.4 1.7" puts
            // 1.4 on load 0 and 1.7 on load 1. Zero factors are added here too, unlike in the
            // ICODE layout.
            c.add_data(factor, static_cast<long>(j) - 1, static_cast<unsigned char>(flag));
        }
        names.push_back(key);
        combos.push_back(c);
    }
    // Nothing has been stored up to this point, so a throw here or in the loop above leaves the
    // former loads and combinations in place.
    long dead_basic = -1, live_basic = -1;
    if (!basic_of(dead, dead_basic) || !basic_of(live, live_basic)) {
        CString text;
        text.Format("NG: %s: [%s] LDC=%ld, LLC=%ld: a dead- and live-load number from 1 to 8, or -1 for none",
                    mo_Paths[CONKER_INPUT].GetString(), section, dead, live);
        throw text;
    }
    set_eight_basic_loads(dead_basic, live_basic, names, combos);
    return 1;
}

int CKT_ForceFile_ETABS6::read_CONKER_input(double length, double force, CString& error,
                                            CRecords<CKT_Frame_Section*>& sections,
                                            CRecords<CKT_Material*>* materials) {
    // Tries the keyed layout first and then the ICODE layout, whose parts are read front to back:
    // counts, combinations, materials, columns. length and force are the factors that turn the
    // file's units into the model's. A file that is not open gives 0 without a message.
    CStdioFile& file = mo_Files[CONKER_INPUT];
    if (!file.IsOpen()) return 0;
    // A keyed file is finished here: its basic loads and combinations are set, while the materials
    // and the column areas keep what the model has.
    if (read_CONKER_input_2(file, length, force)) return 1;
    const CString name = file_name_of(mo_Paths[CONKER_INPUT]);
    // Each failure goes both to the caller's text and to the diagnostics sink. The result is 0 so
    // that a caller can leave with "return fail(...)".
    auto fail = [&](const CString& text) {
        error += text;
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
        return 0;
    };
    auto error_a = [&](const std::vector<const char*>& words, const char* example) {
        CString text = "NG: " + name + "\n";
        for (const char* w : words) text += CString(w) + " ";
        if (example) text += example;
        return fail(text);
    };

    // "NG: <file>, line <n>: <what>" for the data line that begins at pos.
    auto at_line = [&](unsigned long long pos, const CString& what) {
        CString t;
        t.Format("NG: %s, line %ld: %s", mo_Paths[CONKER_INPUT].GetString(), KT_CStdioFile_line_at(file, pos),
                 what.GetString());
        return fail(t);
    };

    file.SeekToBegin();
    if (!KT_CStdioFile_locate_and_skip(file, "ICODE ", 0))
        return fail("ERROR in your conker input file: " + name + "\n  no key data= " + "ICODE ");
    std::vector<CString> fields;
    CString text;
    text.Format("ICODE NFR...欄位不足12\nin the file = %s", name.GetString());
    // Kept before the fields are read, since at_line needs the start of the data and the file has
    // moved on by the time a field proves bad.
    const unsigned long long icode_at = file.GetPosition();
    if (KT_CStdioFile_read_n_fields(file, fields) != 12) return fail(text);
    long v[12];
    // The counts and load numbers (fields 3 to 7) are whole numbers; the
    // others are truncated.
    for (int i = 0; i < 12; ++i)
        if (!(i >= 2 && i <= 6 ? to_whole : to_long)(fields[static_cast<size_t>(i)], v[i]))
            return at_line(icode_at, CString(i >= 2 && i <= 6 ? "ICODE: a whole number expected, not \""
                                                              : "ICODE: a number expected, not \"") +
                                         fields[static_cast<size_t>(i)] + "\"");
    const long combos_count = v[2], dead = v[3], live = v[4], material_lines = v[5], column_lines = v[6];
    long dead_basic = -1, live_basic = -1;
    // Checked before anything is stored. The numbers become indices from 0: a dead load of 1 gives
    // dead_basic 0, and -1 or 0 gives -1.
    if (!basic_of(dead, dead_basic) || !basic_of(live, live_basic)) {
        CString what;
        // The test above does not tell which of the two numbers failed, so dead is asked again: if
        // it is good, live is the bad one.
        what.Format("ICODE: the %s-load number %ld names no basic load (1 to 8, or -1 for none)",
                    basic_of(dead, dead_basic) ? "live" : "dead", basic_of(dead, dead_basic) ? live : dead);
        return at_line(icode_at, what);
    }
    // The combination count also has an upper limit, so an absurd number is refused before the
    // loop starts. Too large a count of materials or columns ends at the first line that is absent
    // or has the wrong number of fields.
    if (combos_count < 0 || combos_count > 100000 || material_lines < 0 || column_lines < 0) {
        CString what;
        what.Format("ICODE: the counts %ld (combinations), %ld (materials) and %ld (columns) cannot be", combos_count,
                    material_lines, column_lines);
        return at_line(icode_at, what);
    }
    CString line;
    // The heading proves that the eight factors stand in the expected columns, which the loop
    // below takes by position. It is searched as raw text because read_data_line would pass over a
    // line beginning with "$". "XD2" is tested without a blank after it, so it also matches at the
    // end of the line.
    if (!KT_CStdioFile_locate_str(file, " LTYP ", line) || line.Find(" XI ") < 0 || line.Find(" XII ") < 0 ||
        line.Find(" XIII ") < 0 || line.Find(" XA ") < 0 || line.Find(" XB ") < 0 || line.Find(" XC ") < 0 ||
        line.Find(" XD1 ") < 0 || line.Find(" XD2") < 0) {
        text.Format("no key data= $L  LTYP  XI XII XIII ... XD2\nin the file = %s", name.GetString());
        return fail(text);
    }

    CString shown;
    shown.Format("\r\n      ...%s :", get_filename().GetString());
    if (dead_basic < 0) shown += "No Dead Load, ";
    else shown.AppendFormat("Dead Load = %ld, ", dead);
    if (live_basic < 0) shown += "No Live Load, ";
    else shown.AppendFormat("Live Load = %ld, ", live);
    if (dead_basic < 0 || live_basic < 0) shown += "can't generate 1.4D+1.7L, 無法執行耐震設計";
    shown += "   ...";
    CKTUI_Manager::get()->KTUI_output_strings(shown);

    // The combinations are read aside and taken over when all are good.
    std::vector<CString> names;
    std::vector<CKT_LoadingCombination> combos;
    std::vector<CString> tokens;
    unsigned long long pos = 0;
    for (long k = 0; k < combos_count; ++k) {
        if (!read_data_line(file, line, &pos)) return error_a({}, nullptr);
        KT_split_blank_fields(line.view(), tokens);
        // Ten fields are the combination's name, LTYP and one factor for each of the eight basic
        // loads.
        if (tokens.size() != 10) {
            text.Format("第%ld載重組合公式之欄位數不足10, \nin the file = %s", k + 1, name.GetString());
            return fail(text);
        }
        long ltyp = 0;
        if (!to_long(tokens[1], ltyp) || ltyp != 0) {
            text.Format("NG: LTYP should be  0 \n file= %s\n", mo_Paths[CONKER_INPUT].GetString());
            return fail(text + "reading process is not complete");
        }
        CKT_LoadingCombination c;
        for (size_t t = 2; t < 10; ++t) {
            // signed_sum would refuse these as well, but only as text that is no number. Testing
            // first lets "1.4*0.75" get the message that products are not allowed.
            if (tokens[t].Find('*') >= 0 || tokens[t].Find('/') >= 0) return fail("NG: 載重組合公式只許+-,不可*/");
            double value = 0.0;
            if (!signed_sum(tokens[t], value) || !CKT_LoadingCombination::factor_ok(value))
            {
                CString text;
                text.Format("combination %s: a factor from -%g to %g expected, not \"%s\"", tokens[0].GetString(),
                            CKT_LoadingCombination::kMaxFactor, CKT_LoadingCombination::kMaxFactor,
                            tokens[t].GetString());
                return at_line(pos, text);
            }
            // Token 2 belongs to basic load 0 ("I") and token 9 to load 7 ("D2"). A factor that
            // sums to zero, such as "0.75-0.75", is left out of the combination.
            if (value != 0.0) c.add_data(value, static_cast<long>(t) - 2, 0);
        }
        names.push_back(tokens[0]);
        combos.push_back(c);
    }
    // From here on the new loads stay. A failure in the material or column lines below still
    // returns 0 but does not bring the former combinations back.
    set_eight_basic_loads(dead_basic, live_basic, names, combos);

    // Without a material list the method ends here, so the column areas are not read either.
    if (!materials) return 1;
    // Material lines, tokens counted from 1: 1 the material's name, 3 E, 4
    // Poisson's ratio, 5 the weight per volume, 8 fy, 9 fc, 10 fys.
    if (KT_CStdioFile_locate_strs(file, {"MATERIAL", "PROPERTY", "REDEFINITION", "DATA"}, line)) {
        long problems = 0;
        const std::vector<CKT_Material*>& list = materials->get_list();
        for (long r = 0; r < material_lines; ++r) {
            if (!read_data_line(file, line, &pos)) return error_a({"MATERIAL", "PROPERTY", "REDEFINITION", "DATA"}, nullptr);
            KT_split_blank_fields(line.view(), tokens);
            if (tokens.size() != 11) return error_a({"MATERIAL", "PROPERTY", "REDEFINITION", "DATA"}, nullptr);
            // Lines and materials are paired by position, and the name only confirms the pair:
            // line r must name material r of the list. The first mismatch ends the material part,
            // because the pairs after it could not be relied on; the column heading is then
            // searched for by its words, so the unread lines do not matter.
            CKT_Material* m = r < static_cast<long>(list.size()) ? list[static_cast<size_t>(r)] : nullptr;
            if (!m || m->get_name() != tokens[0]) {
                error += "error: material data incompatible in EKO and CONKER";
                ++problems;
                break;
            }
            double t[11] = {};
            bool numbers = true;
            // The conversion stands before "&& numbers" so that it runs for all of tokens 3 to 10
            // even after a failure. Tokens 6 and 7 are not used, yet they must be numbers for the
            // line to count.
            for (size_t i = 2; i < 10; ++i) numbers = text_to_double(tokens[i].view(), t[i]) && numbers;
            // Stress is force over length squared. With a length factor of 100 and a force factor
            // of 1000 this is 0.1, so a strength of 2800 in the file becomes 280 in the model.
            const double stress = force / (length * length);
            const double fc = t[8] * stress, fy = t[7] * stress, fys = t[9] * stress;
            long bad = 0;
            // The strengths are tested after conversion, in the model's units. The comparison is
            // written as a negation so that a NaN, which fails every comparison, counts as bad
            // along with values near zero and infinities.
            for (double x : {fc, fy, fys})
                if (!(std::fabs(x) >= 0.1) || !std::isfinite(x)) ++bad;
            // A line without all three strengths leaves the model's material
            // as the model file defined it.
            if (!numbers || bad > 0) {
                // Each bad strength counts as one problem, and a line that fails only because a
                // field is no number counts as one.
                problems += bad > 0 ? bad : 1;
                continue;
            }
            m->set_E(t[2] * stress);
            m->set_Poisson(t[3]);
            // Weight per volume divides by the length factor cubed: with factors of 100 and 1000,
            // 2.4 in the file becomes 2.4 * 1000 / 1000000 = 0.0024.
            m->set_Weight(t[4] * force / (length * length * length));
            m->set_fc(fc);
            m->set_fy(fy);
            m->set_fys(fys);
        }
        // Material problems only warn. The lines that were good have already changed their
        // materials, and reading goes on to the columns.
        if (problems > 0)
            CVORN_Diagnostics::sink().report("NG: 無法順利讀取 " + name + " 之材料參數,因為fc, fy, fys至少有一為0\n" +
                                                 "***故將依據*.EKO檔定義之材料參數",
                                             CVORN_Diagnostics::kWarning);
    }
    // Column lines, tokens counted from 1: 1 the number of section "CO<n>",
    // 2 its text, 7 and 8 its two areas.
    if (!KT_CStdioFile_locate_strs(file, {"COLUMN", "PROPERTY", "REDEFINITION", "DATA"}, line)) return 1;
    const char* example =
        " \n***欄位數必須為8, ex: \n1      RR-5-3     5    0.6   0.4   0.04    0.000285   0.000285\n2      CC-14      5    "
        "0.7   0.7   0.04    0.000285   0.000285\n3      SC-12      5    0.6   0.6   0.04    0.000285   0.000285\n";
    for (long r = 0; r < column_lines; ++r) {
        if (!read_data_line(file, line, &pos)) return error_a({"COLUMN", "PROPERTY", "REDEFINITION", "DATA"}, example);
        KT_split_blank_fields(line.view(), tokens);
        if (tokens.size() != 8) return error_a({"COLUMN", "PROPERTY", "REDEFINITION", "DATA"}, example);
        double a = 0.0, b = 0.0;
        // The areas are also tested after conversion, since a number that can be read may still
        // overflow when multiplied by the length factor twice.
        if (!text_to_double(tokens[6].view(), a) || !text_to_double(tokens[7].view(), b) ||
            !std::isfinite(a * length * length) || !std::isfinite(b * length * length))
            return at_line(pos, "COLUMN PROPERTY REDEFINITION DATA: the areas \"" + tokens[6] + "\" and \"" +
                                    tokens[7] + "\" are no numbers");
        // The file gives only the number, so "1" is looked up as "CO1". A number with no such
        // section in the model is passed over without a message.
        CKT_Frame_Section* section = sections.search_name("CO" + tokens[0]);
        if (!section) continue;
        // An area takes the length factor twice: 0.000285 with a factor of 100 is stored as 2.85.
        section->get_ETABS6_Redefinition().set_data(tokens[1], a * length * length, b * length * length);
    }
    return 1;
}

// ---- force output -------------------------------------------------------------------------

long CKT_ForceFile_ETABS6::count_load_cases() {
    // Counts the rows of the load case table by looking for the next expected number,
    // right-aligned in five columns, at the start of a line. Lines before case 1 are passed over;
    // after it, the first line that is not the next case ends the count. The result is only
    // returned, not kept in ml_LoadCases, and the file is left at its beginning.
    if (!forcefile_is_ready()) return 0;
    CStdioFile& file = mo_Files[FORCE];
    file.SeekToBegin();
    CString line;
    long count = 0;
    if (KT_CStdioFile_locate_str(file, "LOAD CASE DEFINITION DATA", line)) {
        while (file.ReadString(line)) {
            CString key;
            key.Format("%5ld    0   ", count + 1);
            if (line.Find(key) == 0)
                ++count;
            else if (count > 0)
                break;
        }
    }
    file.SeekToBegin();
    return count;
}

int CKT_ForceFile_ETABS6::setup_table_member_force(int files, int index, CKT_Model* building, CString& error) {
    // Fills mo_LoadCaseTable and then gives each column and single beam the position of its first
    // line in the force output. ml_LoadCases must be set beforehand, as it decides how many rows
    // are read. The searches run forward only, so stories, and the members within a story, must
    // come in the file's order; only a story with continuous beams is free of this for its beams.
    if (!forcefile_is_ready() || !building) return 0;
    CStdioFile& file = mo_Files[FORCE];
    file.SeekToBegin();
    CString line;
    if (!KT_CStdioFile_locate_str(file, "LOAD CASE DEFINITION DATA", line)) return 0;
    // A count other than 8 only warns at this point, but each row below must still have exactly as
    // many fields as there are basic loads.
    if (get_basic_load_count() != 8) {
        CString text;
        text.Format("基本載重數目 %ld != 8", get_basic_load_count());
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kWarning);
    }
    if (ml_LoadCases < 0) ml_LoadCases = 0;
    std::vector<long> table(static_cast<size_t>(ml_LoadCases), -1);
    std::vector<CString> fields;
    for (long d = 1; d <= ml_LoadCases; ++d) {
        CString key;
        key.Format("%5ld    0   ", d);
        // A case is tied to the one basic load whose factor is exactly 1. A row "0 0 0 1 0 0 0 0"
        // gives 3, the load "A"; a row without a 1 is accepted and gives -1; two or more ones are
        // an error.
        long found = -1, ones = 0;
        bool numbers = KT_CStdioFile_locate_n_fields_after(file, key, fields) != 0;
        if (numbers && static_cast<long>(fields.size()) == get_basic_load_count()) {
            for (size_t k = 0; k < fields.size(); ++k) {
                double v = 0.0;
                if (!text_to_double(fields[k].view(), v)) numbers = false;
                if (v == 1.0) {
                    ++ones;
                    found = static_cast<long>(k);
                }
            }
        } else {
            numbers = false;
        }
        if (!numbers || ones > 1) {
            error += "NG: LOAD CASE DEFINITION DATA\n";
            error += "每列只能對應(I,II,...D1,D2)之一\n";
            return 0;
        }
        table[static_cast<size_t>(d - 1)] = ones == 1 ? found : -1;
    }
    // Taken over only when all rows are good. It stays in place if a member's line is found
    // missing further down.
    mo_LoadCaseTable = table;

    // The story heading or member line not found, in the file's order.
    auto missing = [&](const CString& heading, const char* key) {
        error.AppendFormat("NG: %s: no line \"%s\"", mo_Paths[FORCE].GetString(), key ? key : heading.GetString());
        if (key) error.AppendFormat(" after \"%s\"", heading.GetString());
        error += "\n";
        return 0;
    };
    // A story with continuous beams lists their members out of the file's
    // order: its beam block is read once, up to the next heading, and every
    // beam found by name there (never in another story's block).
    auto holds_union = [](CKT_Floor& story) {
        for (CKT_Beam* b : story.get_Beams().get_list())
            if (b->inq_source() == SOURCE_UNION) return true;
        return false;
    };
    auto index_by_name = [&](std::vector<CKT_Beam*>& beams, const CString& heading) {
        std::unordered_map<std::string, unsigned long long> at;
        std::vector<CString> words;
        for (;;) {
            const unsigned long long pos = file.GetPosition();
            if (!file.ReadString(line)) break;
            if (line.Find("FORCES AT LEVEL") >= 0) {
                // Steps back to the start of the heading, so that the search for the next story's
                // heading still finds it.
                file.Seek(static_cast<long long>(pos), CFile::begin);
                break;
            }
            words.clear();
            string_2_tokens(line, words, " \t", 0);
            // Only the first line of a beam's case 1 is noted. emplace keeps the earlier entry if
            // the name comes again, which matches the first hit a forward search would give.
            if (words.size() >= 4 && words[1] == "CASE" && words[2] == "1" && words[3] == "END-I")
                at.emplace(words[0].str(), pos);
        }
        for (CKT_Beam* beam : beams) {
            auto it = at.find(beam->get_name().str());
            if (it == at.end()) {
                CString key;
                key.Format(" %s CASE 1  END-I", beam->get_name().GetString());
                return missing(heading, key);
            }
            beam->set_ForceFile_Position(files, index, static_cast<unsigned long>(it->second));
        }
        return 1;
    };
    for (CKT_Floor* story : building->get_Floors().get_list()) {
        const CString& name = story->get_name();
        // A story without columns has no heading searched for. Looking for one that is absent
        // would fail the whole setup.
        if (story->get_Columns().get_count() > 0) {
            CString heading;
            heading.Format("COLUMN FORCES AT LEVEL %s", name.GetString());
            if (!KT_CStdioFile_locate_str(file, heading, line)) return missing(heading, nullptr);
            for (CKT_Column* column : story->get_Columns().get_list()) {
                CString key;
                // The blanks are part of the key and must match the output's columns. The one in
                // front keeps "C1" from being found inside "AC1".
                key.Format(" %s CASE 1    TOP", column->get_name().GetString());
                unsigned long long pos = 0;
                if (!KT_CStdioFile_locate_str(file, key, line, pos)) return missing(heading, key);
                column->set_ForceFile_Position(files, index, static_cast<unsigned long>(pos));
            }
        }
        if (story->get_Beams().get_count() > 0) {
            CString heading;
            heading.Format("BEAM FORCES AT LEVEL %s", name.GetString());
            if (!KT_CStdioFile_locate_str(file, heading, line)) return missing(heading, nullptr);
            // A continuous beam's blocks are its members'.
            std::vector<CKT_Beam*> beams;
            CKT_Beam_RC_Union::single_beams(*story, beams);
            if (holds_union(*story)) {
                if (!index_by_name(beams, heading)) return 0;
                // index_by_name has left the file at the next heading, so the forward search can
                // go on with the next story.
                continue;
            }
            for (CKT_Beam* beam : beams) {
                CString key;
                key.Format(" %s CASE 1  END-I", beam->get_name().GetString());
                unsigned long long pos = 0;
                if (!KT_CStdioFile_locate_str(file, key, line, pos)) return missing(heading, key);
                beam->set_ForceFile_Position(files, index, static_cast<unsigned long>(pos));
            }
        }
    }
    return 1;
}

// ---- CONKER design output ---------------------------------------------------------------------

namespace {

// Names stand in fixed columns at the start of a line. A line that is blank there gives an empty
// text, which the callers take as "no member".
CString trimmed_head(const CString& line, int count) {
    CString head = line.Left(count);
    head.TrimLeft(" \t");
    head.TrimRight(" \t");
    return head;
}

}  // namespace

int CKT_ForceFile_ETABS6::setup_table_member_rebar(CString&, CString&, int files, int index,
                                                   CKT_Model* building) {
    // Indexes the design output in two passes, beams and then columns. Each pass finds where the
    // stories' blocks begin, then reads each block for member names, storing the position of the
    // name line and setting the status flags from the lines below it.
    if (!building) return 0;
    CKT_Database_Channel* channel = building->get_database_channel();
    // Cleared first and set again only near the end, so a throw on the way leaves the rebar marked
    // as not ready.
    channel->mb_Rebar_Ready = 0;
    CStdioFile& file = mo_Files[CONKER_OUTPUT];
    if (!file.IsOpen()) throw CString("檔案未開啟");
    const CString name = file_name_of(mo_Paths[CONKER_OUTPUT]);
    const unsigned long long length = file.GetLength();
    // One byte before the end of the file, or 0 for an empty file. It closes the last column
    // block: a line starting there or later is not read.
    const unsigned long long none = length > 0 ? length - 1 : 0;

    file.SeekToBegin();
    CString line, report;
    unsigned long long beam_heading = none, column_heading = none;
    const bool has_beams = KT_CStdioFile_locate_str(file, " DESIGN OF BEAM ELEMENTS   (", line, beam_heading) != 0;
    // The failed search has run to the end of the file, so the search for the columns must start
    // over. When beams are found, it goes on from their heading.
    if (!has_beams) file.SeekToBegin();
    const bool has_columns =
        KT_CStdioFile_locate_str(file, " DESIGN OF COLUMN ELEMENTS   (", line, column_heading) != 0;
    if (!has_beams) report.AppendFormat("NG: no beam data in <%s>", name.GetString());
    if (!has_columns) report.AppendFormat("NG: no column data in <%s>", name.GetString());
    if (!has_beams && !has_columns) throw report;

    CRecords<CKT_Floor*>& floors = building->get_Floors();
    const size_t story_count = static_cast<size_t>(floors.get_count());
    // The start of each story's block in a section from `from` to `to`.
    auto story_positions = [&](unsigned long long from, unsigned long long to) {
        // -1 marks a story with no block in the section. The name after the mark must equal the
        // story's name once trimmed, and the first line found for a story is kept if its heading
        // comes again.
        std::vector<long long> at(story_count, -1);
        file.Seek(static_cast<long long>(from), CFile::begin);
        file.ReadString(line);
        for (;;) {
            const unsigned long long pos = file.GetPosition();
            if (pos >= to || !file.ReadString(line)) break;
            const int mark = line.Find("LEVEL ID .... ");
            if (mark < 0) continue;
            CString story = line.Mid(mark + static_cast<int>(std::strlen("LEVEL ID .... ")));
            story.TrimRight(" \t");
            story.TrimLeft(" \t");
            for (size_t s = 0; s < story_count; ++s)
                if (floors.get_list()[s]->get_name() == story && at[s] < 0) at[s] = static_cast<long long>(pos);
        }
        return at;
    };
    auto block_end = [&](const std::vector<long long>& at, size_t s, unsigned long long fallback) {
        // Takes the nearest start that lies after this story's own, so the file's stories need not
        // follow the order of the model's. With starts at 5000, 2000 and 8000, the block at 2000
        // ends at 5000 and the one at 8000 ends at the fallback.
        unsigned long long end = fallback;
        for (long long p : at)
            if (p > at[s] && static_cast<unsigned long long>(p) < end) end = static_cast<unsigned long long>(p);
        return end;
    };
    auto set_flags = [](CKT_Member_Line* m, const CString& l) {
        // A line is not split by kind of steel: "CHK#" anywhere in it sets both NG flags, and a
        // line without it sets both FOUND flags. It runs once for each line read below a name, so
        // a member with mixed lines has both pairs set.
        if (l.Find("CHK#") >= 0) {
            m->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_NG, 1);
            m->set_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG, 1);
        } else {
            m->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_FOUND, 1);
            m->set_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_FOUND, 1);
        }
    };

    if (has_beams) {
        // The beam section ends at the column heading when there is one; otherwise the story marks
        // of the columns would be taken for beam blocks.
        const std::vector<long long> at = story_positions(beam_heading, has_columns ? column_heading : length);
        for (size_t s = 0; s < story_count; ++s) {
            CKT_Floor* story = floors.get_list()[s];
            if (story->is_dummy_base() || story->get_Beams().get_count() == 0 || at[s] < 0) continue;
            const unsigned long long end = block_end(at, s, has_columns ? column_heading : length);
            std::vector<CKT_Beam*> beams;
            CKT_Beam_RC_Union::single_beams(*story, beams);
            for (CKT_Beam* b : beams) b->clear_Rebar_Status();
            // The story's RC beams are counted so that reading can stop after that many name lines
            // instead of running through the rest of the block.
            long rc = 0;
            for (CKT_Beam* b : beams) rc += b->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC)) ? 1 : 0;
            file.Seek(at[s], CFile::begin);
            long done = 0;
            while (done < rc) {
                const unsigned long long pos = file.GetPosition();
                if (pos >= end || !file.ReadString(line)) break;
                const CString beam_name = trimmed_head(line, 5);
                CKT_Beam* beam = beam_name.IsEmpty() ? nullptr : story->get_beam(beam_name);
                // A name that is no beam of the story may belong to a member of a continuous beam,
                // which is searched for separately. Lines whose first five characters name neither
                // are passed over.
                if (!beam && !beam_name.IsEmpty()) beam = CKT_Beam_RC_Union::search_member(*story, beam_name);
                if (!beam || !beam->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC))) continue;
                ++done;
                beam->set_RebarFile_Position(files, index, static_cast<unsigned long>(pos));
                // Up to five lines after the name line are tested for the mark, but none beyond
                // the story's block. The name line itself is not tested.
                for (int i = 0; i < 5; ++i) {
                    if (file.GetPosition() >= end || !file.ReadString(line)) break;
                    set_flags(beam, line);
                }
            }
        }
    }
    if (has_columns) {
        const std::vector<long long> at = story_positions(column_heading, length);
        for (size_t s = 0; s < story_count; ++s) {
            CKT_Floor* story = floors.get_list()[s];
            if (story->is_dummy_base() || at[s] < 0) continue;
            const unsigned long long end = block_end(at, s, none);
            for (CKT_Column* c : story->get_Columns().get_list()) c->clear_Rebar_Status();
            if (story->get_Columns().get_count() == 0) continue;
            // Reading ends once the last column of the story's list is met, so the output is
            // expected to hold the columns in the list's order.
            CKT_Column* last = story->get_Columns().get_list().back();
            file.Seek(at[s], CFile::begin);
            for (;;) {
                const unsigned long long pos = file.GetPosition();
                if (pos >= end || !file.ReadString(line)) break;
                // Columns differ from beams in layout: the name takes four characters instead of
                // five, and three lines follow it instead of five.
                const CString column_name = trimmed_head(line, 4);
                CKT_Column* column = column_name.IsEmpty() ? nullptr : story->get_column(column_name);
                if (!column) continue;
                column->set_RebarFile_Position(files, index, static_cast<unsigned long>(pos));
                for (int i = 0; i < 3; ++i) {
                    if (file.GetPosition() >= end || !file.ReadString(line)) break;
                    set_flags(column, line);
                }
                if (column == last) break;
            }
        }
    }
    channel->mb_Rebar_Ready = 1;

    vorn::forces::append_members_without_rebar(*building, has_beams, has_columns, report);
    vorn::forces::show_rebar_report(*building, name, report);
    return 1;
}

// ---- stored form --------------------------------------------------------------------------

void CKT_ForceFile_ETABS6::Serialize(CArchive& ar) {
    // The base part comes first in both directions, and the order of the fields must stay the same
    // for writing and reading. Numbers are stored as 32 bits, so the form does not depend on the
    // width of long. The four paths and the open files are not written here.
    CKT_ForceFile::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(ml_LoadCases) << static_cast<int32_t>(ml_Further);
        ar << static_cast<int32_t>(mo_LoadCaseTable.size());
        for (long v : mo_LoadCaseTable) ar << static_cast<int32_t>(v);
        return;
    }
    // Read into locals first, so that a throw part-way leaves the load case members of this class
    // as they were.
    int32_t cases = 0, further = 0, count = 0;
    ar >> cases >> further >> count;
    // Tested before the table is sized, because a negative count would turn into a huge size. The
    // check after it is given the 4 bytes that each entry takes.
    if (count < 0) throw CString("NG: ETABS 6 force file with a negative count of load cases");
    ar.check_count(static_cast<ULONGLONG>(count), 4, "load cases");
    std::vector<long> table(static_cast<size_t>(count), -1);
    for (long& v : table) {
        int32_t x = 0;
        ar >> x;
        v = x;
    }
    ml_LoadCases = cases;
    ml_Further = further;
    mo_LoadCaseTable = table;
}
