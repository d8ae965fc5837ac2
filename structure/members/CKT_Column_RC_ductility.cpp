// The RC column's part of the strong-column/weak-beam ductility check: the
// beams at its two end joints, the minimum moment strength of each end by
// the beam-moment method (δ Me) or the Mnb method (1.2 DF Σ Mnb), the
// adjusted combination forces and the column's report.
#include <cmath>
#include <map>
#include <memory>

#include "CDuctile_Column.h"
#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "model_of.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Force.h"
#include "beam_end_moments.h"
#include "check_report.h"
#include "column_in_frame.h"

namespace {

CString floor_name(CKT_Floor* floor) { return floor ? floor->get_name() : CString("-"); }

// The text is kept in the record and, when a report is given, also appended to it as it stands,
// with no line break added.
void fail(CDuctile_Column& cd, const char* text, CString* report) {
    cd.mo_Message = text;
    if (report) *report += text;
}

}  // namespace

// Returns 0 when a precondition fails, and nothing has been appended to forces by then; otherwise
// returns 1. Entries already in forces are kept. The report may be null, in which case only the
// forces are produced. Only the first force file is used.
int CKT_Column_RC::Ductile_calculate_forces(std::vector<CVORN_Force>& forces, CString* report) {
    auto* building = model_of(this);
    if (!building) return 0;
    CVORN_Ctl_Ductile& ctl = *building->Ductile_get_ctl();
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    CKT_ForceFile* file = files.empty() ? nullptr : files[0];
    CDuctile_Column cd;
    if (!file) {
        fail(cd, "no basic force of column", report);
        return 0;
    }
    const long method = ctl.mo_CEndMajorMoment.get_index();

    vorn::ductile::reset_working_lists(ctl);

    // An empty string means the loads were accepted; any text stops the column here, before the
    // combination lists are read.
    const CString refusal = ctl.check_loads();
    if (!refusal.IsEmpty()) {
        if (report) *report += refusal;
        // A design run asks every column: the refusal is shown once a run.
        if (ctl.first_refusal()) CVORN_Diagnostics::sink().report(refusal.GetString(), CVORN_Diagnostics::kError);
        return 0;
    }
    // These two lists hold combination indices. Position k in a direction's list is also position
    // k in mo_Forces, mo_Forces_Ductile, mo_Mnb and mo_Mnc, so the lists must not change until the
    // report is written.
    for (long d = 0; d < 2; ++d) ctl.inq_combos(*file, d, ctl.mo_Seismic_Combos[d]);

    std::vector<CKT_Beam*> top, bottom;
    inq_beams_connected(1, top);
    inq_beams_connected(0, bottom);
    std::vector<CKT_Beam_RC*> selected;
    for (const auto* list : {&top, &bottom})
        for (CKT_Beam* b : *list) {
            auto* rc = dynamic_cast<CKT_Beam_RC*>(b);
            if (!rc) continue;
            // The δ Me method takes girders only, the Mnb method takes every RC beam, and any
            // other method index selects nothing. The top and bottom lists stay unfiltered and go
            // whole to the joints; beamData holds just the selected beams.
            if (method == 0 ? rc->is_girder() != 0 : method == 1) selected.push_back(rc);
        }

    // Only the δ Me method asks for drawn reinforcement here, and one selected beam without it
    // rejects the whole column. The test runs before any forces are read.
    if (method == 0)
        for (CKT_Beam_RC* beam : selected)
            if (!vorn::beam_ends::drawn_rebar(*beam, true)) {
                fail(cd, "無繪圖梁,無配筋資料", report);
                return 0;
            }
    if (!inq_forces_ready()) {
        fail(cd, "no basic force of column", report);
        return 0;
    }
    for (CKT_Beam_RC* beam : selected) {
        // A beam whose forces are not loaded yet gets one attempt at reading them. A CString
        // thrown by the read is dropped on purpose of the test that follows: readiness is asked
        // again, and a beam still not ready ends the column with a message.
        if (!beam->inq_forces_ready()) {
            long count = 0;
            CString ignored;
            try {
                beam->read_forces(count, ignored);
            } catch (const CString&) {
            }
        }
        if (!beam->inq_forces_ready()) {
            fail(cd, "no basic force of beam", report);
            return 0;
        }
    }

    // Owns the beam results when no shared map is given. beamData keeps plain pointers to them;
    // because each result sits behind its own unique_ptr, growth of the vector does not move it
    // and the pointers stay valid until the function returns.
    std::vector<std::unique_ptr<CDuctile_Beam>> records;
    std::map<CKT_Beam_RC*, CDuctile_Beam*> beamData;
    for (CKT_Beam_RC* beam : selected) {
        // With a shared map, a beam is calculated the first time it is met and reused afterwards,
        // for instance by the next column on the same beam. The map then owns the result, and an
        // entry does not follow later changes in the control settings.
        if (ctl.mp_Beam_Strengths) {
            std::unique_ptr<CDuctile_Beam>& kept = (*ctl.mp_Beam_Strengths)[beam];
            if (!kept) {
                kept = std::make_unique<CDuctile_Beam>();
                beam->Ductile_calculate(*kept, ctl);
            }
            beamData[beam] = kept.get();
            continue;
        }
        records.push_back(std::make_unique<CDuctile_Beam>());
        beam->Ductile_calculate(*records.back(), ctl);
        beamData[beam] = records.back().get();
    }

    // A local copy, because the calls below take a non-const pointer; the indices in ctl.loads
    // cannot be altered through it.
    long seismic[2] = {ctl.loads.ml_EQ[0], ctl.loads.ml_EQ[1]};
    // Any other method counts as done, with no forces added and nothing written to the report.
    if (method != 0 && method != 1) return 1;
    CKT_Joint *ji = nullptr, *jj = nullptr;
    get_ends_IJ(ji, jj);
    if (jj) jj->Ductile_calculate(top, cd.mo_CEnd[1], ctl, seismic, beamData);
    if (ji) ji->Ductile_calculate(bottom, cd.mo_CEnd[0], ctl, seismic, beamData);
    const long dead = ctl.loads.ml_Dead, live = ctl.loads.ml_Live, live2 = ctl.loads.ml_Live2;
    if (method == 0)
        Ductile_calculate_by_Scale_Beam_MuMe(cd, ctl, dead, live, live2, seismic);
    else
        Ductile_calculate_by_Scale_Beam_Mnp(cd, ctl, dead, live, live2, seismic, file);

    // The order is X top, X bottom, Y top, Y bottom, and within each the order of the
    // combinations. With four combinations per direction and beams at both ends in both
    // directions, 2 x 2 x 4 = 16 forces are added. Table C of the report loops the same way, so
    // its numbering follows this order.
    for (long j = 0; j < 2; ++j)
        for (long h = 1; h >= 0; --h) {
            const std::vector<CVORN_Force>& adjusted = cd.mo_CEnd[h].mo_Load[j].mo_Forces_Ductile;
            forces.insert(forces.end(), adjusted.begin(), adjusted.end());
        }

    // Results-only mode leaves out the header and the general steps; the column's own output below
    // is still written.
    if (report && !ctl.mb_Results_Only) {
        ctl.write_header(vorn::check_report::model_path(*building), vorn::check_report::building_name(*building), *file, true, *report);
        ctl.write_steps("   ", *file, *report);
    }
    if (report) {
        Ductile_output(cd, ctl, file->get_moLoadNames_Combination(), dead, live, live2, seismic, report);
    }
    return 1;
}

