#include "KTUI_profile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "CVORN_Diagnostics.h"
#include "KTUI_profile_path.h"
#include "ascii_text.h"
#include "atomic_write.h"
#include "c_numeric_locale.h"
#include "profile_snapshot.h"
#include "string_helpers.h"
#include "text_codec.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBlanks = " \t\r";

// Identity of a file on disk; a cached parse is used while it is unchanged.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

std::optional<FileStamp> stamp_of(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// One INI file as lines, with an index of its sections and keys. The lines
// are kept verbatim so that a write changes only the line it must.
class IniDocument {
public:
    struct Section {
        std::string name;
        size_t header = 0;  // line of "[name]"
        size_t end = 0;     // first line after the section
        std::unordered_map<std::string, size_t> keys;  // lower-case key -> first line
    };

    std::vector<std::string> lines;
    vorn::Encoding encoding = vorn::Encoding::utf8;
    bool bom = false;
    bool crlf = false;

    // A file that is neither UTF-8 nor code page 950 reads as empty and is
    // never written over.
    bool unreadable = false;

    void parse_bytes(const std::string& bytes) {
        bom = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        encoding = vorn::detect_encoding(bytes);
        std::string text;
        // A settings file never holds a NUL: one that does is binary or
        // UTF-16, whose every text reads as something else.
        if (bytes.find('\0') != std::string::npos) {
            unreadable = true;
        } else {
            try {
                text = vorn::decode(bytes, encoding);
            } catch (const vorn::CodecError&) {
                unreadable = true;
            }
        }
        lines.clear();
        size_t pos = 0;
        crlf = false;
        bool first_end = true;
        while (pos < text.size()) {
            size_t nl = text.find('\n', pos);
            size_t end = nl == std::string::npos ? text.size() : nl;
            size_t len = end - pos;
            bool cr = len > 0 && text[end - 1] == '\r';
            if (nl != std::string::npos && first_end) {
                crlf = cr;
                first_end = false;
            }
            lines.emplace_back(text, pos, cr ? len - 1 : len);
            pos = nl == std::string::npos ? text.size() : nl + 1;
        }
        reindex();
    }

    std::string to_bytes() const {
        std::string text;
        const char* eol = crlf ? "\r\n" : "\n";
        for (const std::string& l : lines) {
            text += l;
            text += eol;
        }
        std::string out = vorn::encode(text, encoding);  // throws CodecError
        if (bom && encoding == vorn::Encoding::utf8) out.insert(0, "\xEF\xBB\xBF");
        return out;
    }

    const Section* find_section(std::string_view name) const {
        auto it = m_section_index.find(lower_ascii(trim_text(name, kBlanks)));
        return it == m_section_index.end() ? nullptr : &m_sections[it->second];
    }

    std::optional<std::string> value(std::string_view section, std::string_view key) const {
        const Section* s = find_section(section);
        if (!s) return std::nullopt;
        auto it = s->keys.find(lower_ascii(trim_text(key, kBlanks)));
        if (it == s->keys.end()) return std::nullopt;
        const std::string& line = lines[it->second];
        return std::string(trim_text(std::string_view(line).substr(line.find('=') + 1), kBlanks));
    }

    void set(std::string_view section, std::string_view key, std::string_view value) {
        std::string k(trim_text(key, kBlanks));
        std::string v(trim_text(value, kBlanks));
        const Section* s = find_section(section);
        if (!s) {
            if (!lines.empty() && !trim_text(lines.back(), kBlanks).empty()) lines.emplace_back();
            // The index grows by the new section (no walk over every line).
            Section added;
            added.name = std::string(trim_text(section, kBlanks));
            added.header = lines.size();
            lines.push_back("[" + added.name + "]");
            lines.push_back(k + "=" + v);
            added.end = lines.size();
            added.keys.emplace(lower_ascii(k), added.header + 1);
            if (!m_sections.empty()) m_sections.back().end = added.header;
            m_section_index.emplace(lower_ascii(added.name), m_sections.size());
            m_sections.push_back(std::move(added));
            return;
        }
        auto it = s->keys.find(lower_ascii(k));
        if (it != s->keys.end()) {
            std::string& line = lines[it->second];
            std::string stored_key(trim_text(std::string_view(line).substr(0, line.find('=')), kBlanks));
            line = stored_key + "=" + v;
            return;
        }
        // After the last non-blank line of the section, so blank lines that
        // separate it from the next section stay where they are.
        size_t at = s->header + 1;
        for (size_t i = s->header + 1; i < s->end; ++i)
            if (!trim_text(lines[i], kBlanks).empty()) at = i + 1;
        lines.insert(lines.begin() + static_cast<long>(at), k + "=" + v);
        // The lines from `at` on moved down by one: so do their places in the
        // index, and the key takes its line (no walk over every line).
        for (Section& other : m_sections) {
            if (other.header >= at) ++other.header;
            if (other.end >= at) ++other.end;
            for (auto& entry : other.keys)
                if (entry.second >= at) ++entry.second;
        }
        m_sections[static_cast<size_t>(s - m_sections.data())].keys.emplace(lower_ascii(k), at);
    }

    bool remove_key(std::string_view section, std::string_view key) {
        const Section* s = find_section(section);
        if (!s) return false;
        auto it = s->keys.find(lower_ascii(trim_text(key, kBlanks)));
        if (it == s->keys.end()) return false;
        lines.erase(lines.begin() + static_cast<long>(it->second));
        reindex();
        return true;
    }

    bool remove_section(std::string_view section) {
        const Section* s = find_section(section);
        if (!s) return false;
        lines.erase(lines.begin() + static_cast<long>(s->header), lines.begin() + static_cast<long>(s->end));
        reindex();
        return true;
    }

    // "[name]" headers after the first of their name (which alone is read
    // and written): each one's line and the first one's, counted from 1.
    std::vector<std::pair<size_t, size_t>> repeated_sections() const {
        std::vector<std::pair<size_t, size_t>> out;
        for (size_t i = 0; i < m_sections.size(); ++i) {
            const Section* first = find_section(m_sections[i].name);
            if (first && first != &m_sections[i]) out.emplace_back(m_sections[i].header + 1, first->header + 1);
        }
        return out;
    }

private:
    void reindex() {
        m_sections.clear();
        m_section_index.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string_view t = trim_text(lines[i], kBlanks);
            if (!t.empty() && t.front() == '[') {
                if (!m_sections.empty()) m_sections.back().end = i;
                size_t close = t.find(']');
                Section s;
                s.name =
                    std::string(trim_text(t.substr(1, close == std::string_view::npos ? t.npos : close - 1), kBlanks));
                s.header = i;
                s.end = lines.size();
                m_sections.push_back(std::move(s));
                continue;
            }
            if (m_sections.empty() || t.empty() || t.front() == ';') continue;
            size_t eq = t.find('=');
            if (eq == std::string_view::npos) continue;
            std::string k = lower_ascii(trim_text(t.substr(0, eq), kBlanks));
            if (!k.empty()) m_sections.back().keys.emplace(k, i);  // the first one wins
        }
        // The first section of a name is the one read and written.
        for (size_t i = 0; i < m_sections.size(); ++i) m_section_index.emplace(lower_ascii(m_sections[i].name), i);
    }

    std::vector<Section> m_sections;
    std::unordered_map<std::string, size_t> m_section_index;
};

