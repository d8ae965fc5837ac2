// An RC beam's required steel from the analysis program's text outputs: the
// CONKER design output of ETABS 6, the S3D exchange file and the text design
// output of ETABS 7 and 8.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Error.h"
#include "design_output_text.h"
#include "member_force_readers.h"

namespace {

using E = CKT_Beam_Section_Rebar_Extreme;

// ---- ETABS 7 and 8 text design output -------------------------------------------------------

// The stations (times L) of the beam's flexural block in force file 0's
// design output; 0, reported, when there is no design output open.
int design_output_stations(CKT_Beam_RC& beam, const char* function, double L, std::vector<double>& locs) {
    auto* file = dynamic_cast<CKT_ForceFile_ETABS8*>(beam.inq_ForceFile(0));
    if (!file || !file->get_rebar_file().IsOpen()) {
        CVORN_Error::report(function, __LINE__, "配筋檔: 無梁配筋");
        return 0;
    }
    CStdioFile& text = file->get_rebar_file();
    text.Seek(static_cast<long long>(beam.get_RebarFile_Position(0)), CFile::begin);
    vorn::design_output::read_stations(text, L, locs);
    return 1;
}

bool same_stations(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 0.5) return false;
    return true;
}

// Reads the records of every force file's design output into a list of n,
// then the torsion blocks when asked; the beam's torsion factor joins At/s
// into Avtt/s.
void read_design_output(CKT_Beam_RC& beam, bool etabs8, double L, size_t n, std::vector<E>& records) {
    records.assign(n, E());
    std::vector<CKT_ForceFile*>& files = beam.inq_ForceFiles();
    const long count = static_cast<long>(n);
    // Every force file whose design output is open, that output at the
    // beam's position in it (from position), handed to read.
    const auto each_output = [&](auto position, auto read) {
        for (size_t i = 0; i < files.size(); ++i) {
            auto* file = dynamic_cast<CKT_ForceFile_ETABS8*>(files[i]);
            if (!file || !file->get_rebar_file().IsOpen()) continue;
            CStdioFile& text = file->get_rebar_file();
            const long f = static_cast<long>(i);
            text.Seek(static_cast<long long>(position(f)), CFile::begin);
            read(f, text, *file);
        }
    };
    each_output([&](long f) { return beam.get_RebarFile_Position(f); },
                [&](long f, CStdioFile& text, CKT_ForceFile_ETABS8& file) {
                    if (etabs8)
                        E::read_rebars_ETABS8(f, text, file, count, records, L);
                    else
                        E::read_rebars_ETABS7(f, text, file, count, records, L);
                });
    if (!etabs8) return;
    each_output([&](long f) { return beam.get_RebarFile_Position1(f); },
                [&](long f, CStdioFile& text, CKT_ForceFile_ETABS8& file) {
                    E::read_rebars_ETABS8_Phase1(f, text, file, count, records, L);
                });
    const double factor = CVORN_DesignCtl_BeamRC::get()->md_ETABS_Torsion_Factor;
    for (E& r : records) {
        const double torsion = 2.0 * r.md_At_s * factor;
        r.md_Avtt_s = r.md_Av_s + torsion;
        r.mo_ID[E::ID_AVTT_S] = torsion > 0.0 ? r.mo_ID[E::ID_AT_S] : r.mo_ID[E::ID_AV_S];
    }
}