namespace {

// The combined forces of the pair (end h, direction j) and the basic-load
// records at the end's station; false when the pair has no beams.
struct End_Pair {
    long station = 0;
    CVORN_Force* dead = nullptr;
    CVORN_Force* live = nullptr;
    CVORN_Force* live2 = nullptr;
};

// Both force lists get one entry per combination, so callers may index them with the same k. Only
// mo_Forces is filled here; mo_Forces_Ductile holds default records until the caller adjusts them.
// On false neither the load record nor the pair has been touched, and the caller must skip the
// pair.
bool prepare_pair(CKT_Column_RC& column, CVORN_Ctl_Ductile& ctl, CDuctile_CEnd& E, long h, long j, long dead,
                  long live, long live2, End_Pair& pair) {
    if (!E.mo_JointEQ[j].has_beams()) return false;
    pair.station = h == 0 ? 0 : column.get_Loc_count() - 1;
    pair.dead = column.get_basic_force(0, dead, pair.station);
    pair.live = column.get_basic_force(0, live, pair.station);
    pair.live2 = column.get_basic_force(0, live2, pair.station);
    CDuctile_CEndLoad& L = E.mo_Load[j];
    const std::vector<long>& combos = ctl.mo_Seismic_Combos[j];
    L.mo_Forces.assign(combos.size(), CVORN_Force());
    L.mo_Forces_Ductile.assign(combos.size(), CVORN_Force());
    for (size_t k = 0; k < combos.size(); ++k)
        column.cal_combination_force(0, combos[k], pair.station, L.mo_Forces[k]);
    return true;
}

// The seismic directions X and Y in plan.
const MKT_Vector3d kSeismicAxes[2] = {MKT_Vector3d(1.0, 0.0, 0.0), MKT_Vector3d(0.0, 1.0, 0.0)};

// The angle class the adjustment takes (CVORN_Ctl_Ductile::adjust_CEnd_force):
// 0 when the column's local 2 axis runs within 10° of X, either way (X
// bends the 1-2 plane: M3), 90 when it runs within 10° of Y; any other
// column keeps the class of its rotation.
long angle_class_of(const CKT_Column& column) {
    const Column_In_Frame x = column_in_frame(column, kSeismicAxes[0]);
    // One query against X settles both cases: an aligned column bends either in its 1-2 plane,
    // giving 0, or in the other plane, giving 90.
    if (x.aligned(10.0)) return x.plane() == Column_Axes::PLANE_12 ? 0 : 90;
    return CVORN_Ctl_Ductile::angle_class(column.get_rotate_degree());
}

// Called after each adjustment of a record, including a repeated one, so that the tag describes
// the final state. Y at the top gives 1 x 10 + 1 = 11, X at the top gives 1 and Y at the bottom
// 10; dividing by ten gives back the direction and the end.
void mark(CVORN_Force& f, long j, long h) {
    f.ml_Type = 2;
    // The direction and the end share the reserved word: direction in the
    // tens, end in the units.
    f.md_Reserved = static_cast<double>(j * 10 + h);
}

}  // namespace

