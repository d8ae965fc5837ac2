/*
 * Turns the names and spans of a sheet's drawings into aligned lines of text. create() picks the
 * path by method: by name, through a map of keyed entries whose spans wrap at per_line, or by
 * place, through rows of boxes that become unwrapped entries. The frame methods first split the
 * drawings and lay out each group on its own, so columns line up only within a group. Both layouts
 * measure the widest text of each column first and pad in a second pass. Nothing is kept between
 * calls.
 */
#include "CKT_DrawSheet_Beam_tables.h"

#include <algorithm>
#include <string>

namespace span_table {

namespace {

// A negative count is taken as 0; cast to size_t it would become a huge length.
std::string blanks(long n) { return std::string(static_cast<size_t>(std::max(0L, n)), ' '); }

// "name:" followed by blanks up to the first column's width.
std::string head(const CString& name, long width0) {
    // Callers pass the widest name plus one, so that even this name gets a blank after its colon:
    // with a widest name of 3, "RF1:" gets one blank and "2F:" two, both ending at column 5.
    return std::string(name.GetString()) + ":" + blanks(width0 - display_width(name.GetString()));
}

// A stable insertion sort under a "comes before" test that need not be a
// strict order: an element moves in front of another only when it comes
// before it and not the other way round.
template <class T, class Before>
void insertion_sort(std::vector<T>& list, Before before) {
    for (size_t i = 1; i < list.size(); ++i) {
        for (size_t j = i; j > 0; --j) {
            // Both directions are tested because the test may hold both ways; such a pair keeps
            // its order, where std::sort would require a strict weak ordering.
            if (!(before(list[j], list[j - 1]) && !before(list[j - 1], list[j]))) break;
            std::swap(list[j], list[j - 1]);
        }
    }
}

}  // namespace

// Reads the text as UTF-8: continuation bytes add nothing, so a three-byte character counts 2
// through its lead byte. The unsigned view matters, as a signed char would make such bytes
// negative and count them as ASCII. Null counts as empty text.
long display_width(const char* text) {
    long width = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        if (*p < 0x80)
            width += 1;
        else if ((*p & 0xC0) != 0x80)
            width += 2;  // the lead byte of a character outside ASCII
    }
    return width;
}

void entries_alphabetical(const std::vector<Drawing>& drawings, long floor_groups, std::map<long, Entry>& out) {
    out.clear();
    std::map<std::string, Entry> others;
    for (const Drawing& d : drawings) {
        if (d.from_model) {
            Entry& e = out[d.group_index];
            e.name = d.name;
            e.spans.insert(e.spans.end(), d.spans.begin(), d.spans.end());
        } else {
            Entry& e = others[d.name.str()];
            e.name = d.name;
            e.spans.insert(e.spans.end(), d.spans.begin(), d.spans.end());
        }
    }
    // The others are numbered from floor_groups in byte order of their names: with 5 floor groups,
    // "A" and "B" get keys 5 and 6. Group indexes must stay below floor_groups, or these entries
    // overwrite the model's.
    long key = floor_groups;
    for (auto& [name, entry] : others) out[key++] = std::move(entry);
}

void layout_alphabetical(const std::map<long, Entry>& entries, long per_line, const char* separator,
                         std::vector<CString>& lines) {
    lines.clear();
    if (per_line < 1) per_line = 1;
    const std::string sep = separator ? separator : "";
    std::vector<long> widths(static_cast<size_t>(per_line) + 1, 0);
    for (const auto& [key, e] : entries) {
        widths[0] = std::max(widths[0], display_width(e.name.GetString()));
        for (size_t k = 0; k < e.spans.size(); ++k) {
            const size_t column = k % static_cast<size_t>(per_line);
            widths[column + 1] = std::max(widths[column + 1], display_width(e.spans[k].GetString()));
        }
    }
    widths[0] += 1;
    for (const auto& [key, e] : entries) {
        const size_t n = e.spans.size(), p = static_cast<size_t>(per_line);
        // Rounds up: 7 spans at 3 a line give (7 + 2) / 3 = 3 lines. An entry without spans gives
        // 0 and so no line, though its name still counted towards the width.
        const size_t count = (n + p - 1) / p;
        for (size_t line = 0; line < count; ++line) {
            std::string text = line == 0 ? head(e.name, widths[0]) : blanks(widths[0] + 1);
            for (size_t column = 0; column < p && line * p + column < n; ++column) {
                const size_t k = line * p + column;
                text += e.spans[k].GetString();
                if (k + 1 < n && column + 1 < p)
                    text += sep + blanks(widths[column + 1] - display_width(e.spans[k].GetString()));
            }
            lines.emplace_back(text.c_str());
        }
    }
}