struct CachedFile {
    FileStamp stamp;
    IniDocument doc;
};

constexpr size_t kCachedFiles = 8;
std::mutex g_mutex;
std::map<std::string, CachedFile>& cache() {
    static auto* c = new std::map<std::string, CachedFile>;
    return *c;
}

// While a batch is open (vorn::ProfileBatch) the files written hold their
// new content here, not yet on disk; reads answer from it. Written when the
// outermost batch closes. Under g_mutex.
int g_batch_depth = 0;
std::map<std::string, IniDocument>& pending() {
    static auto* p = new std::map<std::string, IniDocument>;
    return *p;
}

const IniDocument& store(const fs::path& path, const FileStamp& stamp, IniDocument doc) {
    auto& c = cache();
    // Exchange files can be large: only a few files are kept parsed.
    if (c.size() >= kCachedFiles && !c.count(path.string())) c.erase(c.begin());
    CachedFile& slot = c[path.string()];
    slot.stamp = stamp;
    slot.doc = std::move(doc);
    return slot.doc;
}

fs::path resolve(const char* file) {
    if (!file || !*file) return vorn::application_profile_path();
    return fs::path(file);
}

// The parsed file, from the cache while the file is unchanged. A missing or
// unreadable file reads as empty.
const IniDocument* load(const fs::path& path) {
    if (auto p = pending().find(path.string()); p != pending().end()) return &p->second;
    std::optional<FileStamp> st = stamp_of(path);
    auto& c = cache();
    if (!st) {
        c.erase(path.string());
        return nullptr;
    }
    auto it = c.find(path.string());
    if (it != c.end() && it->second.stamp == *st) return &it->second.doc;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return nullptr;
    std::string bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes.append(buf, n);
    std::fclose(fp);
    IniDocument doc;
    doc.parse_bytes(bytes);
    return &store(path, *st, std::move(doc));
}

bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool storable_section(const char* section) {
    if (!section) return false;
    std::string_view s = trim_text(section, kBlanks);
    return !s.empty() && !has_line_break(s) && s.find(']') == std::string_view::npos;
}

bool storable_key(const char* key) {
    if (!key) return false;
    std::string_view k = trim_text(key, kBlanks);
    return !k.empty() && !has_line_break(k) && k.find('=') == std::string_view::npos && k.front() != '[' &&
           k.front() != ';';
}

// Writes the document over the file (through a temporary file beside it);
// false when it cannot be. Under the lock.
bool write_document(const fs::path& path, bool application_profile, IniDocument doc) {
    std::string bytes;
    try {
        bytes = doc.to_bytes();
    } catch (const vorn::CodecError&) {
        return false;  // a character the file's code page cannot hold
    }
    if (application_profile) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
    }
    if (!vorn::write_file_atomically(path, bytes)) return false;
    if (std::optional<FileStamp> st = stamp_of(path))
        store(path, *st, std::move(doc));
    else
        cache().erase(path.string());
    return true;
}

// Whether the texts of a line can be held in the file's code page.
bool encodable(const IniDocument& doc, std::initializer_list<std::string_view> texts) {
    try {
        for (std::string_view t : texts) (void)vorn::encode(t, doc.encoding);
    } catch (const vorn::CodecError&) {
        return false;
    }
    return true;
}

// Applies one change to the file under the lock. The change answers whether
// it changed anything; the file is rewritten only then, or, while a batch is
// open, when the batch closes. False when the file cannot be written, or in
// a batch when the texts of the change cannot be held in the file. A change
// that unchanged says would change nothing (a key written with the value it
// has) answers true without copying the file's content: settings are saved
// a key at a time, most of them as they were.
template <class Unchanged, class Change>
bool modify(const char* file, std::initializer_list<std::string_view> texts, Unchanged unchanged, Change change) {
    fs::path path = resolve(file);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_batch_depth > 0) {
        // The content held for the batch changes in place: no copy a key.
        if (auto held = pending().find(path.string()); held != pending().end()) {
            if (!encodable(held->second, texts)) return false;
            change(held->second);
            return true;
        }
    }
    const IniDocument* current = load(path);
    if (current && current->unreadable) return false;
    if (current && unchanged(*current)) return true;
    IniDocument doc = current ? *current : IniDocument();
    if (g_batch_depth > 0) {
        if (!encodable(doc, texts)) return false;
        if (change(doc)) pending()[path.string()] = std::move(doc);
        return true;
    }
    if (!change(doc)) return true;
    return write_document(path, !file || !*file, std::move(doc));
}

template <class Change>
bool modify(const char* file, std::initializer_list<std::string_view> texts, Change change) {
    return modify(file, texts, [](const IniDocument&) { return false; }, change);
}

bool write_value(const char* file, const char* section, const char* key, const std::string& value) {
    if (!storable_section(section) || !storable_key(key) || has_line_break(value)) return false;
    // A write that changes nothing leaves the file alone.
    return modify(
        file, {section, key, value}, [&](const IniDocument& doc) { return doc.value(section, key) == value; },
        [&](IniDocument& doc) {
            if (doc.value(section, key) == value) return false;
            doc.set(section, key, value);
            return true;
        });
}

