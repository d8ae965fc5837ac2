#include "xlsx_reader.h"

#include <expat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>

#include "input_file.h"

namespace vorn::office {

namespace {

// A workbook file and any part of it larger than these is refused, as is a
// workbook whose parts unpack to more than kMaxUnpacked together (a sheet
// part named by many sheets counts each time), and a large part packed
// tighter than kMaxRatio to one: real parts pack 5 to 1 up to some 100 to 1,
// a bomb built from one repeated byte a thousand to one.
constexpr size_t kMaxFile = size_t{512} << 20;
constexpr size_t kMaxPart = size_t{256} << 20;
constexpr size_t kMaxUnpacked = size_t{512} << 20;
constexpr size_t kRatioFrom = size_t{1} << 20;
constexpr size_t kMaxRatio = 256;
// A cell holds at most 32 767 characters: as UTF-8 four bytes each at most.
constexpr size_t kMaxCellBytes = 4 * 32767;

uint16_t u16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}
uint32_t u32(const std::string& s, size_t at) { return u16(s, at) | (static_cast<uint32_t>(u16(s, at + 2)) << 16); }

struct Entry {
    uint16_t method = 0;
    uint32_t packed = 0, size = 0, offset = 0;
};

// The central directory of the archive: part name -> entry; false with the
// reason when the archive is not a zip this reader takes.
bool read_directory(const std::string& zip, std::map<std::string, Entry>& out, std::string& error) {
    if (zip.size() < 22) {
        error = "not a zip archive";
        return false;
    }
    size_t end = std::string::npos;
    const size_t lowest = zip.size() > 22 + 65535 ? zip.size() - 22 - 65535 : 0;
    for (size_t at = zip.size() - 22 + 1; at-- > lowest;)
        if (u32(zip, at) == 0x06054b50) {
            end = at;
            break;
        }
    if (end == std::string::npos) {
        error = "not a zip archive";
        return false;
    }
    const uint16_t count = u16(zip, end + 10);
    size_t at = u32(zip, end + 16);
    for (uint16_t k = 0; k < count; ++k) {
        if (at > zip.size() || zip.size() - at < 46 || u32(zip, at) != 0x02014b50) {
            error = "damaged zip directory";
            return false;
        }
        Entry e;
        e.method = u16(zip, at + 10);
        e.packed = u32(zip, at + 20);
        e.size = u32(zip, at + 24);
        const size_t name_len = u16(zip, at + 28), extra = u16(zip, at + 30), comment = u16(zip, at + 32);
        e.offset = u32(zip, at + 42);
        if (zip.size() - at - 46 < name_len + extra + comment) {
            error = "damaged zip directory";
            return false;
        }
        out[zip.substr(at + 46, name_len)] = e;
        at += 46 + name_len + extra + comment;
    }
    return true;
}

bool read_part(const std::string& zip, const Entry& e, std::string& out, std::string& error) {
    const size_t at = e.offset;
    if (at > zip.size() || zip.size() - at < 30 || u32(zip, at) != 0x04034b50) {
        error = "damaged zip entry";
        return false;
    }
    const size_t data = at + 30 + u16(zip, at + 26) + u16(zip, at + 28);
    if (data > zip.size() || zip.size() - data < e.packed || e.size > kMaxPart) {
        error = "damaged zip entry";
        return false;
    }
    if (e.method == 0) {
        out = zip.substr(data, e.packed);
        return true;
    }
    if (e.method != 8) {
        error = "unknown zip compression";
        return false;
    }
    if (e.size >= kRatioFrom && e.size / kMaxRatio > e.packed) {
        error = "packed more than " + std::to_string(kMaxRatio) + " to 1 (" + std::to_string(e.packed) + " bytes to " +
                std::to_string(e.size) + "): not a workbook's part";
        return false;
    }
    out.assign(e.size, '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        error = "inflate failed";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
    z.avail_in = e.packed;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = e.size;
    const int rc = inflate(&z, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && z.total_out == e.size;
    inflateEnd(&z);
    if (!ok) error = "damaged zip data";
    return ok;
}

// Calls start(name, attributes), text(chars) and end(name) over an XML
// part; element names without their namespace prefix.
struct Xml {
    std::function<void(const std::string&, const char**)> start;
    std::function<void(const char*, int)> text;
    std::function<void(const std::string&)> end;

    static std::string local(const char* name) {
        const char* colon = std::strrchr(name, ':');
        return colon ? colon + 1 : name;
    }
    bool parse(const std::string& part) {
        XML_Parser p = XML_ParserCreate("UTF-8");
        XML_SetUserData(p, this);
        XML_SetElementHandler(
            p,
            [](void* self, const char* name, const char** attrs) {
                auto* x = static_cast<Xml*>(self);
                if (x->start) x->start(local(name), attrs);
            },
            [](void* self, const char* name) {
                auto* x = static_cast<Xml*>(self);
                if (x->end) x->end(local(name));
            });
        XML_SetCharacterDataHandler(p, [](void* self, const char* s, int n) {
            auto* x = static_cast<Xml*>(self);
            if (x->text) x->text(s, n);
        });
        // In pieces: a part may be longer than an int counts.
        bool ok = true;
        constexpr size_t piece = size_t{1} << 30;
        for (size_t at = 0; ok;) {
            const size_t n = std::min(piece, part.size() - at);
            const bool last = at + n == part.size();
            ok = XML_Parse(p, part.data() + at, static_cast<int>(n), last ? 1 : 0) == XML_STATUS_OK;
            at += n;
            if (last) break;
        }
        XML_ParserFree(p);
        return ok;
    }
};

const char* attr(const char** attrs, const char* name) {
    for (size_t k = 0; attrs[k]; k += 2)
        if (Xml::local(attrs[k]) == name) return attrs[k + 1];
    return nullptr;
}

// "BC12" -> column 54, row 11 (from 0); false for anything else.
bool cell_ref(const char* ref, long& row, long& column) {
    long c = 0, r = 0;
    const char* p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        c = c * 26 + (*p - 'A' + 1);
        if (c > 16384) return false;
    }
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + (*p - '0');
        if (r > 1048576) return false;
    }
    if (c == 0 || p == digits || *p || r == 0) return false;
    row = r - 1;
    column = c - 1;
    return true;
}

}  // namespace

