#include "xlsx_reader.h"

#include <expat.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace vorn::office {

namespace {

// A workbook file and any part of it larger than these is refused.
constexpr size_t kMaxFile = size_t{512} << 20;
constexpr size_t kMaxPart = size_t{256} << 20;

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
        const bool ok = XML_Parse(p, part.data(), static_cast<int>(part.size()), 1) == XML_STATUS_OK;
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

std::string XlsxSheet::cell(long row, long column) const {
    const auto r = m_cells.find(row);
    if (r == m_cells.end()) return std::string();
    const auto c = r->second.find(column);
    return c == r->second.end() ? std::string() : c->second;
}

std::unique_ptr<XlsxBook> XlsxBook::open(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0 || static_cast<size_t>(length) > kMaxFile) {
        error = "too large";
        return nullptr;
    }
    in.seekg(0);
    std::string zip(static_cast<size_t>(length), '\0');
    if (!in.read(zip.data(), length)) {
        error = "cannot read";
        return nullptr;
    }
    std::map<std::string, Entry> parts;
    if (!read_directory(zip, parts, error)) return nullptr;
    auto part = [&](const std::string& name, std::string& out) {
        const auto e = parts.find(name);
        return e != parts.end() && read_part(zip, e->second, out, error);
    };

    std::string workbook, rels;
    if (!part("xl/workbook.xml", workbook)) {
        if (error.empty()) error = "no workbook part";
        return nullptr;
    }
    std::map<std::string, std::string> targets;
    if (part("xl/_rels/workbook.xml.rels", rels)) {
        Xml x;
        x.start = [&](const std::string& name, const char** attrs) {
            const char* id = attr(attrs, "Id");
            const char* target = attr(attrs, "Target");
            if (name == "Relationship" && id && target) targets[id] = target;
        };
        x.parse(rels);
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

    std::vector<std::string> shared;
    std::string strings;
    if (part("xl/sharedStrings.xml", strings)) {
        Xml x;
        bool in_si = false, in_t = false, in_rph = false;
        x.start = [&](const std::string& name, const char**) {
            if (name == "si") {
                in_si = true;
                shared.emplace_back();
            } else if (name == "rPh") {
                in_rph = true;  // phonetic runs are no part of the text
            } else if (name == "t" && in_si && !in_rph) {
                in_t = true;
            }
        };
        x.text = [&](const char* s, int n) {
            if (in_t) shared.back().append(s, static_cast<size_t>(n));
        };
        x.end = [&](const std::string& name) {
            if (name == "si") in_si = false;
            if (name == "rPh") in_rph = false;
            if (name == "t") in_t = false;
        };
        x.parse(strings);
    }

    auto book = std::make_unique<XlsxBook>();
    for (const auto& [name, target] : named) {
        std::string sheet_xml;
        error.clear();
        if (target.empty() || !part(target, sheet_xml)) {
            book->m_missing.push_back(name);
            continue;
        }
        XlsxSheet sheet;
        sheet.m_name = name;
        Xml x;
        long row = -1, column = -1;
        std::string type, value;
        bool in_value = false, in_cell = false;
        x.start = [&](const std::string& tag, const char** attrs) {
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
        x.text = [&](const char* s, int n) {
            if (in_value) value.append(s, static_cast<size_t>(n));
        };
        x.end = [&](const std::string& tag) {
            if (tag == "v" || tag == "t") in_value = false;
            if (tag != "c") return;
            in_cell = false;
            if (row < 0) return;
            std::string text = value;
            if (type == "s") {
                char* stop = nullptr;
                const unsigned long k = std::strtoul(value.c_str(), &stop, 10);
                text = stop != value.c_str() && k < shared.size() ? shared[k] : std::string();
            }
            if (!text.empty()) sheet.m_cells[row][column] = text;
        };
        if (!x.parse(sheet_xml)) {
            error = "damaged sheet part: " + name;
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
    text = sheet ? sheet->cell(row, column).c_str() : "";
    return text.IsEmpty() ? 0 : 1;
}

void VORN_LibXL_release(VORN_LibXL_Book* book) { delete book; }
