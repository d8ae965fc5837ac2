// An RC column reads the analysis program's design rebar of its stations
// from the S3D exchange file, the CONKER design output of ETABS 6 and the
// ETABS 7 and 8 text design output.
#include <string>
#include <vector>

#include "CKT_Column_RC.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CVORN_Error.h"
#include "CKT_SectionRebar_Column.h"
#include "design_output_text.h"
#include "member_force_readers.h"
#include "string_helpers.h"

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Column_RC::read_rebars_QUBEX() {
    // Read aside; the column takes the stations and rebar when all are read.
    std::vector<double> locs;
    std::vector<CKT_SectionRebar_Column> sections;
    auto take = [&](long i, const std::vector<std::string_view>& tokens, long line) {
        if (sections.size() < locs.size()) sections.resize(locs.size());
        auto* file = dynamic_cast<CKT_ForceFile_QUBEX*>(inq_ForceFile(0));
        const std::string key = get_name().str() + "." + std::to_string(i);
        CKT_SectionRebar_Column& s = sections[static_cast<size_t>(i)];
        double* values[3] = {&s.md_As, &s.md_Av_s22, &s.md_Av_s33};
        for (int item = 0; item < 3; ++item) {
            const CString combination(tokens[static_cast<size_t>(1 + 2 * item)]);
            const std::string_view token = tokens[static_cast<size_t>(2 + 2 * item)];
            // A name that is no combination of the file is not entered into
            // its map: the identifier says "not found".
            const long index = file->inq_combo_nth(combination);
            s.mo_ID[item].set(index >= 0 ? 1 : 3, 0, index, i);
            if (CKT_ForceFile_QUBEX::is_failed_token(token)) {
                *values[item] = 0.0;
                s.ml_Check[item] = -1;
                continue;
            }
            const double v = vorn::forces::number(token, file->get_path(), line, key.c_str());
            *values[item] = item == 0 ? v : v / 100.0;
        }
    };
    if (!vorn::forces::read_qubex_rebar(*this, false, locs, take)) return 0;
    *get_Loc_array() = std::move(locs);
    get_SectionRebar_A() = std::move(sections);
    return 1;
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Column_RC::read_rebars_ETABS8() {
    const char* function = "CKT_Column_RC::read_rebars_ETABS8";
    auto* first = dynamic_cast<CKT_ForceFile_ETABS8*>(inq_ForceFile(0));
    if (!first || !first->get_rebar_file().IsOpen()) {
        CVORN_Error::report(function, __LINE__, "配筋檔: 無柱配筋");
        return 0;
    }
    double L = 1.0, F = 1.0;
    vorn::forces::unit_scales(*this, L, F);
    try {
        // Read aside; the column takes the stations and rebar when all are
        // read.
        std::vector<double> locs;
        CStdioFile& text = first->get_rebar_file();
        text.Seek(static_cast<long long>(get_RebarFile_Position(0)), CFile::begin);
        vorn::design_output::read_stations(text, L, locs);
        std::vector<CKT_SectionRebar_Column> sections(locs.size());
        std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
        for (size_t i = 0; i < files.size(); ++i) {
            auto* file = dynamic_cast<CKT_ForceFile_ETABS8*>(files[i]);
            if (!file || !file->get_rebar_file().IsOpen()) continue;
            const long f = static_cast<long>(i);
            file->get_rebar_file().Seek(static_cast<long long>(get_RebarFile_Position(f)), CFile::begin);
            if (!CKT_SectionRebar_Column::read_rebars_ETABS8(f, file->get_rebar_file(), *file,
                                                             static_cast<long>(locs.size()), sections, L))
                return 0;
        }
        *get_Loc_array() = std::move(locs);
        get_SectionRebar_A() = std::move(sections);
        return 1;
    } catch (const CString& reason) {
        CVORN_Error::report(function, __LINE__, reason);
        return 0;
    }
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Column_RC::read_rebars_ETABS6() {
    std::vector<double>& locs = *get_Loc_array();
    if (locs.empty()) locs = {0.0, inq_c2c_length()};
    // Read aside: a file that stops part-way leaves the column as it was.
    std::vector<CKT_SectionRebar_Column> sections(2);
    const CString who = who_am_I();
    const long count = static_cast<long>(inq_ForceFiles().size());
    for (long f = 0; f < count; ++f) {
        CKT_ForceFile_ETABS6* file = nullptr;
        if (CStdioFile* out = vorn::forces::conker_block(*this, f, file))
            CKT_SectionRebar_Column::read_rebars_ETABS6(f, *out, *file, sections, who);
    }
    get_SectionRebar_A() = std::move(sections);
    return 1;
}