const std::string& XlsxSheet::text(long row, long column) const {
    static const std::string none;
    const auto r = m_cells.find(row);
    if (r == m_cells.end()) return none;
    const auto c = r->second.find(column);
    return c == r->second.end() || !m_texts ? none : (*m_texts)[c->second];
}

std::string XlsxSheet::cell(long row, long column) const { return text(row, column); }

bool XlsxSheet::is_number(long row, long column) const { return m_numbers.count({row, column}) > 0; }

std::unique_ptr<XlsxBook> XlsxBook::open(const std::string& path, std::string& error) {
    std::string zip;
    if (!vorn::read_input(path, kMaxFile, zip, error)) return nullptr;
    std::map<std::string, Entry> parts;
    if (!read_directory(zip, parts, error)) return nullptr;
    // A part the archive holds: 1 read, 0 not there, -1 there but damaged
    // (error names it).
    size_t unpacked = 0;
    auto part = [&](const std::string& name, std::string& out) {
        const auto e = parts.find(name);
        if (e == parts.end()) return 0;
        if (e->second.size > kMaxUnpacked - unpacked) {
            error = name + ": the workbook's parts unpack to more than " + std::to_string(kMaxUnpacked >> 20) + " MB";
            return -1;
        }
        std::string why;
        if (!read_part(zip, e->second, out, why)) {
            error = name + ": " + why;
            return -1;
        }
        unpacked += e->second.size;
        return 1;
    };

    std::string workbook, rels;
    if (const int got = part("xl/workbook.xml", workbook); got <= 0) {
        if (got == 0) error = "no workbook part";
        return nullptr;
    }
    std::map<std::string, std::string> targets;
    if (const int got = part("xl/_rels/workbook.xml.rels", rels); got < 0) {
        return nullptr;
    } else if (got > 0) {
        Xml x;
        x.start = [&](const std::string& name, const char** attrs) {
            const char* id = attr(attrs, "Id");
            const char* target = attr(attrs, "Target");
            if (name == "Relationship" && id && target) targets[id] = target;
        };
        if (!x.parse(rels)) {
            error = "damaged part xl/_rels/workbook.xml.rels";
            return nullptr;
        }
    }
    std::vector<std::pair<std::string, std::string>> named;  // sheet name, part
    {
        Xml x;
        x.start = [&](const std::string& name, const char** attrs) {
            const char* sheet = attr(attrs, "name");
            const char* id = attr(attrs, "id");
            if (name != "sheet" || !sheet) return;
            std::string target = id && targets.count(id) ? targets[id] : std::string();
            if (!target.empty() && target[0] == '/')
                target = target.substr(1);
            else if (!target.empty())
                target = "xl/" + target;
            named.emplace_back(sheet, target);
        };
        if (!x.parse(workbook)) {
            error = "damaged workbook part";
            return nullptr;
        }
    }

    // What the parts to read unpack to, summed before any is unpacked: many
    // sheets may name one large part.
    {
        size_t total = unpacked;
        auto add = [&](const std::string& name) {
            if (const auto e = parts.find(name); e != parts.end()) total += e->second.size;
        };
        add("xl/sharedStrings.xml");
        for (const auto& sheet : named) add(sheet.second);
        if (total > kMaxUnpacked) {
            error = "the workbook's parts unpack to " + std::to_string(total >> 20) + " MB, more than the " +
                    std::to_string(kMaxUnpacked >> 20) + " MB this reader takes";
            return nullptr;
        }
    }

    // Every text of the book once: the shared strings first (a cell of a
    // shared string holds its number, however many cells show it), then the
    // cells' own texts.
    auto texts = std::make_shared<std::vector<std::string>>();
    size_t shared = 0;
    std::string strings;
    if (const int got = part("xl/sharedStrings.xml", strings); got < 0) {
        return nullptr;
    } else if (got > 0) {
        Xml x;
        bool in_si = false, in_t = false, in_rph = false;
        x.start = [&](const std::string& name, const char**) {
            if (name == "si") {
                in_si = true;
                texts->emplace_back();
            } else if (name == "rPh") {
                in_rph = true;  // phonetic runs are no part of the text
            } else if (name == "t" && in_si && !in_rph) {
                in_t = true;
            }
        };
        size_t too_long = 0;  // the first string past a cell's size, from 1
        x.text = [&](const char* s, int n) {
            if (!in_t || too_long) return;
            if (texts->back().size() + static_cast<size_t>(n) > kMaxCellBytes)
                too_long = texts->size();
            else
                texts->back().append(s, static_cast<size_t>(n));
        };
        x.end = [&](const std::string& name) {
            if (name == "si") in_si = false;
            if (name == "rPh") in_rph = false;
            if (name == "t") in_t = false;
        };
        // A shared-strings part that does not parse would show its cells
        // empty: the workbook is refused instead.
        if (!x.parse(strings)) {
            error = "damaged shared strings part xl/sharedStrings.xml";
            return nullptr;
        }
        if (too_long) {
            error = "xl/sharedStrings.xml: string " + std::to_string(too_long) +
                    " is longer than the 32767 characters a cell holds";
            return nullptr;
        }
        shared = texts->size();
        std::string().swap(strings);
    }

    auto book = std::make_unique<XlsxBook>();
    for (const auto& [name, target] : named) {
        std::string sheet_xml;
        const int got = target.empty() ? 0 : part(target, sheet_xml);
        if (got < 0) return nullptr;
        if (got == 0) {
            book->m_missing.push_back(name);
            continue;
        }
        XlsxSheet sheet;
        sheet.m_name = name;
        sheet.m_texts = texts;
        Xml x;
        long row = -1, column = -1;
        std::string type, value;
        bool in_value = false, in_cell = false;
        x.start = [&](const std::string& tag, const char** attrs) {
            if (tag == "col") {
                // <col min="1" max="3" width="12.5"/>: columns from 1.
                const char* lo = attr(attrs, "min");
                const char* hi = attr(attrs, "max");
                const char* w = attr(attrs, "width");
                if (!lo || !hi || !w) return;
                char* stop = nullptr;
                const long first = std::strtol(lo, &stop, 10);
                const long last = std::strtol(hi, &stop, 10);
                const double width = std::strtod(w, &stop);
                if (first < 1 || last < first || last > 16384 || !(width >= 0.0 && width <= 255.0)) return;
                for (long k = first; k <= last; ++k) sheet.m_widths[k - 1] = width;
                return;
            }
            if (tag == "mergeCell") {
                // <mergeCell ref="A1:C2"/>
                const char* ref = attr(attrs, "ref");
                if (!ref) return;
                const std::string text = ref;
                const size_t colon = text.find(':');
                if (colon == std::string::npos) return;
                XlsxRange m;
                if (!cell_ref(text.substr(0, colon).c_str(), m.first_row, m.first_column) ||
                    !cell_ref(text.substr(colon + 1).c_str(), m.last_row, m.last_column) || m.last_row < m.first_row ||
                    m.last_column < m.first_column)
                    return;
                sheet.m_merged.push_back(m);
                return;
            }
            if (tag == "c") {
                in_cell = true;
                value.clear();
                const char* t = attr(attrs, "t");
                type = t ? t : "n";
                const char* ref = attr(attrs, "r");
                if (!ref || !cell_ref(ref, row, column)) row = column = -1;
            } else if (in_cell && (tag == "v" || tag == "t")) {
                in_value = true;
            }
        };
        bool too_long = false;
        x.text = [&](const char* s, int n) {
            if (!in_value) return;
            if (value.size() + static_cast<size_t>(n) > kMaxCellBytes)
                too_long = true;
            else
                value.append(s, static_cast<size_t>(n));
        };
        x.end = [&](const std::string& tag) {
            if (tag == "v" || tag == "t") in_value = false;
            if (tag != "c") return;
            in_cell = false;
            if (row < 0) return;
            if (type == "s") {
                char* stop = nullptr;
                const unsigned long k = std::strtoul(value.c_str(), &stop, 10);
                if (stop != value.c_str() && k < shared && !(*texts)[k].empty())
                    sheet.m_cells[row][column] = static_cast<size_t>(k);
                return;
            }
            if (value.empty()) return;
            sheet.m_cells[row][column] = texts->size();
            texts->push_back(value);
            if (type == "n") sheet.m_numbers.insert({row, column});
        };
        if (!x.parse(sheet_xml)) {
            error = "damaged sheet part: " + name;
            return nullptr;
        }
        if (too_long) {
            error = "sheet " + name + ": a cell longer than the 32767 characters a cell holds";
            return nullptr;
        }
        book->m_sheets.push_back(std::move(sheet));
    }
    error.clear();
    return book;
}

const XlsxSheet* XlsxBook::sheet(const std::string& name) const {
    for (const XlsxSheet& s : m_sheets)
        if (s.name() == name) return &s;
    return nullptr;
}

}  // namespace vorn::office

VORN_LibXL_Book* VORN_LibXL_open_book(const char* path, CString* error) {
    std::string why;
    auto book = vorn::office::XlsxBook::open(path ? path : "", why);
    if (error) *error = why.c_str();
    return book.release();
}

const VORN_LibXL_Sheet* VORN_LibXL_get_sheet(const VORN_LibXL_Book* book, const char* name) {
    return book && name ? book->sheet(name) : nullptr;
}

long VORN_LibXL_first_row(const VORN_LibXL_Sheet* sheet) { return sheet ? sheet->first_row() : -1; }
long VORN_LibXL_last_row(const VORN_LibXL_Sheet* sheet) { return sheet ? sheet->last_row() : -2; }

int VORN_LibXL_read_cell_string(const VORN_LibXL_Sheet* sheet, long row, long column, CString& text, int) {
    text = sheet ? CString(sheet->text(row, column)) : CString();
    return text.IsEmpty() ? 0 : 1;
}

void VORN_LibXL_release(VORN_LibXL_Book* book) { delete book; }