// Raises the column's elastic seismic moment by the δ that the joint stored for this end and
// direction. The raised moment is the same for every combination of the pair; only the combined
// force it is applied to differs.
void CKT_Column_RC::Ductile_calculate_by_Scale_Beam_MuMe(CDuctile_Column& cd, CVORN_Ctl_Ductile& ctl, long dead,
                                                         long live, long live2, long* seismic) {
    const long cls = angle_class_of(*this);
    for (long h = 0; h < 2; ++h) {
        CDuctile_CEnd& E = cd.mo_CEnd[h];
        for (long j = 0; j < 2; ++j) {
            End_Pair pair;
            if (!prepare_pair(*this, ctl, E, h, j, dead, live, live2, pair)) continue;
            CDuctile_JointEQ& JE = E.mo_JointEQ[j];
            CDuctile_CEndLoad& L = E.mo_Load[j];
            CVORN_Force* S = get_basic_force(0, seismic[j], pair.station);
            // Magnitudes only: the sign of the seismic moment is dropped before the split into
            // planes. A missing seismic record counts as zero moment, and the combinations are
            // still adjusted.
            const double m2 = S ? std::fabs(S->md_M2) : 0.0, m3 = S ? std::fabs(S->md_M3) : 0.0;
            // The column's seismic moment in the direction's plane and
            // across it (column_in_frame.h); the one in the plane is raised
            // by δ, both go back onto M2 and M3.
            const Column_In_Frame in = column_in_frame(*this, kSeismicAxes[j]);
            const double Me = in.moment(m2, m3), across = in.moment_across(m2, m3);
            // With Me = 20 and δ = 1.5, Mp is 30, while the moment across the plane goes back
            // unscaled.
            const double Mp = Me * JE.md_Delta;
            const double b = in.M2_of(Mp, across), cc = in.M3_of(Mp, across);
            L.md_Me = Me;
            L.md_Me_Delta = Mp;
            for (size_t k = 0; k < L.mo_Forces.size(); ++k) {
                ctl.adjust_CEnd_force(j, cls, b, cc, pair.dead, pair.live, pair.live2, L.mo_Forces[k],
                                      L.mo_Forces_Ductile[k]);
                mark(L.mo_Forces_Ductile[k], j, h);
            }
        }
    }
}

