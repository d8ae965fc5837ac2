#pragma once
// The beam's list of links to the drawn spans that show it ("配筋"): a list
// of reference records like any other, in link order, stored and shown as
// such. A beam of a numbered group is linked to every span its group is
// drawn in (a span of a tall floor group links a beam of every story), so a
// long list keeps an index beside it, from each span to its links: linking
// a span and letting it go look the span up instead of reading every link.
//
// The index is the list's, sorted by span. A link leaving the list by any
// way (rem_record, which del_child goes through, empty) leaves the index
// too; after anything else that changes the list (a file read, a snapshot
// restored, a deletion's release_links) it is made again at the next look-up,
// and also whenever it holds another count of links than the list. A link
// whose span was cleared in the meantime is never answered for that span.
#include <utility>
#include <vector>

#include "CRecordP.h"
#include "CRecords.h"

class Span_Link_List : public CRecords<CRecordP*> {
public:
    // The first link (in list order) to span, or null.
    CRecordP* find_link(const CRecord* span);
    // Appends a link to span unless it has one: 1 linked now, 0 not.
    int link(CRecord* span);
    // Deletes the first link to span: 1, or 0 when there is none.
    int unlink(const CRecord* span);

    int rem_record(CRecord* child) override;
    void empty() override;
    long release_links(const gone_records& gone) override;
    void Serialize(CArchive& ar) override;
    long read_byte(const unsigned char* data) override;
    int copy_import(CRecord* source, CRecord* context) override;

private:
    // The span a link pointed at when it was indexed, and the link.
    using Entry = std::pair<const CRecord*, CRecordP*>;
    // A list this short is read down without an index.
    static constexpr size_t kIndexed_From = 16;
    bool indexed() const { return mo_Record_List.size() > kIndexed_From; }
    void reindex();
    std::vector<Entry> mo_Index;
};
