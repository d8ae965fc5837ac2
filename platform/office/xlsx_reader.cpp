#include "xlsx_reader.h"

#include <expat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <unordered_set>

#include "input_file.h"
#include "string_helpers.h"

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
// The cells of a book and its distinct texts, each at most this many: a cell
// takes some hundred bytes held, against ten or so packed, so a small file
// of many cells would take much memory. The workbooks read here (rebar
// tables) hold some thousands.
constexpr size_t kMaxCells = size_t{1} << 20;
constexpr size_t kMaxTexts = size_t{1} << 20;
// The bytes of the book's distinct texts together.
constexpr size_t kMaxTextBytes = size_t{64} << 20;
constexpr long kMaxRow = 1048576, kMaxColumn = 16384;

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

// Hands the part's bytes to feed piece by piece (the last call with last
// set), unpacking as it goes: no part is held whole. False with the reason
// when the entry is damaged, its bytes are not the size its entry states,
// or feed answers false (its reason is its own).
bool read_part(const std::string& zip, const Entry& e, const std::function<bool(const char*, size_t, bool)>& feed,
               std::string& error) {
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
        // Stored: the bytes are the part, as many as the entry says it holds
        // (the unpacked-size cap counts that size).
        if (e.packed != e.size) {
            error = "damaged zip entry: a stored part of " + std::to_string(e.packed) + " bytes states " +
                    std::to_string(e.size);
            return false;
        }
        return feed(zip.data() + data, e.packed, true);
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
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        error = "inflate failed";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
    z.avail_in = e.packed;
    std::string piece(size_t{1} << 16, '\0');
    size_t total = 0;
    bool ok = true;
    for (int rc = Z_OK; ok && rc != Z_STREAM_END;) {
        z.next_out = reinterpret_cast<Bytef*>(piece.data());
        z.avail_out = static_cast<uInt>(piece.size());
        rc = inflate(&z, Z_NO_FLUSH);
        const size_t got = piece.size() - z.avail_out;
        total += got;
        if ((rc != Z_OK && rc != Z_STREAM_END) || (rc == Z_OK && got == 0 && z.avail_in == 0) || total > e.size) {
            error = "damaged zip data";
            ok = false;
        } else if (rc == Z_STREAM_END && total != e.size) {
            error = "damaged zip data";
            ok = false;
        } else if (got > 0 || rc == Z_STREAM_END) {
            ok = feed(piece.data(), got, rc == Z_STREAM_END);
        }
    }
    inflateEnd(&z);
    return ok;
}

// Calls start(name, attributes), text(chars) and end(name) over an XML
// part; element names without their namespace prefix. A handler that finds
// the part unfit calls refuse(reason): the parse stops there. A part that
// declares a document type is refused: no workbook part has one, and its
// entities would put outside text (or none) into cells.
class Xml {
public:
    std::function<void(const std::string&, const char**)> start;
    std::function<void(const char*, int)> text;
    std::function<void(const std::string&)> end;
    // After parse: the part's XML did not parse (error says where).
    bool malformed = false;

