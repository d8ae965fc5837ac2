#include "record_highlight.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include "CAttribute.h"
#include "CRecord.h"

namespace {

// The copies each held record was given, in the order they were installed,
// over every highlight: a record deleted while held freed the last one, and
// only this list knows which that was.
struct installed_copies {
    std::map<unsigned long long, std::vector<CAttribute*>> copies;
    std::set<unsigned long long> dead;  // records found deleted, their last copy already dropped
};

installed_copies& installed() {
    static installed_copies* list = new installed_copies;
    return *list;
}

void forget_copy(unsigned long long serial, CAttribute* copy) {
    installed_copies& list = installed();
    auto it = list.copies.find(serial);
    if (it == list.copies.end()) return;
    std::vector<CAttribute*>& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), copy), v.end());
    if (v.empty()) {
        list.copies.erase(it);
        list.dead.erase(serial);
    }
}

// A copy of a record deleted while held: the record freed the copy it
// showed; every other copy is freed here.
void drop_copy_of_deleted(unsigned long long serial, CAttribute* copy) {
    installed_copies& list = installed();
    auto it = list.copies.find(serial);
    if (it == list.copies.end()) return;
    if (list.dead.insert(serial).second && !it->second.empty()) it->second.pop_back();
    const bool ours = std::find(it->second.begin(), it->second.end(), copy) != it->second.end();
    forget_copy(serial, copy);
    if (ours) delete copy;
}

}  // namespace

void record_highlight_style(CAttribute& attribute, const CTALM_Entity_Attribute& look) {
    attribute.set_color(look.mf_Red, look.mf_Green, look.mf_Blue);
    attribute.set_mmLineWidth(look.mu_LineWidth);
    attribute.set_mmLinePattern(look.mu_LinePattern);
}

record_highlight::~record_highlight() { restore(); }

record_highlight::record_highlight(record_highlight&& other) noexcept
    : m_held(std::move(other.m_held)), m_records(std::move(other.m_records)) {
    other.m_held.clear();
    other.m_records.clear();
}

record_highlight& record_highlight::operator=(record_highlight&& other) noexcept {
    if (this != &other) {
        restore();
        m_held = std::move(other.m_held);
        m_records = std::move(other.m_records);
        other.m_held.clear();
        other.m_records.clear();
    }
    return *this;
}

void record_highlight::add(CRecord* record, const CTALM_Entity_Attribute& look, int mark) {
    if (!record) return;
    m_records.push_back(record);
    // The record and its fields, each once: fields may be shared or point
    // back at their owner.
    std::unordered_set<CRecord*> seen;
    std::vector<CRecord*> pending{record};
    bool first = true;
    while (!pending.empty()) {
        CRecord* r = pending.back();
        pending.pop_back();
        if (!r || !seen.insert(r).second) continue;
        const long n = r->get_fieldcount();
        for (long i = 0; i < n; ++i)
            if (CRecord* f = r->get_field(i); f && f != r) pending.push_back(f);
        CAttribute* own = r->get_attribute();
        if (!own) continue;
        CAttribute* copy = own->duplicate();
        if (!copy) continue;
        record_highlight_style(*copy, look);
        r->swap_attribute(copy);
        installed().copies[r->get_serial()].push_back(copy);
        held h{r, r->get_serial(), own, copy, -1, false};
        if (first && mark >= 0 && mark <= 7) {
            h.mark = mark;
            h.mark_was_set = r->mark_get(mark) != 0;
            r->mark_set(mark, 1);
        }
        first = false;
        m_held.push_back(h);
    }
}

void record_highlight::restyle(const CTALM_Entity_Attribute& look) {
    for (held& h : m_held)
        if (CRecord::find_live(h.serial) == h.record) record_highlight_style(*h.copy, look);
}

void record_highlight::restore() {
    // Newest first: a record highlighted twice gets back the attribute it
    // had before the first time.
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) {
        if (CRecord::find_live(it->serial) != it->record) {
            drop_copy_of_deleted(it->serial, it->copy);
            continue;
        }
        it->record->swap_attribute(it->own);
        forget_copy(it->serial, it->copy);
        delete it->copy;
        if (it->mark >= 0) it->record->mark_set(it->mark, it->mark_was_set ? 1 : 0);
    }
    m_held.clear();
    m_records.clear();
}
