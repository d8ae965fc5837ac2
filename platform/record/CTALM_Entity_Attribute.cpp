/*
 * Turns a table of entity attributes into text and back, with kFields as the single list that
 * drives writing, reading and checking. A read goes from bytes to lines, then through split_fields
 * and read_line to one reader per field, all working on a copy of the table. The copy replaces the
 * caller's table only after the last line has passed. The big font name is static, so a successful
 * read changes it for every table at once. The two dialog functions at the end add the file
 * buttons and turn a press into a read or a write, with failures going through refuse.
 */
#include "CTALM_Entity_Attribute.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

#include "CKTUI_Manager.h"
#include "MessageService.h"
#include "CVORN_DLGx.h"
#include "DialogDriver.h"
#include "atomic_write.h"
#include "dialog_codes.h"
#include "input_file.h"
#include "text_codec.h"

CString CTALM_Entity_Attribute::m_BigFileName = "chineset.shx";

// The position in this list is the number stored in mu_LinePattern and in saved files, so 1 means
// DASHED. Add new names at the end; reordering would change what existing tables and files mean.
// The list's size is also the limit that the mu_LinePattern reader checks against.
const std::vector<CString>& CTALM_Entity_Attribute::line_type_names() {
    static const std::vector<CString> names = {"CONTINUOUS", "DASHED", "DASHED2"};
    return names;
}