    static std::string local(const char* name) {
        const char* colon = std::strrchr(name, ':');
        return colon ? colon + 1 : name;
    }
    void refuse(const std::string& reason) {
        if (m_refusal.empty()) m_refusal = reason;
        XML_StopParser(m_parser, XML_FALSE);
    }
    // The part's bytes parsed; false with the reason (naming the part).
    bool parse(const std::string& zip, const Entry& entry, const std::string& part, std::string& error) {
        m_parser = XML_ParserCreate("UTF-8");
        if (!m_parser) {
            error = part + ": not enough memory to read it";
            return false;
        }
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(
            m_parser,
            [](void* self, const char* name, const char** attrs) {
                auto* x = static_cast<Xml*>(self);
                x->guarded([&] {
                    if (x->start) x->start(local(name), attrs);
                });
            },
            [](void* self, const char* name) {
                auto* x = static_cast<Xml*>(self);
                x->guarded([&] {
                    if (x->end) x->end(local(name));
                });
            });
        XML_SetCharacterDataHandler(m_parser, [](void* self, const char* s, int n) {
            auto* x = static_cast<Xml*>(self);
            x->guarded([&] {
                if (x->text) x->text(s, n);
            });
        });
        XML_SetStartDoctypeDeclHandler(m_parser, [](void* self, const char*, const char*, const char*, int) {
            static_cast<Xml*>(self)->refuse("declares a document type (<!DOCTYPE>), which no workbook part has");
        });
        std::string why;
        const bool read = read_part(
            zip, entry,
            [&](const char* bytes, size_t n, bool last) {
                // Pieces are 64 KB, or a stored part whole: fed an int's worth at a time.
                do {
                    const size_t take = std::min(n, size_t{1} << 30);
                    if (XML_Parse(m_parser, bytes, static_cast<int>(take), last && take == n ? 1 : 0) !=
                        XML_STATUS_OK)
                        return false;
                    bytes += take;
                    n -= take;
                } while (n > 0);
                return true;
            },
            why);
        if (!m_refusal.empty()) {
            error = part + ": " + m_refusal;
        } else if (!read && !why.empty()) {
            error = part + ": " + why;
        } else if (!read) {
            malformed = true;
            error = part + ", line " + std::to_string(XML_GetCurrentLineNumber(m_parser)) + ": " +
                    XML_ErrorString(XML_GetErrorCode(m_parser));
        }
        XML_ParserFree(m_parser);
        m_parser = nullptr;
        return read && m_refusal.empty();
    }

private:
    // No exception crosses the parser: one stops the parse with its reason.
    template <class F>
    void guarded(F&& f) {
        if (!m_refusal.empty()) return;
        try {
            f();
        } catch (const std::bad_alloc&) {
            refuse("not enough memory to read it");
        } catch (const std::length_error&) {
            refuse("not enough memory to read it");
        }
    }

    XML_Parser m_parser = nullptr;
    std::string m_refusal;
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
        if (c > kMaxColumn) return false;
    }
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + (*p - '0');
        if (r > kMaxRow) return false;
    }
    if (c == 0 || p == digits || *p || r == 0) return false;
    row = r - 1;
    column = c - 1;
    return true;
}

