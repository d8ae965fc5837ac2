// The story-shear distribution of a frame joint: the probable moments of the
// beams left and right of the joint go to the column ends above and below
// it, by amplification of the columns' seismic moments (algorithm 0) or by
// the columns' I/L (algorithm 1); and the worked example of the I/L split
// that the report carries. Moments in kgf-cm; beam moments positive with
// the bottom in tension, column moments as the analysis program gives them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Frame_Joint.h"
#include "CVORN_UShear_Beam.h"
#include "CVORN_UShear_Column.h"
#include "CVORN_UShear_Notes.h"
#include "MKT_Vector3d.h"

namespace {

const char* const kNoColumn = "no up and down column in the joint";
const char* const kBadAlgorithm = "NG: algorithm";
const char* const kNotReady = "CVORN_Frame_Joint::UShear_output_CODE_404_90";

// Expects a magnitude that is not negative. A sign of zero counts as positive: (700, -900) gives
// -700, (700, 0) gives 700.
double with_sign_of(double magnitude, double sign) { return sign < 0.0 ? -magnitude : magnitude; }

// The share of the upper column in the I/L split; an even split when
// neither column has a stiffness.
double upper_share(double up, double down) {
    // I/L values of 3 and 1 give the upper column 0.75; the lower one gets the rest, 1 - 0.75. The
    // test on the sum also avoids 0/0.
    const double sum = up + down;
    return sum > 0.0 ? up / sum : 0.5;
}

// One column alone at the joint (the top story's joint, or a column over a
// base without a column below): the beams' sum amplified as the column's
// seismic moment is, capped by the sum, and by the column's own plastic
// moment. With no finite factor (the beams carry no seismic moment) the
// column takes the whole sum, as the I/L split gives one column.
void one_column(CVORN_UShear_CEnd& end, double sum, double f, double mcp, double sign, bool store) {
    // Only the amplification method records the beam sum and the factor. An infinite factor is
    // stored as 0, so the record holds a finite number.
    if (store) {
        end.md_Beam_M = sum;
        end.md_Beam_Ratio = std::isfinite(f) ? f : 0.0;
    }
    // Example: sum 900, f 1.5 and a seismic moment of -500 give -750, below the cap of 900, so 750
    // goes on. With mcp 700 the end gets 700 and ml_Govern 2; with mcp 800 it gets 750 and
    // ml_Govern 1. The sign comes from the caller, not from the seismic moment.
    double m = std::isfinite(f) ? f * end.md_M_Seismic : std::fabs(sum);
    if (std::fabs(m) > std::fabs(sum)) m = sum;
    m = std::fabs(m);
    // A tie counts as governed by the column's plastic moment.
    end.ml_Govern = mcp <= m ? 2 : 1;
    end.md_M = with_sign_of(std::min(m, mcp), sign);
}

// Null for a null column and for one without a floor among its ancestors; the callers turn that
// into an empty name or a height of 0.
CKT_Floor* story_of(CKT_Column* column) {
    return column ? dynamic_cast<CKT_Floor*>(column->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr;
}

CString story_name(CKT_Column* column) {
    CKT_Floor* story = story_of(column);
    return story ? story->get_name() : CString();
}

CString joint_label(CKT_Frame* frame, const CVORN_Frame_Joint& joint) {
    CString label = frame ? frame->get_name() : CString();
    // The lower column names the joint; the upper one stands in only where there is none below.
    CKT_Column* column = joint.mp_Column_Down ? joint.mp_Column_Down : joint.mp_Column_Up;
    if (column) {
        if (!label.IsEmpty()) label += " ";
        label += story_name(column);
        label += " ";
        label += column->get_name();
    }
    return label;
}

// The member's group and name ("G1,C2"), or its name alone without a group.
CString group_name(CKT_Member_Line* member) {
    if (!member) return CString();
    return member->get_Group_Name().IsEmpty() ? member->get_name() : member->get_Group_Name(",");
}

CString column_story_name(CKT_Column* column) { return story_name(column); }

double column_story_height(CKT_Column* column) {
    CKT_Floor* story = story_of(column);
    return story ? story->get_Height() : 0.0;
}

}  // namespace

// Adds up the beam moments acting on the joint and finds the factor from seismic to probable
// moment. The left end enters negated because moments are positive with the bottom in tension, so
// the two ends turn the joint in opposite senses. Left -300 and right 500 give 800. Returns 0,
// with sum and f zero, when neither end is given.
int CVORN_Frame_Joint::UShear_beam_sum(const CVORN_UShear_BEnd* left, const CVORN_UShear_BEnd* right, double& sum,
                                       double& f) {
    double seismic = 0.0;
    if (left && right) {
        sum = right->md_Mp - left->md_Mp;
        seismic = right->md_M_Seismic - left->md_M_Seismic;
    } else if (left) {
        sum = -left->md_Mp;
        // Not negated like the sum above: only the absolute ratio is used, so the sign has no
        // effect on f.
        seismic = left->md_M_Seismic;
    } else if (right) {
        sum = right->md_Mp;
        seismic = right->md_M_Seismic;
    } else {
        sum = 0.0;
        f = 0.0;
        return 0;
    }
    // Infinity tells the callers that no amplification is possible. A sum of 800 over a seismic
    // sum of 400 gives f = 2.
    f = seismic != 0.0 ? std::fabs(sum / seismic) : std::numeric_limits<double>::infinity();
    return 1;
}

// Writes the column moments straight into the ends that up and down point to. Their seismic
// moments must already be filled in for algorithm 0, and i_l for the split by stiffness. The cases
// are two columns, the upper alone, then the lower alone.
void CVORN_Frame_Joint::UShear_distribute(long algorithm, const CVORN_UShear_BEnd* left,
                                          const CVORN_UShear_BEnd* right, UShear_Column_End& up,
                                          UShear_Column_End& down, const CString& joint_name,
                                          std::vector<CString>& warnings) {
    if (algorithm != 0 && algorithm != 1) throw CString(kBadAlgorithm);
    if (!up.end && !down.end) throw CString(kNoColumn);
    double sum = 0.0, f = 0.0;
    const bool beams = UShear_beam_sum(left, right, sum, f) != 0;
    const bool amplify = algorithm == 0;

    if (up.end && down.end) {
        // Without beam ends there is nothing to share out, and the column ends keep what they
        // held.
        if (!beams) return;
        CVORN_UShear_CEnd& u = *up.end;
        CVORN_UShear_CEnd& d = *down.end;
        // The I/L split serves algorithm 1 and is also the fallback of algorithm 0 when f is
        // infinite. Only the fallback warns and fills the beam fields.
        if (!amplify || !std::isfinite(f)) {
            if (amplify) {
                warnings.push_back(joint_name + ": 梁端地震彎矩和=0,梁端彎矩和改依上下柱EI/L分配");
                u.md_Beam_M = d.md_Beam_M = sum;
                u.md_Beam_Ratio = d.md_Beam_Ratio = 0.0;
            }
            const double k = upper_share(up.i_l, down.i_l);
            // The ends get opposite signs, so that upper minus lower equals the sum: k = 0.6 and
            // sum 1000 give 600 and -400.
            u.md_M = k * sum;
            d.md_M = -(1.0 - k) * sum;
            return;
        }
        u.md_Beam_M = d.md_Beam_M = sum;
        u.md_Beam_Ratio = d.md_Beam_Ratio = f;
        // Each end keeps the sign of its own seismic moment here, as f is never negative.
        u.md_M = f * u.md_M_Seismic;
        d.md_M = f * d.md_M_Seismic;
        const double difference = std::fabs(u.md_M - d.md_M);
        if (difference > std::fabs(sum)) {
            // Scales both ends by one factor so that their difference equals the beam sum. With
            // sum 1000, f 2 and seismic moments 300 and -300, the ends are 600 and -600, 1200
            // apart; scaled = 2 x 1000 / 1200 = 1.667 brings them to 500 and -500. The difference
            // is above zero here, so the division is defined.
            const double scaled = f * std::fabs(sum) / difference;
            u.md_M = scaled * u.md_M_Seismic;
            d.md_M = scaled * d.md_M_Seismic;
            u.md_Beam_Ratio = d.md_Beam_Ratio = scaled;
            u.ml_Capped = 1;
        }
        return;
    }

    if (up.end) {
        // The plastic moment is worked out before the beams are looked at, because a hinged end
        // needs it even without beams.
        const double mcp = up.mcp ? up.mcp() : 0.0;
        if (up.hinge) {
            // A hinged end takes the plastic moment as returned, sign included; the beam sum and
            // the cap play no part.
            up.end->md_M = mcp;
            return;
        }
        if (beams) one_column(*up.end, sum, f, mcp, sum, amplify);
        return;
    }
    if (!beams) return;
    const double mcp = down.mcp ? down.mcp() : 0.0;
    // The negated sum gives the lower column's end the same sign as in the two-column split.
    one_column(*down.end, sum, f, mcp, -sum, amplify);
}

// Gathers the beam ends, column records and plastic-moment callbacks of the joint, then lets
// UShear_distribute do the sharing. The records of the beams and columns must exist before this
// call.
void CVORN_Frame_Joint::UShear_calculate(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u,
                                         CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes) {
    const long algorithm = ctl.ml_Algorithm;
    if (algorithm != 0 && algorithm != 1) throw CString(kBadAlgorithm);
    if (!mp_Column_Up && !mp_Column_Down) throw CString(kNoColumn);
    // Side 1 asks for the end of the left beam at the joint, 0 for that of the right. A beam
    // without a record gives null and is then treated as absent.
    const CVORN_UShear_BEnd* left = mp_Beam_L ? mp_Beam_L->UShear_get_end(frame, u, 1) : nullptr;
    const CVORN_UShear_BEnd* right = mp_Beam_R ? mp_Beam_R->UShear_get_end(frame, u, 0) : nullptr;

    UShear_Column_End up, down;
    if (mp_Column_Up) {
        if (CVORN_UShear_Column* record = mp_Column_Up->UShear_get_data(frame)) {
            up.end = &record->mo_End_I;
            up.i_l = record->md_I_L;
        }
        up.hinge = mp_Column_Up->get_endi_UShear_Plastic_Hinge();
        CKT_Column* column = mp_Column_Up;
        // Deferred, because the two-column case never needs the plastic moment. The captured
        // references stay valid since the callback is used only within this call.
        up.mcp = [=, &push, &u, &ctl, &notes]() {
            double mcp = 0.0;
            column->UShear_calculate(frame, push, u, ctl, notes, &mcp, nullptr, nullptr);
            return mcp;
        };
    }
    if (mp_Column_Down) {
        if (CVORN_UShear_Column* record = mp_Column_Down->UShear_get_data(frame)) {
            down.end = &record->mo_End_J;
            down.i_l = record->md_I_L;
        }
        CKT_Column* column = mp_Column_Down;
        down.mcp = [=, &push, &u, &ctl, &notes]() {
            double mcp = 0.0;
            column->UShear_calculate(frame, push, u, ctl, notes, nullptr, &mcp, nullptr);
            return mcp;
        };
    }
    // A member at the joint without its record would lose its share: the
    // pass makes the records of every member of its joints first.
    if ((mp_Column_Up && !up.end) || (mp_Column_Down && !down.end))
        throw CString("no story-shear record of a column in the joint");
    UShear_distribute(algorithm, left, right, up, down, joint_label(frame, *this), notes.mo_Warnings);
}

// Appends the worked example to the notes. It prints moments already stored in the column records,
// so UShear_calculate must have run for this joint with algorithm 1 first.
void CVORN_Frame_Joint::UShear_output(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u,
                                      CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes) {
    const long algorithm = ctl.ml_Algorithm;
    if (algorithm == 0) {
        // No worked example for the amplification method: said once in the
        // run's warnings, which the report and the progress output carry.
        CString text;
        text.Format("Not ready: %s", kNotReady);
        if (std::find(notes.mo_Warnings.begin(), notes.mo_Warnings.end(), text) == notes.mo_Warnings.end())
            notes.mo_Warnings.push_back(text);
        return;
    }
    if (algorithm != 1) throw CString(kBadAlgorithm);

    CString& out = notes.mo_Detail;
    out += "\n";
    out += "計算例:分配joint之梁端彎矩和到上下柱\n";
    out += "演算法:依據上下柱勁度比值分配之\n";
    out += CString(std::string(80, '-')) + "\n";

    const CVORN_UShear_BEnd* left = mp_Beam_L ? mp_Beam_L->UShear_get_end(frame, u, 1) : nullptr;
    const CVORN_UShear_BEnd* right = mp_Beam_R ? mp_Beam_R->UShear_get_end(frame, u, 0) : nullptr;
    CString line;
    line.Format("joint構架: %s\n", frame ? frame->get_name().GetString() : "");
    out += line;
    // The story is that of the lower column; without one the name stays empty.
    line.Format("joint樓層: %s\n", column_story_name(mp_Column_Down).GetString());
    out += line;
    if (!mp_Beam_L && !mp_Beam_R) {
        out += "no beams in the joint, no details to output\n";
        return;
    }
    if (!mp_Column_Up && !mp_Column_Down) {
        out += "no up/down column in the joint, no details to output\n";
        return;
    }

    if (mp_Column_Up && mp_Column_Down) {
        CVORN_UShear_Column* up = mp_Column_Up->UShear_get_data(frame);
        CVORN_UShear_Column* down = mp_Column_Down->UShear_get_data(frame);
        if (!up || !down) throw CString("no story-shear record of a column in the joint");
        double sum = 0.0, f = 0.0;
        UShear_beam_sum(left, right, sum, f);
        // Worked out again from the same I/L values as in the distribution, so the printed ratios
        // are those that were applied.
        const double k = upper_share(up->md_I_L, down->md_I_L);
        auto m = [&](double v) { return ctl.convert_M(v); };
        auto m_trim = [&](double v) { return ctl.convert_M(v, nullptr, 1); };

        CString beams = "\njoint之    左梁  |       右梁\n";
        beams += CString(std::string(30, '-')) + "\n";
        CString sum_line = "梁端彎矩和= ";
        if (left && right) {
            line.Format("名稱= %10s | %10s\n", group_name(mp_Beam_L).GetString(),
                        group_name(mp_Beam_R).GetString());
            beams += line;
            line.Format("  Mp= %10s | %10s\n", m(left->md_Mp).GetString(), m(right->md_Mp).GetString());
            beams += line;
            // The left moment is printed negated, as it enters the sum: Mp of -300 and 500 read as
            // 300 + 500 = 800, apart from units.
            line.Format("%s + %s = %s", m_trim(-left->md_Mp).GetString(), m_trim(right->md_Mp).GetString(),
                        m_trim(sum).GetString());
        } else if (left) {
            line.Format("名稱= %10s | 無\n", group_name(mp_Beam_L).GetString());
            beams += line;
            line.Format("  Mp= %10s | %10s\n", m(left->md_Mp).GetString(), "無");
            beams += line;
            line.Format("%s + 0. = %s", m_trim(-left->md_Mp).GetString(), m_trim(sum).GetString());
        } else {
            line.Format("名稱= %10s | %10s\n", " 無 ", group_name(mp_Beam_R).GetString());
            beams += line;
            line.Format("  Mp= %10s | %10s\n", " 無 ", m(right->md_Mp).GetString());
            beams += line;
            line.Format(" 0. + %s = %s", m_trim(right->md_Mp).GetString(), m_trim(sum).GetString());
        }
        sum_line += line;

        out += "\nb: 構架平行方向長度, cm\n";
        out += "h: 構架垂直方向長度, cm\n";
        out += "L: 樓層高度, cm\n";
        out += "\njoint之柱位  樓層       名稱        b        h        L         EI/L    勁度比值\n";
        out += CString(std::string(80, '-')) + "\n";
        line.Format("上柱   %10s %10s %8.2lf %8.2lf %8.2lf  %10.2lfE  %10.5lf\n",
                    column_story_name(mp_Column_Up).GetString(), group_name(mp_Column_Up).GetString(), up->md_H,
                    up->md_B, column_story_height(mp_Column_Up), up->md_I_L, k);
        out += line;
        line.Format("下柱   %10s %10s %8.2lf %8.2lf %8.2lf  %10.2lfE  %10.5lf\n",
                    column_story_name(mp_Column_Down).GetString(), group_name(mp_Column_Down).GetString(),
                    down->md_H, down->md_B, column_story_height(mp_Column_Down), down->md_I_L, 1.0 - k);
        out += line;
        out += beams + "\n";
        out += sum_line + "\n";
        // The factors only illustrate the split; the result after the equals sign is read from the
        // record, not multiplied out here.
        line.Format("\n上柱端 M = %s x %.4lf /(%.4lf + %.4lf) = %s t-m ... %s柱之I端\n", m_trim(sum).GetString(), k, k,
                    1.0 - k, m_trim(up->mo_End_I.md_M).GetString(), column_story_name(mp_Column_Up).GetString());
        out += line;
        line.Format("下柱端 M = %s x %.4lf /(%.4lf + %.4lf) = %s t-m ... %s柱之J端\n\n", m_trim(sum).GetString(),
                    1.0 - k, k, 1.0 - k, m_trim(down->mo_End_J.md_M).GetString(),
                    column_story_name(mp_Column_Down).GetString());
        out += line;
        return;
    }
    // One column: no worked example. The upper column's hinged end is its
    // plastic moment again.
    if (mp_Column_Up && mp_Column_Up->get_endi_UShear_Plastic_Hinge()) {
        double mcp = 0.0;
        mp_Column_Up->UShear_calculate(frame, push, u, ctl, notes, &mcp, nullptr, nullptr);
        if (CVORN_UShear_Column* up = mp_Column_Up->UShear_get_data(frame)) up->mo_End_I.md_M = mcp;
    }
}
