#include "CKT_Joint_Locator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CKT_Joint.h"

namespace {
thread_local CKT_Joint_Locator* t_active = nullptr;

// The cell index floor(q) without a call into the maths library (the
// baseline instruction set has no rounding instruction): q truncated, one
// less where that went up. Exact while the truncation is (|q| below 2^52);
// beyond that, and for what is not a number, std::floor. Only a zero's sign
// can differ, which the integer index drops.
double cell_floor(double q) {
    if (!(std::fabs(q) < 4503599627370496.0)) return std::floor(q);
    const double t = static_cast<double>(static_cast<int64_t>(q));
    return t > q ? t - 1.0 : t;
}
}

CKT_Joint_Locator::CKT_Joint_Locator(const CRecords<CKT_Joint*>& joints, double cell)
    : mp_Joints(&joints), md_Cell(std::isfinite(cell) && cell >= 1.0 ? cell : 1.0) {
    const std::vector<CKT_Joint*>& list = joints.get_list();
    // Each joint's cell.
    std::vector<Key> keys(list.size());
    std::vector<uint8_t> indexed(list.size());
    for (size_t k = 0; k < list.size(); ++k) {
        const MKT_Vector3d& p = list[k]->get_point();
        indexed[k] = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        if (indexed[k]) keys[k] = key_of(p);
    }
    // Then, in list order, each joint's cell counted, and the joints laid
    // out cell by cell in list order.
    for (size_t k = 0; k < list.size(); ++k)
        if (indexed[k]) ++mo_Cells[keys[k]].count;
    uint32_t next = 0;
    for (auto& [key, c] : mo_Cells) {
        c.begin = next;
        next += c.count;
        c.count = 0;
    }
    mo_Members.resize(next);
    for (size_t k = 0; k < list.size(); ++k) {
        if (!indexed[k]) continue;
        Cell& c = mo_Cells[keys[k]];
        mo_Members[c.begin + c.count++] = static_cast<long>(k);
    }
    ml_Indexed = list.size();
    mp_Last = list.empty() ? nullptr : list.back();
}

bool CKT_Joint_Locator::catch_up() {
    const std::vector<CKT_Joint*>& list = mp_Joints->get_list();
    // A joint taken out before the last one indexed moves it down the list.
    if (list.size() < ml_Indexed || (ml_Indexed > 0 && list[ml_Indexed - 1] != mp_Last)) return false;
    for (size_t k = ml_Indexed; k < list.size(); ++k) {
        const MKT_Vector3d& p = list[k]->get_point();
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            mo_Later[key_of(p)].push_back(static_cast<long>(k));
    }
    ml_Indexed = list.size();
    mp_Last = list.empty() ? nullptr : list.back();
    return true;
}

const CKT_Joint_Locator::Cell* CKT_Joint_Locator::find(const Key& k) const {
    auto found = mo_Cells.find(k);
    return found == mo_Cells.end() ? nullptr : &found->second;
}

CKT_Joint_Locator::~CKT_Joint_Locator() {
    if (mb_Installed && t_active == this) t_active = mp_Previous;
}

void CKT_Joint_Locator::install() {
    if (mb_Installed) return;
    mp_Previous = t_active;
    t_active = this;
    mb_Installed = true;
}

CKT_Joint_Locator* CKT_Joint_Locator::installed() { return t_active; }

CKT_Joint_Locator::Share::Share(CKT_Joint_Locator* locator) : mp_Previous(t_active) { t_active = locator; }

CKT_Joint_Locator::Share::~Share() { t_active = mp_Previous; }

CKT_Joint_Locator::Key CKT_Joint_Locator::key_of(const MKT_Vector3d& p) const {
    // Points far beyond any building (a damaged file's 1e39) share the
    // outermost cell, so the index stays a plain integer; the searches still
    // compare true distances.
    static constexpr double kOutermost = 2147483647.0;
    auto index = [this](double v) {
        const double cell = cell_floor(v / md_Cell);
        return static_cast<int64_t>(std::isnan(cell) ? 0.0 : std::clamp(cell, -kOutermost, kOutermost));
    };
    return Key{index(p.x), index(p.y), index(p.z)};
}

