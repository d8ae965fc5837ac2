// A beam's required steel from the text design output of ETABS 7 and 8.
#include <vector>

#include "CKT_Beam_Section_Rebar.h"
#include "CKT_ForceFile.h"
#include "design_output_text.h"

namespace {

using E = CKT_Beam_Section_Rebar_Extreme;
using vorn::design_output::Field;
using vorn::design_output::Line;

// The record's value takes the field's when larger, or when the record has
// no governing case for it yet, with the field's combination.
void take(E& record, double E::*value, int id, const Field& field, double scale, long file,
          const CKT_ForceFile& force_file, long station) {
    const double v = field.value * scale;
    if (record.mo_ID[id].ml_Type != 0 && !(v > record.*value)) return;
    record.*value = v;
    vorn::design_output::governing(record.mo_ID[id], force_file, file, field.combination, station);
}

int read_flexure(long file, CStdioFile& text, const CKT_ForceFile& force_file, long stations, std::vector<E>& list,
                 double length, bool torsion_follows) {
    std::vector<Line> lines;
    vorn::design_output::read_block(text, stations, lines);
    const double area = length * length;
    for (size_t j = 0; j < lines.size() && j < list.size(); ++j) {
        E& r = list[j];
        const long s = static_cast<long>(j);
        take(r, &E::md_Ast, E::ID_AST, lines[j].fields[0], area, file, force_file, s);
        take(r, &E::md_Asb, E::ID_ASB, lines[j].fields[1], area, file, force_file, s);
        take(r, &E::md_Av_s, E::ID_AV_S, lines[j].fields[2], length, file, force_file, s);
        // Without torsion all transverse steel is the shear steel; with it
        // the beam adds the torsion steel once that is read.
        if (!torsion_follows) take(r, &E::md_Avtt_s, E::ID_AVTT_S, lines[j].fields[2], length, file, force_file, s);
    }
    return 1;
}

}  // namespace

int CKT_Beam_Section_Rebar_Extreme::read_rebars_ETABS7(long file, CStdioFile& text, const CKT_ForceFile& force_file,
                                                       long stations, std::vector<E>& list, double length) {
    return read_flexure(file, text, force_file, stations, list, length, false);
}

int CKT_Beam_Section_Rebar_Extreme::read_rebars_ETABS8(long file, CStdioFile& text, const CKT_ForceFile& force_file,
                                                       long stations, std::vector<E>& list, double length) {
    return read_flexure(file, text, force_file, stations, list, length, true);
}

int CKT_Beam_Section_Rebar_Extreme::read_rebars_ETABS8_Phase1(long file, CStdioFile& text,
                                                              const CKT_ForceFile& force_file, long stations,
                                                              std::vector<E>& list, double length) {
    std::vector<Line> lines;
    vorn::design_output::read_block(text, stations, lines);
    for (size_t j = 0; j < lines.size() && j < list.size(); ++j) {
        E& r = list[j];
        take(r, &E::md_At_s, E::ID_AT_S, lines[j].fields[0], length, file, force_file, static_cast<long>(j));
        const double al = lines[j].fields[1].value * length * length;
        if (al > r.md_Al) r.md_Al = al;
    }
    return 1;
}