namespace {

// read_array_file_text compares the first 8 characters of a line with this text, so a change of
// its length must be made there too.
constexpr const char* kBigFont = "BigFont=";
// An attribute file is a few kilobytes; anything near this is no such file.
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 20;

// Escapes what would otherwise end a field or a line, so "a;b" is written as "a\;b". An "=" needs
// no escape, because split_fields looks for it only while reading a name. Bytes of multi-byte
// UTF-8 characters are all above 127 and pass through unchanged.
void put_text(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case ';': out += "\\;"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

// Without a precision, std::to_chars gives the shortest text that still identifies the float, so
// 0.1f becomes "0.1". It ignores the locale, so the decimal sign is a point on every machine.
void put_float(std::string& out, float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// One field of an attribute: its name, how it is written and how it is read
// (an empty answer, or why the value is refused).
struct Field {
    const char* name;
    // Appends to the text and must not clear it, since array_file_text collects the whole file in
    // one string.
    void (*write)(std::string&, const CTALM_Entity_Attribute&);
    std::string (*read)(const std::string&, CTALM_Entity_Attribute&);
};

// The whole text must be used up: "12x" stops at the x and is refused, as are an empty text, a
// leading space or plus sign, and a number too large for long long.
bool whole(const std::string& v, long long& n) {
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size();
}

// std::from_chars also accepts "inf" and "nan", which is why the result must be finite as well.
bool real(const std::string& v, double& d) {
    auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && std::isfinite(d);
}

// The range is checked on the long long, before narrowing. Where long has 32 bits, 3000000000 is
// therefore refused instead of wrapping. The target is left alone on failure.
std::string read_long(const std::string& v, long& to, long lo, long hi) {
    long long n;
    if (!whole(v, n)) return "\"" + v + "\" is not a whole number";
    if (n < lo || n > hi) return v + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
    to = static_cast<long>(n);
    return {};
}

// The limits passed in must lie within 0 to 255, or the cast would change the number.
std::string read_byte(const std::string& v, BYTE& to, long lo, long hi) {
    long n = 0;
    std::string e = read_long(v, n, lo, hi);
    if (e.empty()) to = static_cast<BYTE>(n);
    return e;
}

// Both ends are allowed. The check is made on the double, so 1.00000001 is refused although it
// would round to 1.0f.
std::string read_unit(const std::string& v, float& to) {
    double d;
    if (!real(v, d)) return "\"" + v + "\" is not a number";
    if (d < 0 || d > 1) return v + " is outside 0 to 1";
    to = static_cast<float>(d);
    return {};
}

// Zero passes here because line entities carry no text size; read_line asks for more than zero
// once it knows the kind.
std::string read_size(const std::string& v, float& to) {
    double d;
    if (!real(v, d)) return "\"" + v + "\" is not a number";
    if (d < 0 || d >= 1e6) return v + " is outside 0 to 1000000";
    to = static_cast<float>(d);
    return {};
}

// These are the 32-bit limits whatever the size of long, so the accepted range is the same on
// every platform. The minimum is written as a subtraction because 2147483648 does not fit a 32-bit
// long.
const long kLongMin = -2147483647L - 1;
const long kLongMax = 2147483647L;

// #m makes the member's own name the field name in the file. Renaming a member therefore changes
// the file format, and files with the former name are refused as having an unknown field.
#define TEXT_FIELD(m)                                                                                   \
    {#m, [](std::string& o, const CTALM_Entity_Attribute& a) { put_text(o, a.m.view()); },             \
     [](const std::string& v, CTALM_Entity_Attribute& a) -> std::string {                              \
         a.m = v.c_str();                                                                               \
         return {};                                                                                     \
     }}
#define FLOAT_FIELD(m, reader)                                                                          \
    {#m, [](std::string& o, const CTALM_Entity_Attribute& a) { put_float(o, a.m); },                   \
     [](const std::string& v, CTALM_Entity_Attribute& a) { return reader(v, a.m); }}
#define LONG_FIELD(m, lo, hi)                                                                           \
    {#m, [](std::string& o, const CTALM_Entity_Attribute& a) { o += std::to_string(a.m); },            \
     [](const std::string& v, CTALM_Entity_Attribute& a) { return read_long(v, a.m, lo, hi); }}
#define BYTE_FIELD(m, lo, hi)                                                                           \
    {#m, [](std::string& o, const CTALM_Entity_Attribute& a) { o += std::to_string(int(a.m)); },       \
     [](const std::string& v, CTALM_Entity_Attribute& a) { return read_byte(v, a.m, lo, hi); }}

// Fields are written in this order, and values are checked in it too, so the first error reported
// follows this list and not the order in the file. read_line requires every entry, so adding one
// makes files saved before it unreadable.
const Field kFields[] = {
    TEXT_FIELD(mo_Key),
    TEXT_FIELD(mo_Label),
    TEXT_FIELD(mo_Layer),
    LONG_FIELD(ml_Kind, 0, 1),
    LONG_FIELD(ml_Colour, 0, 256),
    FLOAT_FIELD(mf_Red, read_unit),
    FLOAT_FIELD(mf_Green, read_unit),
    FLOAT_FIELD(mf_Blue, read_unit),
    FLOAT_FIELD(mf_Alpha, read_unit),
    BYTE_FIELD(mu_LineWidth, 0, 255),
    {"mu_LinePattern", [](std::string& o, const CTALM_Entity_Attribute& a) { o += std::to_string(int(a.mu_LinePattern)); },
     [](const std::string& v, CTALM_Entity_Attribute& a) -> std::string {
         // The limit is taken from line_type_names() at each read, so it follows that list: with
         // three names 0 to 2 pass and 3 is refused. Reading over the full 32-bit range first lets
         // a number such as 3 get the message about line types.
         long n = 0;
         if (std::string e = read_long(v, n, kLongMin, kLongMax); !e.empty()) return e;
         const long count = static_cast<long>(CTALM_Entity_Attribute::line_type_names().size());
         if (n < 0 || n >= count) return "line type " + v + " is unknown (0 to " + std::to_string(count - 1) + ")";
         a.mu_LinePattern = static_cast<BYTE>(n);
         return {};
     }},
    LONG_FIELD(ml_LineKind, kLongMin, kLongMax),
    FLOAT_FIELD(mf_TextSize1, read_size),
    FLOAT_FIELD(mf_TextSize2, read_size),
    LONG_FIELD(ml_Placement, 1, 9),
    LONG_FIELD(ml_TextKind, kLongMin, kLongMax),
    TEXT_FIELD(mo_FontName),
    BYTE_FIELD(mu_TrueType, 0, 1),
    LONG_FIELD(ml_Code1, kLongMin, kLongMax),
    LONG_FIELD(ml_Code2, kLongMin, kLongMax),
    TEXT_FIELD(mo_Text),
};

#undef TEXT_FIELD
#undef FLOAT_FIELD
#undef LONG_FIELD
#undef BYTE_FIELD

// The "name=value;" fields of a line, escapes undone; false with the reason.
bool split_fields(std::string_view line, std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
    out.clear();
    std::string name, value;
    bool in_value = false;
    // The scan switches between name and value at "=" and ";". The text "a=1\;2;b=;" gives a with
    // "1;2" and b with an empty value. A backslash in a name has no special meaning.
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!in_value) {
            if (c == '=') {
                in_value = true;
            } else if (c == ';') {
                error = "\"" + name + "\" has no value";
                return false;
            } else {
                name += c;
            }
            continue;
        }
        if (c == '\\') {
            // Stepping past the backslash here keeps an escaped ";" from being seen as the end of
            // the field.
            if (++i == line.size()) {
                error = "a \"\\\" ends the line";
                return false;
            }
            // The exact reverse of put_text; an escape added there needs its case here.
            switch (line[i]) {
                case '\\': value += '\\'; break;
                case ';': value += ';'; break;
                case 'n': value += '\n'; break;
                case 'r': value += '\r'; break;
                default: error = std::string("unknown escape \"\\") + line[i] + "\""; return false;
            }
        } else if (c == ';') {
            out.emplace_back(name, value);
            name.clear();
            value.clear();
            in_value = false;
        } else {
            value += c;
        }
    }
    // Catches a line cut off inside a field, such as "a=1" without its ";". An empty line passes
    // with no fields, and read_line then reports the first missing one.
    if (in_value || !name.empty()) {
        error = "the field \"" + name + "\" does not end with \";\"";
        return false;
    }
    return true;
}

// One attribute line read over a; the reason when it is refused.
std::string read_line(std::string_view line, CTALM_Entity_Attribute& a) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string error;
    if (!split_fields(line, fields, error)) return error;
    // The map points at strings inside fields, which must not be changed while the map is in use.
    std::map<std::string, const std::string*> given;
    for (const auto& [name, value] : fields) {
        bool known = false;
        for (const Field& f : kFields) known = known || name == f.name;
        if (!known) return "unknown field \"" + name + "\"";
        if (!given.emplace(name, &value).second) return "the field " + name + " is given twice";
    }
    // Taken before the loop, because reading mo_Key overwrites the key that the table expects at
    // this line.
    const std::string key = a.mo_Key.str();
    // A refusal part of the way through leaves a with some new values, so the caller must pass an
    // entry of a scratch copy.
    for (const Field& f : kFields) {
        auto found = given.find(f.name);
        if (found == given.end()) return std::string("the field ") + f.name + " is missing";
        if (std::string e = f.read(*found->second, a); !e.empty()) return std::string(f.name) + ": " + e;
    }
    if (a.mo_Key.str() != key) return "the attribute " + a.mo_Key.str() + " where the table has " + key;
    // Can only be tested after the loop, when the kind and both sizes have been read.
    if (a.ml_Kind == 0 && !(a.mf_TextSize1 > 0 && a.mf_TextSize2 > 0))
        return "a text attribute needs a width and a height above 0";
    return {};
}