std::optional<std::string> read_value(const char* section, const char* key, const char* file) {
    if (!section || !key) return std::nullopt;
    fs::path path = resolve(file);
    std::lock_guard<std::mutex> lock(g_mutex);
    const IniDocument* doc = load(path);
    if (!doc) return std::nullopt;
    return doc->value(section, key);
}

}  // namespace

namespace vorn {

ProfileBatch::ProfileBatch() {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_batch_depth;
}

ProfileBatch::~ProfileBatch() { close(); }

bool ProfileBatch::close() {
    if (m_closed) return m_written;
    m_closed = true;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (--g_batch_depth > 0) return m_written = true;
    m_written = true;
    const fs::path application = application_profile_path();
    auto& files = pending();
    while (!files.empty()) {
        auto node = files.extract(files.begin());
        const fs::path path(node.key());
        if (!write_document(path, path == application, std::move(node.mapped()))) {
            // The file keeps what it had: the writes of the batch to it are
            // lost, and a later read sees the file again.
            cache().erase(path.string());
            m_written = false;
        }
    }
    return m_written;
}

std::string application_profile_problems() {
    const fs::path path = application_profile_path();
    const std::string name = path.string();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return {};
    if (fs::is_directory(status))
        return "NG: the settings file " + name + " is a folder: the default settings are used and none is kept\n";
    if (!fs::is_regular_file(status))
        return "NG: the settings file " + name + " is not a file: the default settings are used and none is kept\n";
    std::lock_guard<std::mutex> lock(g_mutex);
    const IniDocument* doc = load(path);
    if (!doc) return "NG: the settings file " + name + " cannot be read: the default settings are used\n";
    if (doc->unreadable)
        return "NG: the settings file " + name +
               " is not a text file in UTF-8 or code page 950 (binary or UTF-16?): the default settings are used and "
               "the file is not written over\n";
    std::string text;
    for (const auto& [line, first] : doc->repeated_sections())
        text += "NG: the settings file " + name + ", line " + std::to_string(line) + ": " +
                doc->lines[line - 1] + " is given again (first on line " + std::to_string(first) +
                "): only the first is read\n";
    return text;
}

fs::path application_profile_path() {
    if (const char* p = std::getenv("VORN_TALM_PROFILE"); p && *p) return fs::path(p);
    fs::path config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && fs::path(x).is_absolute()) {
        config = x;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw && pw->pw_dir ? pw->pw_dir : ".";
        }
        config = fs::path(home) / ".config";
    }
    return config / "VORN_TALM" / "VORN_TALM.ini";
}

}  // namespace vorn