// Builds the column moment from the beams' combination moments at the joint instead of from the
// column's own seismic moment, so it differs from one combination to the next. The seismic indices
// and the force file are accepted but not read.
void CKT_Column_RC::Ductile_calculate_by_Scale_Beam_Mnp(CDuctile_Column& cd, CVORN_Ctl_Ductile& ctl, long dead,
                                                        long live, long live2, long*, CKT_ForceFile*) {
    const long cls = angle_class_of(*this);
    CKT_Joint *ji = nullptr, *jj = nullptr;
    get_ends_IJ(ji, jj);
    for (long h = 0; h < 2; ++h) {
        CDuctile_CEnd& E = cd.mo_CEnd[h];
        for (long j = 0; j < 2; ++j) {
            End_Pair pair;
            if (!prepare_pair(*this, ctl, E, h, j, dead, live, live2, pair)) continue;
            CDuctile_JointEQ& JE = E.mo_JointEQ[j];
            CDuctile_CEndLoad& L = E.mo_Load[j];
            // Relies on prepare_pair having found beams: if side 0 is empty, the front of side 1
            // is taken without another test. The frame of this one beam sets the axes for the
            // whole pair.
            const CDuctile_JBeam& first = JE.mo_JBeams[0].empty() ? JE.mo_JBeams[1].front() : JE.mo_JBeams[0].front();
            MKT_Vector3d U(1.0, 0.0, 0.0), W(0.0, 0.0, 1.0);
            if (CKT_Frame* frame = first.mp_Beam->get_frame()) frame->get_UVW(&U, nullptr, &W);
            auto stiffness = [&](CKT_Column* col) {
                const double length = col ? col->inq_net_length() : 0.0;
                return col && length > 0.0 ? col->cal_I(U, W) / length : 0.0;
            };
            const double k_this = stiffness(this);
            CKT_Joint* joint = h == 1 ? jj : ji;
            // The column sharing the joint is the one above at the top end and the one below at
            // the bottom end.
            CKT_Column* other = joint ? (h == 1 ? joint->get_column_up() : joint->get_column_down()) : nullptr;
            const double k_adj = stiffness(other);
            // This column's share of the joint moment by stiffness. With 300 here and 100 in the
            // neighbour, DF = 300 / 400 = 0.75. Without a neighbour it is 1.0, and the fallback of
            // 1.0 also avoids dividing by zero when both stiffnesses are 0.
            L.md_DF = k_this + k_adj > 0.0 ? k_this / (k_adj + k_this) : 1.0;
            const size_t n = L.mo_Forces.size();
            L.mo_Mnb.assign(n, 0.0);
            L.mo_Mnc.assign(n, 0.0);
            double F_max = 0.0, b_max = 0.0, c_max = 0.0, largest = 0.0;
            // F bends the direction's plane: onto M2 and M3 by the column's
            // axes (column_in_frame.h).
            const Column_In_Frame in = column_in_frame(*this, kSeismicAxes[j]);
            const std::vector<long>& combos = ctl.mo_Seismic_Combos[j];
            for (size_t k = 0; k < n; ++k) {
                double sum = 0.0;
                for (int side = 0; side < 2; ++side)
                    for (const CDuctile_JBeam& r : JE.mo_JBeams[side]) {
                        // The beam's station at this joint: its first one when end 0 frames in,
                        // otherwise its last.
                        const long station = r.ml_End == 0 ? 0 : r.mp_Beam->get_Loc_count() - 1;
                        CVORN_Force f;
                        r.mp_Beam->cal_combination_force(0, combos[k], station, f);
                        // Absolute values keep the moments of the two sides from cancelling: -30
                        // on one side and 20 on the other sum to 50.
                        sum += std::fabs(f.md_M3);
                    }
                const double Mnb = ctl.beam.fai_Mu * sum;
                L.mo_Mnb[k] = Mnb;
                // Carrying on with a sum of 50, and taking fai_Mu as 1.25 for illustration, Mnb is
                // 62.5; with DF = 0.75, F = 62.5 x 1.2 x 0.75 = 56.25.
                const double F = Mnb * 1.2 * L.md_DF;
                L.mo_Mnc[k] = F;
                // The part across the plane is passed as zero, whereas the δ Me method carries the
                // column's own seismic moment across.
                const double b = in.M2_of(F, 0.0), cc = in.M3_of(F, 0.0);
                // F and its two components are kept together so that they come from one
                // combination. The comparison is strict, so the first of equal values stays.
                if (std::fabs(F) > largest) {
                    largest = std::fabs(F);
                    F_max = F;
                    b_max = b;
                    c_max = cc;
                }
                ctl.adjust_CEnd_force_by_Scale_Beam_Mnp(j, cls, b, cc, pair.dead, pair.live, pair.live2,
                                                        L.mo_Forces[k], L.mo_Forces_Ductile[k]);
                mark(L.mo_Forces_Ductile[k], j, h);
            }
            // The second pass has to wait until all combinations have been seen. It overwrites
            // each adjusted force using the largest moment: with F of 40, 56 and 50, all three are
            // adjusted with 56. mo_Mnb and mo_Mnc keep their own values per combination.
            if (ctl.by_Scale_Beam_Mnp.mb_Mnc_Max) {
                L.md_Mnc_Max = F_max;
                for (size_t k = 0; k < n; ++k) {
                    ctl.adjust_CEnd_force_by_Scale_Beam_Mnp(j, cls, b_max, c_max, pair.dead, pair.live, pair.live2,
                                                            L.mo_Forces[k], L.mo_Forces_Ductile[k]);
                    mark(L.mo_Forces_Ductile[k], j, h);
                }
            }
        }
    }
}