// Only reports the reason; the caller still has to return by itself.
void refuse(const std::string& why) {
    AfxMessageBox(why.c_str(), MB_OK);
    CKTUI_Manager::get()->report_error(why.c_str());
    vorn::DialogDriver::refuse_statement(why);
}

}  // namespace

// Gives one line per attribute between the head and the font line, so an empty table still makes a
// valid file of two lines.
std::string CTALM_Entity_Attribute::array_file_text(const std::vector<CTALM_Entity_Attribute>& array) {
    std::string out = kFileHead;
    out += '\n';
    for (const CTALM_Entity_Attribute& a : array) {
        for (const Field& f : kFields) {
            out += f.name;
            out += '=';
            f.write(out, a);
            out += ';';
        }
        out += '\n';
    }
    out += kBigFont;
    put_text(out, m_BigFileName.view());
    out += '\n';
    return out;
}

// The array is input as well as output: its size and its keys say how many lines the file must
// have and in which order. It must be filled before the call.
bool CTALM_Entity_Attribute::read_array_file_text(const std::string& text, std::vector<CTALM_Entity_Attribute>& array,
                                                  std::string& error) {
    std::string_view rest(text);
    // Some editors put a byte order mark before UTF-8 text; left in place, it would make the head
    // line differ.
    if (rest.substr(0, 3) == std::string_view("\xEF\xBB\xBF")) rest.remove_prefix(3);
    std::vector<CTALM_Entity_Attribute> read = array;
    CString big_font;
    bool big_font_read = false;
    size_t number = 0;   // line number, 1 the head
    size_t taken = 0;    // attributes read
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        // Accepts files saved with Windows line ends. A carriage return that belongs to a value is
        // written as an escape, so none is lost here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        if (!vorn::is_valid_utf8(line)) return fail("not UTF-8 text");
        if (number == 1) {
            if (line != std::string_view(kFileHead)) return fail(std::string("the file does not begin with \"") + kFileHead + "\"");
            continue;
        }
        // Blank lines are allowed only after the font line. An earlier one counts as an attribute
        // line and is refused for its missing fields.
        if (big_font_read) {
            if (line.find_first_not_of(" \t") != std::string_view::npos) return fail("a line after the BigFont line");
            continue;
        }
        if (line.substr(0, 8) == std::string_view(kBigFont)) {
            if (taken < read.size())
                return fail("BigFont after " + std::to_string(taken) + " attributes; the table has " +
                            std::to_string(read.size()));
            std::vector<std::pair<std::string, std::string>> fields;
            std::string value_error;
            // The name is unescaped like a field's value.
            std::string one = std::string(line) + ";";
            // With the ";" added, the line must split into exactly one field. "BigFont=a;b" fails
            // because b has no value, and "BigFont=a;b=c" because it gives two fields.
            if (!split_fields(one, fields, value_error) || fields.size() != 1) return fail("BigFont: " + value_error);
            big_font = fields.front().second.c_str();
            big_font_read = true;
            continue;
        }
        // Must come before the next step, which uses taken as an index into the copy.
        if (taken >= read.size())
            return fail("more attributes than the " + std::to_string(read.size()) + " of the table");
        if (std::string why = read_line(line, read[taken]); !why.empty()) return fail(why);
        ++taken;
    }
    if (number == 0) return fail("the file is empty");
    if (!big_font_read) {
        // Moves the reported number to the line after the last one read, where the font line was
        // expected.
        ++number;
        return fail("the BigFont line is missing (" + std::to_string(taken) + " of " + std::to_string(read.size()) +
                    " attributes read)");
    }
    // The only place where the caller's table and the shared font change, after every check has
    // passed.
    array = std::move(read);
    m_BigFileName = big_font;
    return true;
}