namespace {

// A format of one number alone ("%ld", "%lf", ...) is read whole through the
// one number parser, as every reader of the program reads a number: "3x",
// "0x10" or "1,5" is no number (sscanf took 3, 0 and 1). An integer kind
// also takes a decimal of no fraction ("2.000000", as a value written with
// "%lf" reads). Other formats are read by sscanf as they always were.
enum class OneNumber { none, int_, long_, ulong_, float_, double_ };

OneNumber one_number(const char* format) {
    static const struct {
        const char* format;
        OneNumber kind;
    } forms[] = {{"%d", OneNumber::int_},   {"%i", OneNumber::int_},     {"%ld", OneNumber::long_},
                 {"%lu", OneNumber::ulong_}, {"%f", OneNumber::float_}, {"%lf", OneNumber::double_}};
    for (const auto& f : forms)
        if (std::strcmp(format, f.format) == 0) return f.kind;
    return OneNumber::none;
}

bool whole_integer(const std::string& text, long& value) {
    if (text_to_long(text, value)) return true;
    double d = 0;
    if (!text_to_double(text, d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return false;
    value = static_cast<long>(d);
    return true;
}

// Reads text into the target of kind: false (target untouched) when the
// text is not one whole number of that kind.
bool read_one_number(OneNumber kind, const std::string& text, void* target) {
    long l = 0;
    double d = 0;
    switch (kind) {
        case OneNumber::int_:
            if (!whole_integer(text, l) || l < INT_MIN || l > INT_MAX) return false;
            *static_cast<int*>(target) = static_cast<int>(l);
            return true;
        case OneNumber::long_:
            if (!whole_integer(text, l)) return false;
            *static_cast<long*>(target) = l;
            return true;
        case OneNumber::ulong_:
            if (!whole_integer(text, l) || l < 0) return false;
            *static_cast<unsigned long*>(target) = static_cast<unsigned long>(l);
            return true;
        case OneNumber::float_:
            if (!text_to_double(text, d) || std::fabs(d) > FLT_MAX) return false;
            *static_cast<float*>(target) = static_cast<float>(d);
            return true;
        case OneNumber::double_:
            if (!text_to_double(text, d)) return false;
            *static_cast<double*>(target) = d;
            return true;
        case OneNumber::none:
            break;
    }
    return false;
}

// A format of numbers alone between blanks and commas ("%lf,%lf",
// "%lf %lf %lf", "%ld,%ld,%ld"): their kinds, or none when the format holds
// anything else.
std::vector<OneNumber> number_fields(const char* format) {
    std::vector<OneNumber> kinds;
    const char* p = format;
    while (*p) {
        if (*p == ' ' || *p == ',' || *p == '\t') {
            ++p;
            continue;
        }
        if (*p != '%') return {};
        size_t n = 1;
        while (p[n] && p[n] != ' ' && p[n] != ',' && p[n] != '\t') ++n;
        const OneNumber kind = one_number(std::string(p, n).c_str());
        if (kind == OneNumber::none) return {};
        kinds.push_back(kind);
        p += n;
    }
    return kinds;
}

// Reads the fields of text (split at blanks and commas) whole into targets
// in order: the number of fields read, or -1 (targets may be partly set)
// when a field is no number of its kind or there are more fields than
// targets.
int read_fields_whole(const std::vector<OneNumber>& kinds, const std::string& text, const std::vector<void*>& targets) {
    std::vector<std::string_view> fields;
    view_2_views(text, fields, " ,\t");
    if (fields.size() > kinds.size()) return -1;
    for (size_t k = 0; k < fields.size(); ++k)
        if (!read_one_number(kinds[k], std::string(fields[k]), targets[k])) return -1;
    return static_cast<int>(fields.size());
}

// The line said of a stored value the program cannot use.
void report_unused(const char* section, const char* key, const char* file, const std::string& text) {
    std::string shown = text.size() > 60 ? text.substr(0, 60) + "..." : text;
    std::string line = "設定 [" + std::string(section ? section : "") + "] " + (key ? key : "") + "=" + shown +
                       ": 不是完整的數值, 未採用, 沿用預設";
    if (file && *file) line += " (" + std::string(file) + ")";
    CVORN_Diagnostics::sink().report(line.c_str(), CVORN_Diagnostics::kWarning);
}

}  // namespace

int ini_read(const char* section, const char* key, const char* def, const char* file, const char* format, ...) {
    std::optional<std::string> v = read_value(section, key, file);
    std::string text = v ? *v : std::string(def ? def : "");
    if (!format) return 0;
    va_list ap;
    va_start(ap, format);
    if (const OneNumber kind = one_number(format); kind != OneNumber::none) {
        void* target = va_arg(ap, void*);
        va_end(ap);
        if (text.find_first_not_of(" \t") == std::string::npos) return 0;  // nothing stored, no default
        if (read_one_number(kind, text, target)) return 1;
        // A stored value the program cannot use is said, and left alone:
        // the caller keeps what it holds (its default).
        if (v) report_unused(section, key, file, text);
        return 0;
    }
    if (const std::vector<OneNumber> kinds = number_fields(format); !kinds.empty()) {
        std::vector<void*> targets;
        for (size_t k = 0; k < kinds.size(); ++k) targets.push_back(va_arg(ap, void*));
        va_end(ap);
        // Each field read whole, as one number is; a stored value with a
        // field that is none is said and the default read in its place
        // (the caller may hold nothing of its own).
        int n = read_fields_whole(kinds, text, targets);
        if (n < 0 && v) {
            report_unused(section, key, file, text);
            n = read_fields_whole(kinds, def ? def : "", targets);
        }
        return n < 0 ? 0 : n;
    }
    const vorn::c_numeric_locale numbers;
    int n = std::vsscanf(text.c_str(), format, ap);
    va_end(ap);
    return n < 0 ? 0 : n;
}

CString ini_read(const char* section, const char* key, const char* def, const char* file) {
    std::optional<std::string> v = read_value(section, key, file);
    return v ? CString(*v) : CString(def ? def : "");
}

CString ini_read(const char* section, const char* key) { return ini_read(section, key, "", nullptr); }

int ini_write(const char* section, const char* key, const char* file, const char* format, ...) {
    if (!format) return 0;
    va_list ap;
    va_start(ap, format);
    std::string value = vorn_vformat(format, ap);
    va_end(ap);
    return write_value(file, section, key, value) ? 1 : 0;
}

int ini_write_ifndef(const char* file, const char* section, const char* key, const char* value) {
    if (!storable_section(section) || !storable_key(key)) return 0;
    std::string v = value ? value : "";
    if (has_line_break(v)) return 0;
    bool wrote = false;
    bool ok = modify(
        file, {section, key, v}, [&](const IniDocument& doc) { return doc.value(section, key).has_value(); },
        [&](IniDocument& doc) {
            if (doc.value(section, key)) return false;
            doc.set(section, key, v);
            wrote = true;
            return true;
        });
    return ok && wrote ? 1 : 0;
}

int ini_readPt(const char* section, const char* key, double* values, int count, const char* def, const char* file) {
    if (!values || count <= 0) return 0;
    std::optional<std::string> v = read_value(section, key, file);
    const std::string text = v ? *v : std::string(def ? def : "");
    // Each coordinate read whole; a stored point with one that is no number
    // is said and the default read in its place.
    const auto read = [&](const std::string& t, double* into) {
        std::vector<std::string_view> fields;
        view_2_views(t, fields, " ,\t");
        if (fields.size() > static_cast<size_t>(count)) return -1;
        for (size_t k = 0; k < fields.size(); ++k)
            if (!text_to_double(fields[k], into[k])) return -1;
        return static_cast<int>(fields.size());
    };
    std::vector<double> got(static_cast<size_t>(count));
    int n = read(text, got.data());
    if (n < 0 && v) {
        report_unused(section, key, file, text);
        n = read(def ? def : "", got.data());
    }
    if (n < 0) return 0;
    std::copy(got.begin(), got.begin() + n, values);
    return n;
}

int ini_writePt(const char* section, const char* key, const double* values, int count, const char* format,
                const char* file) {
    if (!values || count <= 0) return 0;
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ", ";
        text += vorn_format(format ? format : "%lf", values[i]);
    }
    return write_value(file, section, key, text) ? 1 : 0;
}

BOOL WritePrivateProfileStringKT(const char* section, const char* key, const char* value, const char* file) {
    if (!storable_section(section)) return FALSE;
    if (!key) {
        return modify(file, {}, [&](IniDocument& doc) { return doc.remove_section(section); }) ? TRUE : FALSE;
    }
    if (!storable_key(key)) return FALSE;
    if (!value)
        return modify(file, {}, [&](IniDocument& doc) { return doc.remove_key(section, key); }) ? TRUE : FALSE;
    return write_value(file, section, key, value) ? TRUE : FALSE;
}

// The snapshot of profile_snapshot.h: the file's parse, copied once under
// the lock (from the cache when the file is unchanged).
struct vorn::Profile_Snapshot::Document {
    IniDocument doc;
};

vorn::Profile_Snapshot::Profile_Snapshot(const char* file) {
    auto document = std::make_unique<Document>();
    {
        const fs::path path = resolve(file);
        std::lock_guard<std::mutex> lock(g_mutex);
        if (const IniDocument* doc = load(path)) document->doc = *doc;
    }
    mp_Document = std::move(document);
}

vorn::Profile_Snapshot::~Profile_Snapshot() = default;

CString vorn::Profile_Snapshot::read(const char* section, const char* key, const char* def) const {
    std::optional<std::string> v;
    if (section && key) v = mp_Document->doc.value(section, key);
    return v ? CString(*v) : CString(def ? def : "");
}