// A stored message replaces all tables with a single NG line. Otherwise the text is part A for the
// δ Me method only, then part B for the method in use, then part C with the adjusted forces. The
// load indices passed in are not used.
void CKT_Column_RC::Ductile_output(CDuctile_Column& cd, CVORN_Ctl_Ductile& ctl, std::vector<CString>& comboNames,
                                   long, long, long, long*, CString* out) {
    if (!out) return;
    CString& text = *out;
    auto* floor = dynamic_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    const CString nameJ = floor_name(floor);
    const CString nameI = floor_name(floor ? dynamic_cast<CKT_Floor*>(floor->get_next()) : nullptr);
    const CString colName = get_GroupName_or_name();
    if (!cd.mo_Message.IsEmpty()) {
        text.AppendFormat("柱: %s %s", nameJ.GetString(), colName.GetString());
        text.AppendFormat("   ***NG: %s\n", cd.mo_Message.GetString());
        return;
    }
    auto* building = model_of(this);
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    CKT_ForceFile* file = files.empty() ? nullptr : files[0];
    auto eq_names = [&](long d) { return file ? ctl.seismic_names(*file, d) : CString(); };
    const char* dir_label[2] = {"X", "Y"};
    const long method = ctl.mo_CEndMajorMoment.get_index();
    const double theta = get_rotate_degree();
    const CString dashes99(std::string(99, '-').c_str());
    (void)building;
    text += "\n";

    // A: the probable moments of the first beam of each side.
    if (method == 0) {
        for (long d = 0; d < 2; ++d) {
            CString block;
            block.AppendFormat("柱: %s %s", nameJ.GetString(), colName.GetString());
            block.AppendFormat(" %s向端點受水平地震力%s之彎矩時,計算柱端各梁之Mp\n", dir_label[d],
                               eq_names(d).GetString());
            block += CString(std::string(64, '-').c_str()) + "\n";
            for (long h = 1; h >= 0; --h) {
                const CDuctile_JointEQ& JE = cd.mo_CEnd[h].mo_JointEQ[d];
                // m is the sense of sway, 0 counterclockwise and 1 clockwise, and indexes md_Mp,
                // md_Me and md_Ratio alike. Side 0 is the left beam, met at its right end, and
                // side 1 the right beam, met at its left end.
                for (long m = 0; m < 2; ++m) {
                    CString label;
                    label.Format(h == 1 ? "%s  柱J端,下  %s" : "%s  柱I端,上  %s",
                                 (h == 1 ? nameJ : nameI).GetString(), m == 0 ? "逆鐘" : "順鐘");
                    for (int side = 0; side < 2; ++side) {
                        block += label;
                        block += side == 0 ? "左梁右端:" : "右梁左端:";
                        if (JE.mo_JBeams[side].empty()) {
                            block += "無梁\n\n";
                            continue;
                        }
                        const CDuctile_JBeam& r = JE.mo_JBeams[side].front();
                        block.AppendFormat(" %s", r.mp_Beam->get_GroupName_or_name().GetString());
                        block.AppendFormat(" Mp= %s\n", ctl.convert_M(r.md_Mp[m], "%.2lf T-m", 0).GetString());
                        block += "計算資料如下:\n";
                        // The beam's end at the joint under the sway of this
                        // sense: the bars whose moment md_Mp[sense] holds.
                        r.mp_Beam->Ductile_calculate_Mp_output(r.ml_End, m, ctl, block, "   ");
                        block += "\n";
                    }
                }
            }
            text += block;
        }
    }

    // B: the magnification or Mnb table per direction.
    for (long d = 0; d < 2; ++d) {
        CString block;
        for (long h = 1; h >= 0; --h) {
            const CDuctile_JointEQ& JE = cd.mo_CEnd[h].mo_JointEQ[d];
            const CDuctile_CEndLoad& L = cd.mo_CEnd[h].mo_Load[d];
            if (method == 0) {
                // The heading is written before the has_beams test, so a direction with no beams
                // at the top still gets it.
                if (h == 1) {
                    const CDuctile_JointEQ& J1 = cd.mo_CEnd[1].mo_JointEQ[d];
                    const CString g0 = J1.mo_JBeams[0].empty() ? CString()
                                                               : J1.mo_JBeams[0].front().mp_Beam->get_GroupName_or_name();
                    const CString g1 = J1.mo_JBeams[1].empty() ? CString()
                                                               : J1.mo_JBeams[1].front().mp_Beam->get_GroupName_or_name();
                    block.AppendFormat("柱: %s %s", nameJ.GetString(), colName.GetString());
                    block.AppendFormat("%s向端點受水平地震力%s之彎矩,放大係數,柱轉角=%.0lf度\n", dir_label[d],
                                       eq_names(d).GetString(), theta);
                    block += dashes99 + "\n";
                    block.AppendFormat("      樓層  接頭  彎矩  左梁右端%10s  右梁左端%10s  放大      柱彈性%10s\n",
                                       g0.GetString(), g1.GetString(), colName.GetString());
                    block += "              端  方向  彈性彎矩Me   6/5Mnb  彈性彎矩Me   6/5Mnb  係數δ    彎矩Me   Mnc=δMe\n";
                    block += dashes99 + "\n";
                }
                if (!JE.has_beams()) continue;
                // The sense with the larger ratio governs, and a tie goes to sense 0. Ratios of
                // 1.20 and 1.35 put δ on the clockwise row; the other row gets eight blanks, the
                // width of the number, to keep the columns aligned.
                const long governs = JE.md_Ratio[0] < JE.md_Ratio[1] ? 1 : 0;
                for (long m = 0; m < 2; ++m) {
                    if (m == 0)
                        block.AppendFormat(h == 1 ? "%10s  J,下  逆鐘" : "%10s  I,上  逆鐘",
                                           (h == 1 ? nameJ : nameI).GetString());
                    else
                        block.AppendFormat("%22s", "順鐘");
                    for (int side = 0; side < 2; ++side) {
                        if (JE.mo_JBeams[side].empty()) {
                            // Twenty blanks stand in for the side's two moment columns, so that δ
                            // stays under its heading.
                            block += CString(std::string(20, ' ').c_str());
                            continue;
                        }
                        const CDuctile_JBeam& r = JE.mo_JBeams[side].front();
                        // For sense 0 the elastic moment is printed with its sign reversed, for
                        // sense 1 as stored.
                        block += ctl.convert_M(m == 0 ? -r.md_Me[0] : r.md_Me[1]);
                        block += ctl.convert_M(1.2 * r.md_Mp[m]);
                    }
                    if (m == governs)
                        block.AppendFormat("%8.3lf", JE.md_Delta);
                    else
                        block += "        ";
                    block += ctl.convert_M(L.md_Me);
                    // δMe belongs to the end as a whole and is printed once, on the first of the
                    // two rows; Me is repeated on both.
                    if (m == 0)
                        block += ctl.convert_M(L.md_Me_Delta);
                    else
                        block.AppendFormat("%10s", " ");
                    block += "\n";
                }
            } else if (method == 1) {
                if (!JE.has_beams()) continue;
                if (h == 1) {
                    block.AppendFormat("柱: %s %s", nameJ.GetString(), colName.GetString());
                    block.AppendFormat("%s向端點受水平地震力%s之彎矩,柱轉角=%.0lf度\n", dir_label[d],
                                       eq_names(d).GetString(), theta);
                    block += dashes99 + "\n";
                    block += "        組合載重   柱端  各梁Mnb和  Mnb x 6/5   勁度比 柱端彎矩M2 柱端彎矩M3\n";
                    block += dashes99 + "\n";
                }
                const std::vector<long>& combos = ctl.mo_Seismic_Combos[d];
                // Both lengths bound the loop because the two lists live in different objects.
                // When the largest moment was applied to all combinations, the M2 and M3 columns
                // reflect it, while the Mnb columns still show each combination's own value.
                for (size_t k = 0; k < L.mo_Mnb.size() && k < combos.size(); ++k) {
                    const long ci = combos[k];
                    const CString name =
                        ci >= 0 && ci < static_cast<long>(comboNames.size()) ? comboNames[static_cast<size_t>(ci)] : "";
                    block.AppendFormat("%16s %6s %9s %9s %8.5lf %9s %9s\n", name.GetString(), h == 1 ? "柱頂" : "柱底",
                                       ctl.convert_M(L.mo_Mnb[k], "%9.2lf").GetString(),
                                       ctl.convert_M(1.2 * L.mo_Mnb[k], "%9.2lf").GetString(), L.md_DF,
                                       ctl.convert_M(L.mo_Forces_Ductile[k].md_M2, "%9.2lf").GetString(),
                                       ctl.convert_M(L.mo_Forces_Ductile[k].md_M3, "%9.2lf").GetString());
                }
            }
        }
        text += block + "\n";
    }

    // C: the adjusted forces.
    text += "\n";
    text += "         韌性載重    Loc          P         V2         V3          T         M2         M3\n";
    text += "       -----------------------------------------------------------------------------------\n";
    // Runs on across ends and directions and is not reset for each block.
    long counter = 1;
    std::vector<double>* locs = get_Loc_array();
    for (long d = 0; d < 2; ++d)
        for (long h = 1; h >= 0; --h) {
            const CDuctile_CEndLoad& L = cd.mo_CEnd[h].mo_Load[d];
            const std::vector<long>& combos = ctl.mo_Seismic_Combos[d];
            const double loc = locs->empty() ? 0.0 : (h == 1 ? locs->back() : locs->front());
            for (size_t k = 0; k < L.mo_Forces_Ductile.size(); ++k) {
                const long ci = k < combos.size() ? combos[k] : -1;
                const CString combo =
                    ci >= 0 && ci < static_cast<long>(comboNames.size()) ? comboNames[static_cast<size_t>(ci)] : "";
                CString name;
                name.Format("%3ld %s-%s%s", counter++, combo.GetString(), dir_label[d], h == 1 ? "T" : "B");
                const CVORN_Force& f = L.mo_Forces_Ductile[k];
                text.AppendFormat("%17s", name.GetString());
                // Values are scaled here directly, not through convert_M. The moment divisor
                // 100000 is the force divisor 1000 times the length divisor 100, so the columns
                // agree in units: a stored moment of 2500000 prints as 25.000.
                text.AppendFormat("%7.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", loc / 100.0, f.md_P / 1000.0,
                                  f.md_V2 / 1000.0, f.md_V3 / 1000.0, f.md_T / 100000.0, f.md_M2 / 100000.0,
                                  f.md_M3 / 100000.0);
            }
        }
}
