#pragma once
// The highlight of the records a command holds. Each record given is shown
// with a copy of its display attribute that bears the highlight's colour,
// line width and line pattern, and so is everything drawn below it (its
// fields: a member's axis, section, name and solid); a drawing is also
// given a mark. Taking the highlight back gives every record its own
// attribute again, newest first, so the same record held twice (two pick
// steps) comes back to what it was. A record deleted while held (it takes
// the copy it shows along) is passed over. The views show the change when
// they are redrawn.
#include <vector>

#include "CTALM_Entity_Attribute.h"

class CAttribute;
class CRecord;

class record_highlight {
public:
    record_highlight() = default;
    ~record_highlight();
    record_highlight(const record_highlight&) = delete;
    record_highlight& operator=(const record_highlight&) = delete;
    record_highlight(record_highlight&& other) noexcept;
    record_highlight& operator=(record_highlight&& other) noexcept;

    // Shows record and what is drawn below it with look; with mark 0 .. 7
    // the record also gets that mark.
    void add(CRecord* record, const CTALM_Entity_Attribute& look, int mark = -1);
    // Gives every highlighted record look (after the user changed it).
    void restyle(const CTALM_Entity_Attribute& look);
    // Gives every record its own attribute again and clears the marks set.
    void restore();

    bool empty() const { return m_held.empty(); }
    // The records given to add, in order.
    const std::vector<CRecord*>& records() const { return m_records; }

private:
    struct held {
        CRecord* record;
        unsigned long long serial;  // to know the record is still there
        CAttribute* own;    // what the record showed before
        CAttribute* copy;   // the highlighted copy, owned here until restored
        int mark;           // the mark set, -1 for none
        bool mark_was_set;
    };
    std::vector<held> m_held;
    std::vector<CRecord*> m_records;
};

// Paints a highlighted copy of an attribute with look.
void record_highlight_style(CAttribute& attribute, const CTALM_Entity_Attribute& look);