bool CTALM_Entity_Attribute::write_array_file(const CString& path, const std::vector<CTALM_Entity_Attribute>& array,
                                              std::string& error) {
    std::string why;
    if (!vorn::write_file_atomically(path.str(), array_file_text(array), &why)) {
        error = why.empty() ? path.str() + ": cannot be written" : why;
        return false;
    }
    return true;
}

bool CTALM_Entity_Attribute::read_array_file(const CString& path, std::vector<CTALM_Entity_Attribute>& array,
                                             std::string& error) {
    vorn::InputFile file;
    std::string bytes;
    if (!file.open(path.str(), kMaxFileBytes, error) || !file.read_all(bytes, error)) return false;
    if (!read_array_file_text(bytes, array, error)) {
        // The parser knows only line numbers, so the path is put in front of its reason here.
        error = path.str() + ": " + error;
        return false;
    }
    return true;
}

void CTALM_Entity_Attribute::edit_ui_array_file_io(CVORN_DLGx& dlg, std::vector<CTALM_Entity_Attribute>&,
                                                   long& id_import, long& id_export) {
    dlg.dlg_item_text("匯入/匯出圖元屬性");
    dlg.dlg_item_buttons("匯入 1/t匯出 1", 0, 2, &id_import, &id_export, nullptr);
}

// Returns 1 only for an import that was taken. An export, a refusal and a foreign notification all
// give 0, so the caller cannot tell them apart by the result.
long CTALM_Entity_Attribute::OnGridNotify_array_file_io(CVORN_DLGx& dlg, unsigned long long code, long long item,
                                                        std::vector<CTALM_Entity_Attribute>& array, const CString& path,
                                                        long id_import, long id_export) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg.dlg_getItemID(item);
    if (id != id_import && id != id_export) return 0;
    std::string error;
    if (id == id_export) {
        if (!write_array_file(path, array, error)) {
            refuse("NG: 匯出圖元屬性: " + error);
            return 0;
        }
        CKTUI_Manager::get()->KTUI_output_strings(("匯出圖元屬性: " + path.str() + "\n").c_str());
        return 0;
    }
    if (!read_array_file(path, array, error)) {
        refuse("NG: 匯入圖元屬性: " + error);
        return 0;
    }
    CKTUI_Manager::get()->KTUI_output_strings(("匯入圖元屬性: " + path.str() + "\n").c_str());
    return 1;
}
