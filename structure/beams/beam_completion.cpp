#include "beam_completion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "CKT_Beam.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_Joint_Locator.h"
#include "building_model_operations.h"
#include "CKT_JointCtl.h"
#include "plane_geometry.h"

namespace {

// Grid cells of the joint search: about the reach of the joint clusters.
constexpr double kJointCell = 150.0;

// A grid over the beams' boxes, to find the beams passing through a point.
class beam_grid {
public:
    explicit beam_grid(double cell) : m_cell(cell) {}
    void add(CKT_Beam* beam, long order, double reach) {
        MKT_Vector3d a, b;
        beam->get_ends_IJ(a, b);
        const MKT_Vector3d low(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::min(a.z, b.z) - reach);
        const MKT_Vector3d high(std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach, std::max(a.z, b.z) + reach);
        // A box over very many cells (a damaged file's joint at 1e39 cm) is
        // kept aside and offered to every search, which checks the geometry.
        double cells = 1.0;
        for (double span : {high.x - low.x, high.y - low.y, high.z - low.z}) cells *= std::floor(span / m_cell) + 2.0;
        if (!(cells <= kMaxCells)) {
            m_wide.push_back({order, beam});
            return;
        }
        const Key lo = key(low);
        const Key hi = key(high);
        for (long x = lo.x; x <= hi.x; ++x)
            for (long y = lo.y; y <= hi.y; ++y)
                for (long z = lo.z; z <= hi.z; ++z) m_cells[Key{x, y, z}].push_back({order, beam});
    }
    // The beams whose boxes take in p, in the order they were given.
    std::vector<std::pair<long, CKT_Beam*>> at(const MKT_Vector3d& p) const {
        std::vector<std::pair<long, CKT_Beam*>> out = m_wide;
        auto it = m_cells.find(key(p));
        if (it != m_cells.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    struct Key {
        long x, y, z;
        bool operator<(const Key& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    };
    // Points far beyond any building share the outermost cell.
    Key key(const MKT_Vector3d& p) const {
        static constexpr double kOutermost = 2147483647.0;
        auto index = [this](double v) {
            const double cell = std::floor(v / m_cell);
            return static_cast<long>(std::isnan(cell) ? 0.0 : std::clamp(cell, -kOutermost, kOutermost));
        };
        return Key{index(p.x), index(p.y), index(p.z)};
    }
    static constexpr double kMaxCells = 100000.0;
    double m_cell;
    std::vector<std::pair<long, CKT_Beam*>> m_wide;
    std::map<Key, std::vector<std::pair<long, CKT_Beam*>>> m_cells;
};

// Every joint without a column below gets the first beam (stories in order,
// beams in list order) whose axis passes through it between its ends as its
// girder, and the girder gets the joint as a middle joint.
void give_joints_girders(CKT_Model& building, const std::vector<std::pair<CKT_Floor*, CKT_Beam*>>& beams) {
    const double tol = 5.0 * CKT_JointCtl::md_Tol_Coincidence;
    beam_grid grid(400.0);
    for (size_t k = 0; k < beams.size(); ++k) {
        CKT_Beam* beam = beams[k].second;
        if (beam->get_curve1() && beam->get_endi() && beam->get_endj())
            grid.add(beam, static_cast<long>(k), tol);
    }
    for (CKT_Joint* joint : building.get_JPoints().get_list()) {
        if (joint->get_column_down() || joint->get_girder()) continue;
        const MKT_Vector3d& p = joint->get_point();
        for (const auto& [order, beam] : grid.at(p)) {
            CKT_Joint* i = beam->get_endi();
            CKT_Joint* j = beam->get_endj();
            if (i == joint || j == joint) continue;
            if (p.distance(i->get_point()) < tol || p.distance(j->get_point()) < tol) continue;
            MKT_Vector3d foot;
            if (!cal_seg_foot(p, i->get_point(), j->get_point(), foot) || !(p.distance(foot) < tol)) continue;
            if (joint->set_girder(beam)) beam->add_middle_joint(joint);
            break;
        }
    }
}

CString line_of(CKT_Floor* story, CKT_Beam* beam, const char* text) {
    CString line;
    line.Format("beam \"%s\" on story \"%s\": %s", beam->get_name().GetString(),
                story ? story->get_name().GetString() : "", text);
    return line;
}

}  // namespace

long complete_beams(CKT_Model& building, std::vector<CString>& lines, std::vector<const CKT_Beam*>* problem_beams) {
    struct Problems {
        std::vector<CString>& lines;
        std::vector<const CKT_Beam*>* beams;
        void push_back(const CString& line, const CKT_Beam* beam) {
            lines.push_back(line);
            if (beams) beams->push_back(beam);
        }
    } problems{lines, problem_beams};
    CKT_Joint_Locator locator(building.get_JPoints(), kJointCell);
    locator.install();
    const std::vector<CKT_Floor*> stories = building.get_Floors().get_list();
    std::vector<std::pair<CKT_Floor*, CKT_Beam*>> beams;
    std::vector<CKT_Column*> columns;
    for (CKT_Floor* story : stories) {
        for (CKT_Column* column : story->get_Columns().get_list()) columns.push_back(column);
        for (CKT_Beam* beam : story->get_Beams().get_list()) beams.emplace_back(story, beam);
    }
    for (CKT_Column* column : columns) column->update();
    for (CKT_Floor* story : stories)
        for (CKT_Brace* brace : story->get_Braces().get_list()) {
            brace->CKT_Member_Line::update();
            brace->prepare_model();
        }
    give_joints_girders(building, beams);

    // Geometry first: a beam without two distinct ends or a usable section
    // gets no outlines, so nothing downstream works on a degenerate shape.
    std::vector<char> sound(beams.size(), 1);
    std::map<std::pair<CKT_Joint*, CKT_Joint*>, CKT_Beam*> by_joints;
    for (size_t k = 0; k < beams.size(); ++k) {
        auto [story, beam] = beams[k];
        beam->CKT_Member_Line::update();
        CKT_Joint* i = beam->get_endi();
        CKT_Joint* j = beam->get_endj();
        if (!i || !j) {
            problems.push_back(line_of(story, beam, "an end without joint"), beam);
            sound[k] = 0;
            continue;
        }
        MKT_Vector3d pi, pj;
        beam->get_ends_IJ(pi, pj);
        if (!(pi.distance(pj) >= CKT_JointCtl::md_Tol_Coincidence)) {
            problems.push_back(line_of(story, beam, "both ends at one point"), beam);
            sound[k] = 0;
            continue;
        }
        double b = 0.0, h = 0.0;
        beam->get_bh(b, h);
        if (!beam->get_pFrame_Section()) {
            problems.push_back(line_of(story, beam, "no section"), beam);
            sound[k] = 0;
            continue;
        }
        if (!(b > 0.0) || !(h > 0.0)) {
            problems.push_back(line_of(story, beam, "a section of no width or depth"), beam);
            sound[k] = 0;
            continue;
        }
        const auto key = i < j ? std::make_pair(i, j) : std::make_pair(j, i);
        auto [it, fresh] = by_joints.emplace(key, beam);
        if (!fresh) {
            CString text;
            text.Format("lies on beam \"%s\" (the same two joints)", it->second->get_name().GetString());
            problems.push_back(line_of(story, beam, text), beam);
        }
        beam->create_curves_2D();
    }
    for (size_t k = 0; k < beams.size(); ++k) {
        if (!sound[k]) continue;
        auto [story, beam] = beams[k];
        beam->cal_supports();
        beam->cal_net_length();
        bool supported = false;
        for (long end = 0; end < 2; ++end)
            for (long level = 0; level < 2; ++level)
                if (beam->inq_support(0, end, level).get_type() != CVORN_Support::TYPE_X) supported = true;
        if (!supported) problems.push_back(line_of(story, beam, "no support at either end"), beam);
    }
    // The clear heights a story at a time, in one walk of its beams.
    for (CKT_Floor* story : stories) cal_story_net_lengths(story);
    for (size_t k = 0; k < beams.size(); ++k) {
        if (!sound[k]) continue;
        CKT_Beam* beam = beams[k].second;
        beam->trim_curves_2D();
        beam->prepare_model();
        beam->set_member_attribute(static_cast<CKT_DrawCtl_Drawing*>(nullptr));
    }
    return static_cast<long>(beams.size());
}