int read_text(CKT_Beam_RC& beam, bool etabs8, const char* function) {
    double L = 1.0, F = 1.0;
    vorn::forces::unit_scales(beam, L, F);
    std::vector<double>& locs = *beam.get_Loc_array();
    try {
        std::vector<double> stations;
        if (!design_output_stations(beam, function, L, stations)) return 0;
        std::vector<E> records;
        if (etabs8 && beam.inq_forces_ready()) {
            // The forces are read at their own stations: the records come
            // only when the design output has the same stations, so that
            // forces and rebar stay aligned; else the beam keeps what it had.
            if (!same_stations(stations, locs)) return 1;
            if (!beam.cal_middle_loc_BE()) return 0;
            read_design_output(beam, etabs8, L, locs.size(), records);
            beam.init_rebars();
            beam.mo_Extreme_Program = std::move(records);
            return 1;
        }
        locs = std::move(stations);
        if (!beam.cal_middle_loc_BE()) return 0;
        read_design_output(beam, etabs8, L, locs.size(), records);
        beam.init_rebars();
        beam.mo_Extreme_Program = std::move(records);
        return 1;
    } catch (const CString& text) {
        CVORN_Error::report(function, __LINE__, text);
        return 0;
    }
}

}  // namespace

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC::read_rebars_ETABS6() {
    std::vector<double>& locs = *get_Loc_array();
    if (locs.empty()) {
        const double L = inq_c2c_length();
        locs = {0.0, L / 4.0, L / 2.0, 3.0 * L / 4.0, L};
        const int split = cal_middle_loc_BE();
        if (!split) return split;
    }
    // Read aside: a file that stops part-way leaves the beam as it was.
    std::vector<E> records = mo_Extreme_Program;
    records.resize(5);
    const CString who = who_am_I();
    const long count = static_cast<long>(inq_ForceFiles().size());
    for (long f = 0; f < count; ++f) {
        CKT_ForceFile_ETABS6* file = nullptr;
        CStdioFile* conker = vorn::forces::conker_block(*this, f, file);
        if (!conker) continue;
        CStdioFile& out = *conker;
        CString line;
        unsigned long long pos = 0;
        CString short_file;
        short_file.Format("欄位不足: %s", file->get_path(CKT_ForceFile_ETABS6::CONKER_OUTPUT).GetString());
        // The beam's name line, then one line per station.
        if (!vorn::design_output::conker_line(out, line, pos)) throw short_file;
        for (long j = 0; j < 5; ++j) {
            if (!vorn::design_output::conker_line(out, line, pos)) throw short_file;
            E& r = records[static_cast<size_t>(j)];
            static const int ids[3] = {E::ID_AST, E::ID_ASB, E::ID_AVTT_S};
            static const char* const names[3] = {"Ast", "Asb", "Avtt/s"};
            double* values[3] = {&r.md_Ast, &r.md_Asb, &r.md_Avtt_s};
            for (int item = 0; item < 3; ++item) {
                const vorn::design_output::ConkerValue v = vorn::design_output::conker_value(
                    out, pos, line, item, item == 2 ? 100.0 : 1.0, file->get_LoadingCombination_EQ_count(), who,
                    names[item]);
                // Over several force files each value keeps the largest.
                if (v.failed || !(v.value > *values[item])) continue;
                *values[item] = v.value;
                r.mo_ID[ids[item]].set(1, f, v.combination, j);
            }
        }
    }
    mo_Extreme_Program = std::move(records);
    return 1;
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC::read_rebars_QUBEX() {
    // Read aside; the beam takes the stations and records when all are read.
    std::vector<double> locs;
    std::vector<E> records;
    CKT_ForceFile_QUBEX* file = nullptr;
    auto take = [&](long i, const std::vector<std::string_view>& tokens, long line) {
        if (records.size() < locs.size()) records.resize(locs.size());
        E& r = records[static_cast<size_t>(i)];
        static const int ids[3] = {E::ID_AST, E::ID_ASB, E::ID_AVTT_S};
        double* values[3] = {&r.md_Ast, &r.md_Asb, &r.md_Avtt_s};
        auto* s3d = dynamic_cast<CKT_ForceFile_QUBEX*>(inq_ForceFile(0));
        const std::string key = get_name().str() + "." + std::to_string(i);
        for (int item = 0; item < 3; ++item) {
            // A name that is no combination of the file is not entered into
            // its map: the identifier says "not found".
            const long index = s3d->inq_combo_nth(CString(tokens[static_cast<size_t>(1 + item)]));
            r.mo_ID[ids[item]].set(index >= 0 ? 1 : 3, 0, index, i);
            const std::string_view token = tokens[static_cast<size_t>(4 + item)];
            if (CKT_ForceFile_QUBEX::is_failed_token(token)) continue;
            const double v = vorn::forces::number(token, s3d->get_path(), line, key.c_str());
            *values[item] = item == 2 ? v / 100.0 : v;
        }
    };
    file = vorn::forces::read_qubex_rebar(*this, true, locs, take);
    if (!file) return 0;
    *get_Loc_array() = std::move(locs);
    mo_Extreme_Program = std::move(records);
    if (!cal_middle_loc_BE()) {
        CString text;
        text.Format("配筋位置異常: [BEAM REBAR.%s]\n beam=%s", vorn::forces::story_name(*this).GetString(),
                    get_name().GetString());
        throw text;
    }
    return 1;
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC::read_rebars_ETABS7() { return read_text(*this, false, "CKT_Beam_RC::read_rebars_ETABS7"); }

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC::read_rebars_ETABS8() { return read_text(*this, true, "CKT_Beam_RC::read_rebars_ETABS8"); }
