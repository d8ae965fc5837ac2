// A continuous beam's forces and analysis rebar. The ETABS 6 files are read
// by the union itself, five stations a member at its quarter points; every
// other format is read by each member and joined along the chain.
#include <string>

#include "CKT_Beam_RC_Union.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Model.h"
#include "CVORN_Error.h"
#include "KT_CStdioFile_locate.h"
#include "member_force_readers.h"
#include "model_of.h"
#include "string_helpers.h"
#include "text_codec.h"

namespace {

const char* const STATION_WORDS[5] = {"END-I", "1/4-PT", "1/2-PT", "3/4-PT", "END-J"};

long program_id(const CRecord& r) {
    auto* building = model_of(r);
    return building ? building->get_database_channel()->ml_Program : 0;
}

// Index of the first basic load of force file `file` in the force table.
size_t first_load_of(CKT_Member_Line& member, long file) {
    size_t first = 0;
    const std::vector<CKT_ForceFile*>& files = member.inq_ForceFiles();
    for (long f = 0; f < file && f < static_cast<long>(files.size()); ++f)
        first += static_cast<size_t>(files[static_cast<size_t>(f)]->get_basic_load_count());
    return first;
}

size_t total_loads(CKT_Member_Line& member) {
    size_t loads = 0;
    for (CKT_ForceFile* f : member.inq_ForceFiles()) loads += static_cast<size_t>(f->get_basic_load_count());
    return loads;
}

// The number in fixed display columns [first, last] of a CONKER output line;
// a blank field is 0. Throws naming the file and the field otherwise.
double conker_number(const CString& line, int first, int last, const CString& path, const char* what) {
    CString field = vorn::slice_columns(line.view(), first, last - first + 1).c_str();
    field.Trim();
    double value = 0.0;
    if (field.IsEmpty()) return 0.0;
    if (text_to_double(field.view(), value)) return value;
    CString text;
    text.Format("NG: %s: %s (columns %d-%d) is no number: \"%s\"", path.GetString(), what, first, last,
                field.GetString());
    throw text;
}

// The union's stations: five a member, at its quarter points.
void five_point_stations(CKT_Beam_RC_Union& u) {
    std::vector<double>& locs = *u.get_Loc_array();
    locs.clear();
    double offset = 0.0;
    for (CKT_Beam_RC* b : u.get_members().get_list()) {
        const double L = b->inq_c2c_length();
        for (int k = 0; k < 5; ++k) locs.push_back(offset + L * k / 4.0);
        offset += L;
    }
}

// Members read their analysis rebar with `read` (every member, or with
// everyone false those whose rebar is still empty), then the stations and
// rebar are joined; with `extremes` the union's sections are gathered too. A
// member that reads none leaves the union without rebar (0, reported).
int read_members_then_join(CKT_Beam_RC_Union& u, int (CKT_Member_Line::*read)(), bool everyone, bool extremes) {
    const auto& m = u.get_members().get_list();
    for (CKT_Beam_RC* b : m) {
        if (!everyone && !b->mo_Extreme_Program.empty()) continue;
        int result = 0;
        try {
            result = (b->*read)();
        } catch (const CString& thrown) {
            CString again;
            again.Format("%s\n %s", u.who_am_I().GetString(), thrown.GetString());
            throw again;
        }
        if (result) continue;
        // The union's rebar would have a stretch without any: it takes none.
        CString text;
        text.Format("NG: %s: its member %s has no analysis rebar", u.who_am_I().GetString(),
                    b->who_am_I().GetString());
        CVORN_Error::report("CKT_Beam_RC_Union::read_rebars", __LINE__, text);
        u.mo_Extreme_Program.clear();
        return 0;
    }
    if (extremes) return u.rebar_union_members();
    return u.join_member_rebars();
}

}  // namespace

