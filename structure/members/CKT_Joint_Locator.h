#pragma once
// Finds the joints of a building near a point without walking the whole
// joint list: a grid of cubic cells over the joints' points. A model-wide
// pass (completing the beams after an import, say) installs one for its
// thread while it runs; the joint and beam searches then ask it, and fall
// back to walking the list when none is installed for that list.
//
// The answers come in joint-list order, as a walk of the list gives them.
// The grid is a snapshot: joints added or moved after it was made are not in
// it, so a pass installs it only while the joints stand still. A command
// that adds joints as it goes (beams placed one by one) takes the joints
// appended since into it (catch_up) before it asks.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "CRecords.h"
#include "MKT_Vector3d.h"

class CKT_Joint;

class CKT_Joint_Locator {
public:
    // Indexes the joints of the list with cells of `cell` cm (at least 1).
    CKT_Joint_Locator(const CRecords<CKT_Joint*>& joints, double cell);
    ~CKT_Joint_Locator();
    CKT_Joint_Locator(const CKT_Joint_Locator&) = delete;
    CKT_Joint_Locator& operator=(const CKT_Joint_Locator&) = delete;

    // Makes this locator the one of the calling thread until it goes (or
    // until another is installed; the previous one comes back afterwards).
    void install();

    // The calling thread's locator, or null.
    static CKT_Joint_Locator* installed();

    // Makes a locator the calling thread's while it lives (a worker of the
    // pass that installed it; the locator is only read); the thread's
    // previous one comes back afterwards.
    class Share {
    public:
        explicit Share(CKT_Joint_Locator* locator);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        CKT_Joint_Locator* mp_Previous;
    };

    // Appends the joints whose point lies closer than `radius` to p (3-D
    // distance), in list order.
    void near(const MKT_Vector3d& p, double radius, std::vector<CKT_Joint*>& out) const;
    // Appends the joints whose point lies in the box lo..hi (ends included),
    // in list order.
    void in_box(const MKT_Vector3d& lo, const MKT_Vector3d& hi, std::vector<CKT_Joint*>& out) const;

    // Takes in the joints appended to the list since it was made (or last
    // caught up): true. False, with nothing taken, when the list changed
    // otherwise (a joint taken out): the locator no longer answers for the
    // list and its owner makes a new one.
    bool catch_up();

    // The joints of `joints` closer than `radius` to p, in list order: through
    // the calling thread's locator when it indexes that list, else by walking
    // the list.
    static void joints_near(const CRecords<CKT_Joint*>& joints, const MKT_Vector3d& p, double radius,
                            std::vector<CKT_Joint*>& out);
    // The joints of `joints` in the box lo..hi, in list order, the same way.
    static void joints_in_box(const CRecords<CKT_Joint*>& joints, const MKT_Vector3d& lo, const MKT_Vector3d& hi,
                              std::vector<CKT_Joint*>& out);

private:
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    Key key_of(const MKT_Vector3d& p) const;

    struct Key_Hash {
        size_t operator()(const Key& k) const {
            return std::hash<int64_t>{}(k.x) ^ (std::hash<int64_t>{}(k.y) * 31) ^ (std::hash<int64_t>{}(k.z) * 961);
        }
    };
    // A cell of the grid: its joints are mo_Members[begin, begin + count),
    // in list order.
    struct Cell {
        uint32_t begin = 0, count = 0;
    };
    const Cell* find(const Key& k) const;
    // The list positions of the joints in the cells lo..hi, sorted.
    void cells(const Key& lo, const Key& hi, std::vector<long>& found) const;

    const CRecords<CKT_Joint*>* mp_Joints;
    double md_Cell;
    std::unordered_map<Key, Cell, Key_Hash> mo_Cells;
    std::vector<long> mo_Members;
    // Joints taken in by catch_up, by cell, in list order.
    std::unordered_map<Key, std::vector<long>, Key_Hash> mo_Later;
    // How many joints of the list are indexed, and the last of them.
    size_t ml_Indexed = 0;
    const CKT_Joint* mp_Last = nullptr;
    CKT_Joint_Locator* mp_Previous = nullptr;
    bool mb_Installed = false;
};