void rows_by_location(const std::vector<MKT_RangeUV>& boxes, std::vector<Group>& rows) {
    rows.clear();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const MKT_RangeUV& box = boxes[i];
        Group* row = nullptr;
        for (Group& r : rows) {
            // Boxes that only touch count as overlapping. A box joins the first row it meets and
            // stretches it, and rows are not joined afterwards, so the order of the boxes matters:
            // y 0 to 10, 20 to 30, then 8 to 22 gives rows 0 to 22 and 20 to 30.
            const bool apart = box.get_high().y < r.box.get_low().y || box.get_low().y > r.box.get_high().y;
            if (!apart) {
                row = &r;
                break;
            }
        }
        if (!row) {
            rows.push_back(Group{box, {}});
            row = &rows.back();
        } else {
            row->box.add(box);
        }
        row->members.push_back(i);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Group& a, const Group& b) { return a.box.get_high().y > b.box.get_high().y; });
    for (Group& r : rows)
        std::stable_sort(r.members.begin(), r.members.end(), [&boxes](size_t a, size_t b) {
            return boxes[a].get_high().x < boxes[b].get_high().x;
        });
}

void layout_location(const std::vector<Drawing>& drawings, int one_per_line, const char* separator,
                     std::vector<CString>& lines) {
    lines.clear();
    std::vector<MKT_RangeUV> boxes;
    for (const Drawing& d : drawings) boxes.push_back(d.box);
    std::vector<Group> rows;
    rows_by_location(boxes, rows);

    std::vector<Entry> entries;
    for (const Group& row : rows) {
        // The search for a shared name starts at this row's first entry, so equal names in
        // different rows stay on separate lines.
        const size_t first = entries.size();
        for (size_t i : row.members) {
            const Drawing& d = drawings[i];
            Entry* entry = nullptr;
            if (!one_per_line)
                for (size_t k = first; k < entries.size(); ++k)
                    if (entries[k].name == d.name) entry = &entries[k];
            if (!entry) {
                entries.push_back(Entry{d.name, {}});
                entry = &entries.back();
            }
            entry->spans.insert(entry->spans.end(), d.spans.begin(), d.spans.end());
        }
    }

    std::vector<long> widths(1, 0);
    for (const Entry& e : entries) {
        widths[0] = std::max(widths[0], display_width(e.name.GetString()));
        if (widths.size() < e.spans.size() + 1) widths.resize(e.spans.size() + 1, 0);
        for (size_t k = 0; k < e.spans.size(); ++k)
            widths[k + 1] = std::max(widths[k + 1], display_width(e.spans[k].GetString()));
    }
    widths[0] += 1;
    const std::string sep = separator ? separator : "";
    for (const Entry& e : entries) {
        std::string text = head(e.name, widths[0]);
        for (size_t k = 0; k < e.spans.size(); ++k) {
            text += e.spans[k].GetString();
            if (k + 1 < e.spans.size()) text += sep + blanks(widths[k + 1] - display_width(e.spans[k].GetString()));
        }
        lines.emplace_back(text.c_str());
    }
}

void groups_by_frame(const std::vector<Drawing>& drawings, std::vector<Group>& groups) {
    groups.clear();
    std::vector<const void*> frames;
    for (size_t i = 0; i < drawings.size(); ++i) {
        // Frames are compared by address only, and groups stays index for index with frames.
        // Drawings without a frame share the null address and so form one group.
        const auto at = std::find(frames.begin(), frames.end(), drawings[i].frame);
        Group* g;
        if (at == frames.end()) {
            frames.push_back(drawings[i].frame);
            groups.push_back(Group{});
            g = &groups.back();
        } else {
            g = &groups[static_cast<size_t>(at - frames.begin())];
        }
        g->box.add(drawings[i].box);
        g->members.push_back(i);
    }
    // a before b: a lies wholly above b; else b wholly above a puts b first;
    // else (they share heights) the one further left comes first.
    insertion_sort(groups, [](const Group& a, const Group& b) {
        // Two flat boxes at the same height pass this test both ways, and insertion_sort then
        // leaves them in their order.
        if (a.box.get_low().y >= b.box.get_high().y) return true;
        if (b.box.get_low().y >= a.box.get_high().y) return false;
        return b.box.get_low().x > a.box.get_low().x;
    });
}

void create(long method, const std::vector<Drawing>& drawings, long floor_groups, const char* separator,
            long per_line, std::vector<CString>& lines) {
    switch (method) {
    case 0: {
        std::map<long, Entry> entries;
        entries_alphabetical(drawings, floor_groups, entries);
        layout_alphabetical(entries, per_line, separator, lines);
        return;
    }
    case 1:
    case 2:
        layout_location(drawings, method == 1, separator, lines);
        return;
    case 3:
    case 4: {
        lines.clear();
        std::vector<Group> groups;
        groups_by_frame(drawings, groups);
        for (size_t g = 0; g < groups.size(); ++g) {
            if (g > 0) lines.emplace_back(" ");
            std::vector<Drawing> members;
            // Group members are indexes into the whole list, while layout_location numbers the
            // list it is given, so the drawings are copied into a list of their own.
            for (size_t i : groups[g].members) members.push_back(drawings[i]);
            std::vector<CString> part;
            layout_location(members, method == 3, separator, part);
            lines.insert(lines.end(), part.begin(), part.end());
        }
        return;
    }
    case 5:
        lines.clear();
        return;
    default:
        return;
    }
}

}  // namespace span_table
