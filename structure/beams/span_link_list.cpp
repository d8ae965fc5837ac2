#include "span_link_list.h"

#include <algorithm>
#include <functional>

namespace {

struct By_Span {
    bool operator()(const std::pair<const CRecord*, CRecordP*>& a, const std::pair<const CRecord*, CRecordP*>& b) const {
        return std::less<const CRecord*>()(a.first, b.first);
    }
};

}  // namespace

void Span_Link_List::reindex() {
    mo_Index.clear();
    if (!indexed()) {
        mo_Index.shrink_to_fit();
        return;
    }
    mo_Index.reserve(mo_Record_List.size());
    for (CRecordP* link : mo_Record_List) mo_Index.emplace_back(link->get_obj(), link);
    std::sort(mo_Index.begin(), mo_Index.end(), By_Span());
}

CRecordP* Span_Link_List::find_link(const CRecord* span) {
    if (!span) return nullptr;
    if (!indexed()) {
        // What the index held of a longer list is let go of: it is made
        // afresh when the list is long again.
        if (!mo_Index.empty()) mo_Index.clear();
        for (CRecordP* link : mo_Record_List)
            if (link->get_obj() == span) return link;
        return nullptr;
    }
    if (mo_Index.size() != mo_Record_List.size()) reindex();
    const auto [from, to] = std::equal_range(mo_Index.begin(), mo_Index.end(), Entry{span, nullptr}, By_Span());
    CRecordP* found = nullptr;
    int count = 0;
    for (auto at = from; at != to; ++at) {
        if (at->second->get_obj() != span) continue;
        found = at->second;
        ++count;
    }
    if (count <= 1) return found;
    // Two links to one span (a list read from a file of an older version):
    // the first in the list's order.
    for (CRecordP* link : mo_Record_List)
        if (link->get_obj() == span) return link;
    return nullptr;
}

int Span_Link_List::link(CRecord* span) {
    if (!span || find_link(span)) return 0;
    const bool in_step = indexed() && mo_Index.size() == mo_Record_List.size();
    auto* link = new CRecordP(span);
    if (!add_record(link)) {
        delete link;
        return 0;
    }
    // An index out of step (or a list just grown long) is made at the next
    // look-up.
    if (in_step) mo_Index.insert(std::upper_bound(mo_Index.begin(), mo_Index.end(), Entry{span, link}, By_Span()),
                                 Entry{span, link});
    return 1;
}

int Span_Link_List::unlink(const CRecord* span) {
    CRecordP* link = find_link(span);
    return link ? del_child(link) : 0;
}

int Span_Link_List::rem_record(CRecord* child) {
    // Found by the link itself: its span may have been cleared since it
    // was indexed.
    const auto at = std::find_if(mo_Index.begin(), mo_Index.end(), [child](const Entry& e) { return e.second == child; });
    if (at != mo_Index.end()) mo_Index.erase(at);
    return CRecords<CRecordP*>::rem_record(child);
}

void Span_Link_List::empty() {
    CRecords<CRecordP*>::empty();
    mo_Index.clear();
    mo_Index.shrink_to_fit();
}

long Span_Link_List::release_links(const gone_records& gone) {
    const long dropped = CRecords<CRecordP*>::release_links(gone);
    if (dropped > 0) mo_Index.clear();
    return dropped;
}

void Span_Link_List::Serialize(CArchive& ar) {
    // A list read keeps its links' spans unresolved until the whole file is
    // read: it is indexed at its first look-up.
    mo_Index.clear();
    CRecords<CRecordP*>::Serialize(ar);
}

long Span_Link_List::read_byte(const unsigned char* data) {
    mo_Index.clear();
    return CRecords<CRecordP*>::read_byte(data);
}

int Span_Link_List::copy_import(CRecord* source, CRecord* context) {
    mo_Index.clear();
    return CRecords<CRecordP*>::copy_import(source, context);
}