void CKT_Joint_Locator::cells(const Key& lo, const Key& hi, std::vector<long>& found) const {
    // A search reaching over very many cells is cheaper as a walk.
    const double cells = double(hi.x - lo.x + 1) * double(hi.y - lo.y + 1) * double(hi.z - lo.z + 1);
    if (cells > 4.0 * static_cast<double>(mo_Cells.size() + mo_Later.size()) + 64.0) {
        const size_t n = mp_Joints->get_list().size();
        for (size_t k = 0; k < n; ++k) found.push_back(static_cast<long>(k));
        return;
    }
    for (int64_t x = lo.x; x <= hi.x; ++x)
        for (int64_t y = lo.y; y <= hi.y; ++y)
            for (int64_t z = lo.z; z <= hi.z; ++z) {
                const Key key{x, y, z};
                if (const Cell* c = find(key)) {
                    const long* first = mo_Members.data() + c->begin;
                    found.insert(found.end(), first, first + c->count);
                }
                if (mo_Later.empty()) continue;
                if (auto later = mo_Later.find(key); later != mo_Later.end())
                    found.insert(found.end(), later->second.begin(), later->second.end());
            }
    std::sort(found.begin(), found.end());
}

void CKT_Joint_Locator::near(const MKT_Vector3d& p, double radius, std::vector<CKT_Joint*>& out) const {
    if (!std::isfinite(radius) || !(radius > 0.0)) return;
    const std::vector<CKT_Joint*>& list = mp_Joints->get_list();
    const MKT_Vector3d r(radius, radius, radius);
    std::vector<long> found;
    cells(key_of(p - r), key_of(p + r), found);
    for (long k : found) {
        if (k >= static_cast<long>(list.size())) continue;
        CKT_Joint* joint = list[static_cast<size_t>(k)];
        if (joint->get_point().distance(p) < radius) out.push_back(joint);
    }
}

void CKT_Joint_Locator::in_box(const MKT_Vector3d& lo, const MKT_Vector3d& hi, std::vector<CKT_Joint*>& out) const {
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return;
    const std::vector<CKT_Joint*>& list = mp_Joints->get_list();
    std::vector<long> found;
    cells(key_of(lo), key_of(hi), found);
    for (long k : found) {
        if (k >= static_cast<long>(list.size())) continue;
        CKT_Joint* joint = list[static_cast<size_t>(k)];
        const MKT_Vector3d& q = joint->get_point();
        if (q.x >= lo.x && q.y >= lo.y && q.z >= lo.z && q.x <= hi.x && q.y <= hi.y && q.z <= hi.z)
            out.push_back(joint);
    }
}

void CKT_Joint_Locator::joints_near(const CRecords<CKT_Joint*>& joints, const MKT_Vector3d& p, double radius,
                                    std::vector<CKT_Joint*>& out) {
    if (t_active && t_active->mp_Joints == &joints) {
        t_active->near(p, radius, out);
        return;
    }
    for (CKT_Joint* joint : joints.get_list())
        if (joint->get_point().distance(p) < radius) out.push_back(joint);
}

void CKT_Joint_Locator::joints_in_box(const CRecords<CKT_Joint*>& joints, const MKT_Vector3d& lo,
                                      const MKT_Vector3d& hi, std::vector<CKT_Joint*>& out) {
    if (t_active && t_active->mp_Joints == &joints) {
        t_active->in_box(lo, hi, out);
        return;
    }
    for (CKT_Joint* joint : joints.get_list()) {
        const MKT_Vector3d& q = joint->get_point();
        if (q.x >= lo.x && q.y >= lo.y && q.z >= lo.z && q.x <= hi.x && q.y <= hi.y && q.z <= hi.z)
            out.push_back(joint);
    }
}