// ---- forces ------------------------------------------------------------------------------------

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::Read_Etabs6_Forces(long file, long& loads, CString& message) {
    loads = 0;
    const auto& m = mo_Members.get_list();
    std::vector<long> dirs;
    inq_directions(dirs);
    if (file == 0) {
        five_point_stations(*this);
        if (!cal_middle_loc_BE()) return 0;
        init_forces();
    }
    const size_t S = 5 * m.size();
    if (static_cast<size_t>(get_Loc_count()) != S || get_basic_forces().size() < S * total_loads(*this)) {
        message.AppendFormat("NG: %s: the stations of the first force file are missing", who_am_I().GetString());
        return 0;
    }
    double L = 1.0, F = 1.0;
    vorn::forces::unit_scales(*this, L, F);
    std::vector<CString> fields;
    for (size_t i = 0; i < m.size(); ++i) {
        CKT_ForceFile_ETABS6* force_file = nullptr;
        CStdioFile* text = vorn::forces::etabs6_block(*m[i], file, force_file, message);
        if (!text) return 0;
        const long basic_count = force_file->get_basic_load_count();
        auto fail = [&](long k, const char* what) {
            return vorn::forces::etabs6_fail(*this, *force_file, STATION_WORDS[k], what, message);
        };
        for (long d = 0; d < force_file->get_load_case_count(); ++d) {
            const long f = force_file->inq_load_case_basic(d);
            if (f >= basic_count) return fail(0, "load case of no basic load");
            double torsion = 0.0;
            for (long k = 0; k < 5; ++k) {
                if (!KT_CStdioFile_locate_n_fields_after(*text, STATION_WORDS[k], fields))
                    return fail(k, "the station line is missing");
                if (f < 0) continue;
                const size_t needed = k == 0 ? 6 : 2;
                if (fields.size() < needed)
                    return fail(k, k == 0 ? "6 fields expected after the station" : "2 fields expected after the station");
                double values[6] = {0, 0, 0, 0, 0, 0};
                for (size_t v = 0; v < needed; ++v)
                    if (!text_to_double(fields[v].view(), values[v])) return fail(k, "a field is no number");
                if (k == 0) torsion = values[5] * L * F;
                const long station = static_cast<long>(5 * i) + (dirs[i] > 0 ? k : 4 - k);
                CVORN_Force* record = get_basic_force(file, f, station);
                if (!record) return fail(k, "no force record");
                vorn::forces::stamp(*record, file, f, station);
                record->md_M3 = values[0] * L * F;
                record->md_V2 = values[1] * F;
                record->md_T = torsion;
            }
        }
    }
    loads = inq_ForceFile(file) ? inq_ForceFile(file)->get_basic_load_count() : 0;
    return 1;
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::Read_QUBEX_Forces(long file, long& loads, CString& message) {
    loads = 0;
    CKT_ForceFile* force_file = inq_ForceFile(file);
    if (!force_file) {
        message.AppendFormat("NG: %s: no force file %ld", who_am_I().GetString(), file);
        return 0;
    }
    const size_t file_loads = static_cast<size_t>(force_file->get_basic_load_count());
    const auto& m = mo_Members.get_list();
    std::vector<long> dirs;
    inq_directions(dirs);
    for (CKT_Beam_RC* b : m) {
        long own = 0;
        CString text;
        try {
            b->Read_QUBEX_Forces(file, own, text);
        } catch (const CString& thrown) {
            CString again;
            again.Format("%s\n %s", who_am_I().GetString(), thrown.GetString());
            throw again;
        }
    }
    join_stations(dirs);
    const size_t S = static_cast<size_t>(get_Loc_count());
    const size_t loads_all = total_loads(*this);
    // The records of the files read before stay: the table is cleared only
    // for the first file (or when the stations changed under it).
    if (file == 0 || get_basic_forces().size() != S * loads_all) init_forces();
    std::vector<CVORN_Force>& forces = get_basic_forces();
    const size_t first = first_load_of(*this, file);
    size_t offset = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const std::vector<CVORN_Force>& own = m[i]->get_basic_forces();
        const size_t n = static_cast<size_t>(m[i]->get_Loc_count());
        for (size_t l = first; l < first + file_loads; ++l)
            for (size_t j = 0; j < n; ++j) {
                const size_t from = l * n + j;
                const size_t to = l * S + offset + (dirs[i] > 0 ? j : n - 1 - j);
                if (from >= own.size() || to >= forces.size()) continue;
                forces[to].md_V2 = own[from].md_V2;
                forces[to].md_T = own[from].md_T;
                forces[to].md_M3 = own[from].md_M3;
            }
        offset += n;
    }
    if (!cal_middle_loc_BE()) {
        CString text;
        text.Format("內力位置異常: %s", who_am_I().GetString());
        throw text;
    }
    loads = static_cast<long>(file_loads);
    return 1;
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::Read_Etabs8_Forces(long file, long&, CString& message) {
    for (CKT_Beam_RC* b : mo_Members.get_list()) {
        if (!b->inq_forces_ready()) {
            CString text;
            text.Format("NG:串接梁%s有一成員%s無內力資料\n", who_am_I().GetString(), b->who_am_I().GetString());
            CVORN_Error::report("CKT_Beam_RC_Union::Read_Etabs8_Forces", 847, text);
            return 0;
        }
        long own = 0;
        b->Read_Etabs8_Forces(file, own, message);
    }
    return force_union_members();
}

// ---- analysis rebar -------------------------------------------------------------------------------

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::can_read_rebars() {
    const long program = program_id(*this);
    if (program == 5 || program == 6) return 1;
    for (CKT_Beam_RC* b : mo_Members.get_list())
        if (b->get_Rebar_Status(REBAR_LONGITUDINAL_FOUND)) return 1;
    return 0;
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::read_rebars_ETABS6() {
    const auto& m = mo_Members.get_list();
    std::vector<long> dirs;
    inq_directions(dirs);
    five_point_stations(*this);
    if (!cal_middle_loc_BE()) return 0;
    mo_Extreme_Program.assign(5 * m.size(), CKT_Beam_Section_Rebar_Extreme());
    const std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    for (size_t j = 0; j < files.size(); ++j) {
        auto* force_file = dynamic_cast<CKT_ForceFile_ETABS6*>(files[j]);
        if (!force_file) continue;
        CStdioFile& text = force_file->get_file(CKT_ForceFile_ETABS6::CONKER_OUTPUT);
        const CString& path = force_file->get_path(CKT_ForceFile_ETABS6::CONKER_OUTPUT);
        for (size_t i = 0; i < m.size(); ++i) {
            text.Seek(static_cast<long long>(m[i]->get_RebarFile_Position(static_cast<long>(j))), CFile::begin);
            CString line;
            bool ok = text.ReadString(line);
            for (long l = 0; l < 5 && ok; ++l) {
                if (!(ok = text.ReadString(line))) break;
                CKT_Beam_Section_Rebar_Extreme& r = mo_Extreme_Program[5 * i + (dirs[i] > 0 ? l : 4 - l)];
                const long file = static_cast<long>(j);
                const double top = conker_number(line, 58, 63, path, "top steel");
                if (top > r.md_Ast) {
                    r.md_Ast = top;
                    r.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AST].set(
                        1, file, static_cast<long>(conker_number(line, 34, 35, path, "combination")) - 1, l);
                }
                const double bottom = conker_number(line, 65, 70, path, "bottom steel");
                if (bottom > r.md_Asb) {
                    r.md_Asb = bottom;
                    r.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_ASB].set(
                        1, file, static_cast<long>(conker_number(line, 44, 45, path, "combination")) - 1, l);
                }
                const double shear = conker_number(line, 72, 77, path, "shear steel") / 100.0;
                if (shear > r.md_Av_s) {
                    r.md_Av_s = shear;
                    r.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AV_S].set(
                        1, file, static_cast<long>(conker_number(line, 54, 55, path, "combination")) - 1, l);
                }
            }
            if (!ok) {
                CString thrown;
                thrown.Format("欄位不足: %s", path.GetString());
                throw thrown;
            }
        }
    }
    return 1;
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::read_rebars_ETABS7() {
    return read_members_then_join(*this, &CKT_Member_Line::read_rebars_ETABS7, false, false);
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::read_rebars_ETABS8() {
    return read_members_then_join(*this, &CKT_Member_Line::read_rebars_ETABS8, false, true);
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::read_rebars_ETABS9() {
    return read_members_then_join(*this, &CKT_Member_Line::read_rebars_ETABS9, false, true);
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::read_rebars_ETABS2013() {
    return read_members_then_join(*this, &CKT_Member_Line::read_rebars_ETABS2013, false, true);
}

// Stays a member: a CKT_Member_Line virtual the core calls through the base.
int CKT_Beam_RC_Union::read_rebars_QUBEX() {
    if (!read_members_then_join(*this, &CKT_Member_Line::read_rebars_QUBEX, true, false)) return 0;
    if (!cal_middle_loc_BE()) {
        CString text;
        text.Format("內力位置異常: %s", who_am_I().GetString());
        throw text;
    }
    return 1;
}