// Row and column (from 0) -> "BC12".
std::string cell_name(long row, long column) {
    std::string letters;
    for (long c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

// A text shown in quotes in a message: cut short, control characters as '?'.
std::string shown(const std::string& s) {
    std::string out = "\"";
    for (size_t k = 0; k < s.size() && k < 40; ++k) out += static_cast<unsigned char>(s[k]) < 0x20 ? '?' : s[k];
    return out + (s.size() > 40 ? "...\"" : "\"");
}

// The book's texts, each once: a text met again gives the place of the
// first. The index holds places only (the texts are the list's).
class Texts {
public:
    explicit Texts(std::shared_ptr<std::vector<std::string>> list)
        : m_list(std::move(list)), m_places(0, Hash{m_list.get()}, Equal{m_list.get()}) {}
    // A text of the list added without a look for an equal one (the shared
    // strings: each has its number); false past the caps.
    bool add(std::string text) {
        if (m_list->size() >= kMaxTexts || text.size() > kMaxTextBytes - m_bytes) return false;
        m_bytes += text.size();
        m_list->push_back(std::move(text));
        return true;
    }
    // The place of the text; false when the book would hold too many.
    bool place(const std::string& text, size_t& at) {
        m_list->push_back(text);
        const auto [it, added] = m_places.insert(m_list->size() - 1);
        if (!added) {
            m_list->pop_back();
        } else if (m_list->size() > kMaxTexts || text.size() > kMaxTextBytes - m_bytes) {
            m_places.erase(it);
            m_list->pop_back();
            return false;
        } else {
            m_bytes += text.size();
        }
        at = *it;
        return true;
    }

private:
    struct Hash {
        const std::vector<std::string>* list;
        size_t operator()(size_t k) const { return std::hash<std::string>()((*list)[k]); }
    };
    struct Equal {
        const std::vector<std::string>* list;
        bool operator()(size_t a, size_t b) const { return (*list)[a] == (*list)[b]; }
    };
    std::shared_ptr<std::vector<std::string>> m_list;
    std::unordered_set<size_t, Hash, Equal> m_places;
    size_t m_bytes = 0;
};

std::string too_many_texts() {
    return "more than " + std::to_string(kMaxTexts) + " distinct texts or " + std::to_string(kMaxTextBytes >> 20) +
           " MB of text: more than this reader takes";
}

}  // namespace

const std::string& XlsxSheet::text(long row, long column) const {
    static const std::string none;
    const auto r = cells().find(row);
    if (r == cells().end()) return none;
    const auto c = r->second.find(column);
    return c == r->second.end() || !m_texts ? none : (*m_texts)[c->second >> 1];
}

std::string XlsxSheet::cell(long row, long column) const { return text(row, column); }

bool XlsxSheet::is_number(long row, long column) const {
    const auto r = cells().find(row);
    if (r == cells().end()) return false;
    const auto c = r->second.find(column);
    return c != r->second.end() && (c->second & 1) != 0;
}

std::unique_ptr<XlsxBook> XlsxBook::read(const std::string& path, std::string& error) {
    auto book = std::make_unique<XlsxBook>();
    std::vector<XlsxSheet>& sheets_out = book->m_sheets;
    std::string zip;
    if (!vorn::read_input(path, kMaxFile, zip, error)) return nullptr;
    std::map<std::string, Entry> parts;
    if (!read_directory(zip, parts, error)) return nullptr;

    // A part the archive holds parsed with x: 1 read, 0 not there, -1 there
    // but damaged (error names it; XML that does not parse is "damaged" and
    // what the part is, then where).
    auto part = [&](const std::string& name, Xml& x, const std::string& damaged) {
        const auto e = parts.find(name);
        if (e == parts.end()) return 0;
        if (x.parse(zip, e->second, name, error)) return 1;
        if (x.malformed) error = "damaged " + damaged + " (" + error + ")";
        return -1;
    };

    std::map<std::string, std::string> targets;
    {
        Xml x;
        x.start = [&](const std::string& name, const char** attrs) {
            const char* id = attr(attrs, "Id");
            const char* target = attr(attrs, "Target");
            if (name == "Relationship" && id && target) targets[id] = target;
        };
        if (part("xl/_rels/workbook.xml.rels", x, "part xl/_rels/workbook.xml.rels") < 0) return nullptr;
    }
    std::vector<std::pair<std::string, std::string>> named;  // sheet name, part
    {
        Xml x;
        std::set<std::string> names;
        x.start = [&](const std::string& name, const char** attrs) {
            const char* sheet = attr(attrs, "name");
            const char* id = attr(attrs, "id");
            if (name != "sheet" || !sheet) return;
            // Sheet names are one a sheet: a second of one name would leave
            // one of the two unread.
            if (!names.insert(sheet).second) {
                x.refuse("names two sheets " + shown(sheet));
                return;
            }
            std::string target = id && targets.count(id) ? targets[id] : std::string();
            if (!target.empty() && target[0] == '/')
                target = target.substr(1);
            else if (!target.empty())
                target = "xl/" + target;
            named.emplace_back(sheet, target);
        };
        if (const int got = part("xl/workbook.xml", x, "workbook part"); got <= 0) {
            if (got == 0) error = "no workbook part";
            return nullptr;
        }
    }
    // A sheet the workbook lists is part of it: one the archive lacks makes
    // the workbook damaged (its cells would read as an empty sheet).
    for (const auto& [name, target] : named) {
        if (target.empty()) {
            error = "damaged workbook: sheet " + shown(name) + " names no part";
            return nullptr;
        }
        if (!parts.count(target)) {
            error = "damaged workbook: the part " + target + " of sheet " + shown(name) + " is not in the archive";
            return nullptr;
        }
    }

    // What the parts to read unpack to, summed before any is unpacked: many
    // sheets may name one large part, and each use counts.
    {
        size_t total = 0;
        auto add = [&](const std::string& name) {
            if (const auto e = parts.find(name); e != parts.end()) total += e->second.size;
        };
        add("xl/workbook.xml");
        add("xl/_rels/workbook.xml.rels");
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
    // cells' own texts, each once however many cells hold it.
    auto list = std::make_shared<std::vector<std::string>>();
    Texts texts(list);
    size_t shared = 0;
    {
        Xml x;
        bool in_si = false, in_t = false, in_rph = false;
        std::string si;  // the string read
        x.start = [&](const std::string& name, const char**) {
            if (name == "si") {
                in_si = true;
                si.clear();
            } else if (name == "rPh") {
                in_rph = true;  // phonetic runs are no part of the text
            } else if (name == "t" && in_si && !in_rph) {
                in_t = true;
            }
        };
        x.text = [&](const char* s, int n) {
            if (!in_t) return;
            if (si.size() + static_cast<size_t>(n) > kMaxCellBytes)
                x.refuse("string " + std::to_string(list->size() + 1) +
                         " is longer than the 32767 characters a cell holds");
            else
                si.append(s, static_cast<size_t>(n));
        };
        x.end = [&](const std::string& name) {
            if (name == "si" && in_si) {
                in_si = false;
                if (!texts.add(std::move(si))) x.refuse(too_many_texts());
                si.clear();
            }
            if (name == "rPh") in_rph = false;
            if (name == "t") in_t = false;
        };
        // A shared-strings part that does not parse would show its cells
        // empty: the workbook is refused instead.
        if (part("xl/sharedStrings.xml", x, "shared strings part xl/sharedStrings.xml") < 0) return nullptr;
        shared = list->size();
    }

    // Each sheet part read once: sheets that name one part share what it holds.
    std::map<std::string, std::shared_ptr<const XlsxSheet::Content>> read;
    size_t cell_count = 0;
    for (const auto& [name, target] : named) {
        XlsxSheet sheet;
        sheet.m_name = name;
        sheet.m_texts = list;
        if (const auto known = read.find(target); known != read.end()) {
            sheet.m_content = known->second;
            sheets_out.push_back(std::move(sheet));
            continue;
        }
        auto content = std::make_shared<XlsxSheet::Content>();
        const std::string where = "sheet " + shown(name);
        Xml x;
        long row = -1, column = -1;  // the cell read, or the last one
        std::string type, value;
        bool in_value = false, in_cell = false, in_rph = false, has_value = false;
        x.start = [&](const std::string& tag, const char** attrs) {
            if (tag == "col") {
                // <col min="1" max="3" width="12.5"/>: columns from 1.
                const char* lo = attr(attrs, "min");
                const char* hi = attr(attrs, "max");
                const char* w = attr(attrs, "width");
                if (!lo || !hi || !w) return;
                long first = 0, last = 0;
                double width = 0;
                if (!text_to_long(lo, first) || !text_to_long(hi, last) || !text_to_double(w, width))
                    return x.refuse(where + ": column width min=" + shown(lo) + " max=" + shown(hi) + " width=" +
                                    shown(w) + " does not read");
                if (first < 1 || last < first || last > kMaxColumn || !(width >= 0.0 && width <= 255.0)) return;
                for (long k = first; k <= last; ++k) content->widths[k - 1] = width;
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
                content->merged.push_back(m);
                return;
            }
            if (tag == "row") {
                // The row's number, or the one after the row before.
                const char* r = attr(attrs, "r");
                long number = row + 2;
                if (r && (*r < '0' || *r > '9' || !text_to_long(r, number)))
                    return x.refuse(where + ": row " + shown(r) + " does not read");
                if (number < 1 || number > kMaxRow)
                    return x.refuse(where + ": row " + std::to_string(number) + " outside the rows a sheet holds");
                row = number - 1;
                column = -1;
                return;
            }
            if (tag == "c") {
                in_cell = true;
                has_value = false;
                value.clear();
                const char* t = attr(attrs, "t");
                type = t ? t : "n";
                // The cell's reference, or the place after the cell before.
                if (const char* ref = attr(attrs, "r")) {
                    if (!cell_ref(ref, row, column))
                        return x.refuse(where + ": cell reference " + shown(ref) + " does not read" +
                                        (column >= 0 ? " (after cell " + cell_name(row, column) + ")" : ""));
                } else {
                    if (row < 0) row = 0;
                    if (++column >= kMaxColumn)
                        return x.refuse(where + ": row " + std::to_string(row + 1) + ": more than " +
                                        std::to_string(kMaxColumn) + " cells");
                }
            } else if (tag == "rPh") {
                in_rph = true;
            } else if (in_cell && !in_rph && (tag == "v" || tag == "t")) {
                in_value = has_value = true;
            }
        };
        x.text = [&](const char* s, int n) {
            if (!in_value) return;
            if (value.size() + static_cast<size_t>(n) > kMaxCellBytes)
                x.refuse(where + ": cell " + cell_name(row, column) +
                         " is longer than the 32767 characters a cell holds");
            else
                value.append(s, static_cast<size_t>(n));
        };
        x.end = [&](const std::string& tag) {
            if (tag == "v" || tag == "t") in_value = false;
            if (tag == "rPh") in_rph = false;
            if (tag != "c") return;
            in_cell = false;
            size_t at = 0;
            if (type == "s") {
                // The number of one of the book's shared strings, nothing else.
                if (!has_value) return;
                const bool digits = !value.empty() && value.size() <= 10 &&
                                    value.find_first_not_of("0123456789") == std::string::npos;
                long k = 0;
                if (!digits || !text_to_long(value, k) || static_cast<unsigned long long>(k) >= shared)
                    return x.refuse(where + ", cell " + cell_name(row, column) + ": shared string " + shown(value) +
                                    " is not among the " + std::to_string(shared) +
                                    " the workbook holds (numbered from 0)");
                if ((*list)[k].empty()) return;
                at = static_cast<size_t>(k);
            } else {
                if (value.empty()) return;
                if (!texts.place(value, at)) return x.refuse(too_many_texts());
            }
            if (++cell_count > kMaxCells)
                return x.refuse("more than " + std::to_string(kMaxCells) + " cells: more than this reader takes");
            content->cells[row][column] = at << 1 | (type == "n" ? 1 : 0);
        };
        if (part(target, x, "sheet part: " + name) < 0) return nullptr;
        sheet.m_content = content;
        read.emplace(target, content);
        sheets_out.push_back(std::move(sheet));
    }
    return book;
}

std::unique_ptr<XlsxBook> XlsxBook::open(const std::string& path, std::string& error) {
    // Past the caps, memory may still run short (a limit set on the
    // process): a refusal that says so, nothing half read.
    try {
        auto book = read(path, error);
        if (!book) return nullptr;
        error.clear();
        return book;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    error = "not enough memory to read the workbook";
    return nullptr;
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

CString VORN_LibXL_open_refusal(const char* path, const CString& why) {
    std::error_code ec;
    const bool there = path && std::filesystem::exists(std::filesystem::path(path), ec);
    CString text;
    if (!there) {
        text.Format("NG: no such file= %s", path ? path : "");
        if (!why.IsEmpty()) text += " (" + why + ")";
    } else {
        text.Format("NG: cannot read the workbook %s: %s", path, why.IsEmpty() ? "not a workbook" : why.GetString());
    }
    return text;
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
