#include "CKT_ForceFile_QUBEX.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ascii_text.h"
#include "CArchive.h"
#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_LoadingCombination.h"
#include "rebar_info_report.h"
#include "member_force_readers.h"
#include "reading_threads.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_ForceFile_QUBEX, CKT_ForceFile, 0)

namespace {

const char* const LOADS = "Load Combinations";

constexpr std::string_view kBlanks = " \t\r";

// The entry after the one found last, on this thread: the members read in
// file order take their keys straight. It is only a guess, checked against
// the key asked for, so a place left by another file or an older text does
// no harm.
thread_local size_t next_entry = 0;

}  // namespace

CKT_ForceFile_QUBEX::~CKT_ForceFile_QUBEX() { close_files(); }

void CKT_ForceFile_QUBEX::open_file(const char* path) {
    close_files();
    // A device or a pipe would be read without end.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(path), ec) &&
        !std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
        CString text;
        text.Format("NG: cannot open the S3D file: %s: not a regular file", path);
        throw text;
    }
    CString error;
    if (!mo_File.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        CString text;
        text.Format("NG: cannot open the S3D file: %s", error.GetString());
        throw text;
    }
    mo_Path = path;
    // The index keeps offsets, line numbers and counts in 32 bits.
    if (mo_File.GetText().size() >= UINT32_MAX) {
        CString text;
        text.Format("NG: \"%s\" is too large for an S3D file: 4 GB at most", path);
        close_files();
        throw text;
    }
    try {
        index_file();
    } catch (const CString&) {
        close_files();
        throw;
    }
    if (!find_value(LOADS, "basic.names")) {
        if (section_index(LOADS) < 0) {
            CString text;
            text.Format("NG: \"%s\" is no S3D file: it has no section [%s]", path, LOADS);
            close_files();
            throw text;
        }
    }
    set_filename(std::filesystem::path(path).filename().string().c_str());
}

namespace {

// A line of the file that matters to the index: a section's head (its name
// in key(), an empty value after it) or a key and its value, with the
// line's number within its part of the file. Shaped as an entry.
struct Line {
    std::string_view value;
    uint32_t key_back;
    uint32_t key_size;
    uint32_t line;
    uint32_t head;
    std::string_view key() const { return std::string_view(value.data() - key_back, key_size); }
};

// Offsets within a text under 4 GB.
uint32_t u32(size_t n) { return static_cast<uint32_t>(n); }

// The lines of a part of the text (whole lines) that matter, each handed to
// take(line) in order; first: the part holds the file's first line. Answers
// the count of lines in the part.
template <class Take>
uint32_t scan_lines(std::string_view text, bool first, Take&& take) {
    uint32_t number = 0;
    const char* at = text.data();
    const char* const stop = at + text.size();
    while (at < stop) {
        const void* const found = std::memchr(at, '\n', static_cast<size_t>(stop - at));
        const char* const end = found ? static_cast<const char*>(found) : stop;
        std::string_view line = trim_text(std::string_view(at, static_cast<size_t>(end - at)), kBlanks);
        at = end + 1;
        ++number;
        if (first && number == 1 && line.substr(0, 3) == std::string_view("\xEF\xBB\xBF"))
            line = trim_text(line.substr(3), kBlanks);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            const std::string_view name = trim_text(line.substr(1, close - 1), kBlanks);
            take(Line{name.substr(name.size()), u32(name.size()), u32(name.size()), number, 1});
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trim_text(line.substr(0, eq), kBlanks);
        if (key.empty()) continue;
        const std::string_view value = trim_text(line.substr(eq + 1), kBlanks);
        take(Line{value, u32(value.data() - key.data()), u32(key.size()), number, 0});
    }
    return number;
}

// The bytes of a file counted as one member when the threads are chosen.
constexpr size_t BYTES_A_MEMBER = 4096;

}  // namespace

void CKT_ForceFile_QUBEX::index_file() {
    mo_Entries.clear();
    mo_Sections.clear();
    mo_Section_Index.clear();
    next_entry = 0;
    const std::string_view text = mo_File.GetText();

    // The text is cut into parts at line ends and each part's lines are
    // found on a thread of its own; the section heads are then taken in
    // file order, each part writes its entries into their places on its
    // thread again, and the sections are indexed a section a thread.
    // A file under a megabyte or so is read on one thread.
    const size_t threads = vorn::forces::reading_threads(text.size() / BYTES_A_MEMBER);
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t t = 1; t < threads && from < text.size(); ++t) {
        size_t cut = std::max(from, text.size() * t / threads);
        const size_t nl = text.find('\n', cut);
        if (nl == std::string_view::npos) break;
        parts.push_back(text.substr(from, nl + 1 - from));
        from = nl + 1;
    }
    parts.push_back(text.substr(from));
    long current = -1;
    auto take_head = [&](std::string_view name, uint32_t line) {
        auto [it, fresh] = mo_Section_Index.try_emplace(lower_ascii(name), static_cast<long>(mo_Sections.size()));
        if (fresh) mo_Sections.emplace_back().name = CString(name);
        current = it->second;
        mo_Sections[static_cast<size_t>(current)].heads.push_back(line);
    };
    auto index_sections = [this](size_t count) {
        std::atomic<size_t> next{0};
        vorn::on_threads(std::min(count, mo_Sections.size()), [&](size_t) {
            for (size_t i; (i = next.fetch_add(1)) < mo_Sections.size();) index_section(mo_Sections[i]);
        });
        refuse_clashes();
    };
    if (parts.size() == 1) {
        mo_Entries.reserve(text.size() / 32 + 16);
        scan_lines(text, true, [&](const Line& l) {
            if (l.head) return take_head(l.key(), l.line);
            if (current < 0) return;
            Section& section = mo_Sections[static_cast<size_t>(current)];
            section.entries.push_back(u32(mo_Entries.size()));
            mo_Entries.push_back(Entry{l.value, l.key_back, l.key_size, l.line, u32(current), 0});
        });
        index_sections(1);
        return;
    }

    // Each part's lines are found on a thread of its own, with where its
    // section heads stand among them.
    std::vector<std::vector<Line>> lines(parts.size());
    std::vector<std::vector<size_t>> heads(parts.size());
    std::vector<uint32_t> counts(parts.size(), 0);
    // Reserved here rather than on the part's thread: the big blocks come
    // from the main heap, which the program may back with huge pages.
    for (size_t p = 0; p < parts.size(); ++p) lines[p].reserve(parts[p].size() / 32 + 16);
    vorn::on_threads(parts.size(), [&](size_t p) {
        std::vector<Line>& part = lines[p];
        counts[p] = scan_lines(parts[p], p == 0, [&part, &head = heads[p]](const Line& l) {
            if (l.head) head.push_back(part.size());
            part.push_back(l);
        });
    });

    // The heads are taken in file order: the keys between two heads (a run)
    // go to the section of the first, and every run gets its place among
    // the entries and among its section's keys.
    struct Run {
        size_t begin, end;  // lines of the part
        long section;
        size_t entry;  // the run's first entry
        size_t key;    // its first place in the section's keys
    };
    std::vector<std::vector<Run>> runs(parts.size());
    std::vector<size_t> filled;  // keys given to each section so far
    size_t entries = 0;
    std::vector<uint32_t> lines_before(parts.size(), 0);
    for (size_t p = 1; p < parts.size(); ++p) lines_before[p] = lines_before[p - 1] + counts[p - 1];
    for (size_t p = 0; p < parts.size(); ++p) {
        size_t begin = 0;
        auto close_run = [&](size_t end) {
            if (current >= 0 && end > begin) {
                size_t& keys = filled[static_cast<size_t>(current)];
                runs[p].push_back(Run{begin, end, current, entries, keys});
                keys += end - begin;
                entries += end - begin;
            }
        };
        for (size_t h : heads[p]) {
            close_run(h);
            take_head(lines[p][h].key(), lines_before[p] + lines[p][h].line);
            filled.resize(mo_Sections.size(), 0);
            begin = h + 1;
        }
        close_run(lines[p].size());
    }
    // Sized, not filled: every entry and section place is written below.
    mo_Entries.resize(entries);
    for (size_t i = 0; i < mo_Sections.size(); ++i) mo_Sections[i].entries.resize(filled[i]);
    vorn::on_threads(parts.size(), [&](size_t p) {
        const std::vector<Line>& part = lines[p];
        for (const Run& run : runs[p]) {
            Section& section = mo_Sections[static_cast<size_t>(run.section)];
            for (size_t i = run.begin, e = run.entry, k = run.key; i < run.end; ++i, ++e, ++k) {
                const Line& l = part[i];
                ::new (static_cast<void*>(&mo_Entries[e]))
                    Entry{l.value, l.key_back, l.key_size, lines_before[p] + l.line, u32(run.section), 0};
                section.entries[k] = u32(e);
            }
        }
        std::vector<Line>().swap(lines[p]);
    });
    index_sections(parts.size());
}

void CKT_ForceFile_QUBEX::index_section(Section& s) {
    const KeyHash hash;
    const KeyEqual equal;
    size_t size = 16;
    while (size < 2 * s.entries.size()) size *= 2;
    s.index.assign(size, 0);
    for (uint32_t e : s.entries) {
        Entry& entry = mo_Entries[e];
        const std::string_view key = entry.key();
        size_t at = hash(key) & (size - 1);
        // The first of a key repeated counts.
        while (s.index[at] != 0 && !equal(mo_Entries[s.index[at] - 1].key(), key)) at = (at + 1) & (size - 1);
        if (s.index[at] == 0) {
            s.index[at] = e + 1;
            continue;
        }
        entry.repeat = true;
        // The same value again does no harm; another one is kept for the
        // refusal (the first such key of the section).
        const uint32_t first = s.index[at] - 1;
        if (s.clash_again == 0 && mo_Entries[first].value != entry.value) {
            s.clash_first = first + 1;
            s.clash_again = e + 1;
        }
    }
}

void CKT_ForceFile_QUBEX::refuse_clashes() const {
    // The clash that comes first in the file.
    const Section* worst = nullptr;
    for (const Section& s : mo_Sections)
        if (s.clash_again != 0 &&
            (!worst || mo_Entries[s.clash_again - 1].line < mo_Entries[worst->clash_again - 1].line))
            worst = &s;
    if (!worst) return;
    const Entry& first = mo_Entries[worst->clash_first - 1];
    const Entry& again = mo_Entries[worst->clash_again - 1];
    CString text;
    text.Format("NG: %s, lines %u and %u: [%s]%s is given twice with other values (\"%s\" and \"%s\")",
                mo_Path.GetString(), first.line, again.line, worst->name.GetString(), std::string(again.key()).c_str(),
                std::string(first.value.substr(0, 80)).c_str(), std::string(again.value.substr(0, 80)).c_str());
    // The head each copy stands under, when the section is given twice.
    auto head_of = [&](uint32_t line) {
        uint32_t head = 0;
        for (uint32_t h : worst->heads)
            if (h < line) head = h;
        return head;
    };
    const uint32_t h1 = head_of(first.line), h2 = head_of(again.line);
    if (h1 != h2) {
        CString more;
        more.Format("; the section [%s] is given twice, on lines %u and %u", worst->name.GetString(), h1, h2);
        text += more;
    }
    throw text;
}

namespace {

// Eight bytes with their ASCII capitals made small: a byte below 0x80 whose
// low seven bits are from 'A' to 'Z' gets 0x20 added.
uint64_t lower_ascii8(uint64_t w) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const uint64_t low7 = w & ~highs;
    const uint64_t from_a = low7 + ones * (0x80 - 'A');
    const uint64_t past_z = low7 + ones * (0x80 - 'Z' - 1);
    return w | ((from_a & ~past_z & ~w & highs) >> 2);
}

}  // namespace

size_t CKT_ForceFile_QUBEX::KeyHash::operator()(std::string_view k) const {
    // Eight bytes a step (keys are short: a member, a load and a station).
    constexpr uint64_t mul = 0x9E3779B97F4A7C15ull;
    uint64_t h = k.size() * mul;
    const char* p = k.data();
    size_t n = k.size();
    auto mix = [&h](uint64_t w) {
        h = (h ^ lower_ascii8(w)) * mul;
        h ^= h >> 29;
    };
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    if (n > 0) {
        uint64_t w = 0;
        for (size_t i = 0; i < n; ++i) w |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        mix(w);
    }
    h ^= h >> 32;
    return static_cast<size_t>(h * mul) ^ static_cast<size_t>(h >> 17);
}

bool CKT_ForceFile_QUBEX::KeyEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    // Keys are mostly asked for as the file writes them.
    if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

size_t CKT_ForceFile_QUBEX::find_entry(long section, std::string_view key) const {
    constexpr size_t none = static_cast<size_t>(-1);
    if (section < 0 || section >= static_cast<long>(mo_Sections.size())) return none;
    // Read in file order, the key is the one after the last (unless that is
    // a later copy of a key: the first copy answers).
    const size_t next = next_entry;
    if (next < mo_Entries.size() && mo_Entries[next].section == static_cast<uint32_t>(section) &&
        !mo_Entries[next].repeat && KeyEqual()(mo_Entries[next].key(), key)) {
        next_entry = next + 1;
        return next;
    }
    const Section& s = mo_Sections[static_cast<size_t>(section)];
    // A section's members read in file order start at its first key, also
    // when the sections themselves are read in another order.
    if (!s.entries.empty() && KeyEqual()(mo_Entries[s.entries.front()].key(), key)) {
        next_entry = s.entries.front() + 1;
        return s.entries.front();
    }
    const KeyHash hash;
    const KeyEqual equal;
    const size_t mask = s.index.size() - 1;
    for (size_t at = hash(key) & mask; s.index[at] != 0; at = (at + 1) & mask) {
        const size_t e = s.index[at] - 1;
        if (!equal(mo_Entries[e].key(), key)) continue;
        next_entry = e + 1;
        return e;
    }
    return none;
}

void CKT_ForceFile_QUBEX::close_files() {
    if (mo_File.IsOpen()) mo_File.Close();
    mo_Entries.clear();
    mo_Sections.clear();
    mo_Section_Index.clear();
}

int CKT_ForceFile_QUBEX::forcefile_is_ready() { return mo_File.IsOpen() ? 1 : 0; }

void CKT_ForceFile_QUBEX::write_talm(CStdioFile& file, CString&) {
    file.WriteString("   FILE=   " + get_filename() + "\n");
}

long CKT_ForceFile_QUBEX::section_index(std::string_view section) const {
    auto it = mo_Section_Index.find(section);
    return it == mo_Section_Index.end() ? -1 : it->second;
}

const std::string_view* CKT_ForceFile_QUBEX::find_value(long section, std::string_view key) const {
    const size_t e = find_entry(section, key);
    return e == static_cast<size_t>(-1) ? nullptr : &mo_Entries[e].value;
}

const std::string_view* CKT_ForceFile_QUBEX::find_value(std::string_view section, std::string_view key) const {
    return find_value(section_index(section), key);
}

long CKT_ForceFile_QUBEX::line_of(long section, std::string_view key) const {
    const size_t e = find_entry(section, key);
    return e == static_cast<size_t>(-1) ? 0 : mo_Entries[e].line;
}

long CKT_ForceFile_QUBEX::line_of(std::string_view section, std::string_view key) const {
    return line_of(section_index(section), key);
}

CString CKT_ForceFile_QUBEX::ini_read(const char* section, const char* key, const char* def) const {
    const std::string_view* v = find_value(section, key);
    return v ? CString(*v) : CString(def ? def : "");
}

long CKT_ForceFile_QUBEX::ini_read_long(const char* section, const char* key, long def) const {
    // A setting read between a member's keys (its station count) leaves the
    // members' read order where it was.
    const size_t next = next_entry;
    const std::string_view* v = find_value(section, key);
    next_entry = next;
    if (!v) return def;
    long value = 0;
    if (!text_to_long(*v, value)) {
        CString text;
        text.Format("NG: %s, line %ld: [%s]%s: an integer expected, not \"%s\"", mo_Path.GetString(),
                    line_of(section, key), section, key, std::string(*v).c_str());
        throw text;
    }
    return value;
}

int CKT_ForceFile_QUBEX::has_rebar_sections() const {
    for (const Section& s : mo_Sections) {
        const std::string name = lower_ascii(s.name.view());
        if (name.rfind("beam rebar.", 0) == 0 || name.rfind("column rebar.", 0) == 0) return 1;
    }
    return 0;
}

CString CKT_ForceFile_QUBEX::missing_key_text(const char* section, const char* key, int two_lines) {
    CString text;
    text.Format(two_lines ? "[%s]\n%s=?" : "[%s]%s=?", section, key);
    return text;
}

CString CKT_ForceFile_QUBEX::key_text(const CString& head, const char* section, const char* key,
                                      const char* why) const {
    // Looking the key up leaves the members' read order where it was.
    const size_t next = next_entry;
    const long line = line_of(section, key);
    next_entry = next;
    CString where;
    if (line > 0)
        where.Format(": %s (%s, line %ld)", why, mo_Path.GetString(), line);
    else
        where.Format(": %s (%s)", why, mo_Path.GetString());
    return head + where;
}

CString CKT_ForceFile_QUBEX::fields_text(const char* section, const char* key, int two_lines, size_t expected,
                                         size_t given) const {
    CString why;
    if (!find_value(section, key))
        why = section_index(section) < 0 ? CString("the file has no such section") : CString("the key is missing");
    else if (given > expected)
        why.Format("%zu values expected, more given", expected);
    else
        why.Format("%zu values expected, %zu given", expected, given);
    return key_text(missing_key_text(section, key, two_lines), section, key, why.GetString());
}

int CKT_ForceFile_QUBEX::split_value(std::string_view value, std::vector<std::string_view>& tokens) {
    tokens.clear();
    size_t i = 0;
    const auto sep = [](char c) { return c == ' ' || c == ',' || c == ';' || c == '\t'; };
    while (i < value.size()) {
        while (i < value.size() && sep(value[i])) ++i;
        size_t j = i;
        while (j < value.size() && !sep(value[j])) ++j;
        if (j > i) tokens.push_back(value.substr(i, j - i));
        i = j;
    }
    return static_cast<int>(tokens.size());
}

int CKT_ForceFile_QUBEX::is_failed_token(std::string_view token) {
    return token.find_first_of("CHK#") != std::string_view::npos ? 1 : 0;
}

void CKT_ForceFile_QUBEX::read_Load_Combinations(CString& path) {
    if (!mo_File.IsOpen() || mo_Path != path) open_file(path);
    std::vector<std::string_view> tokens;
    auto names_of = [&](const char* key) {
        const std::string_view* v = find_value(LOADS, key);
        split_value(v ? *v : std::string_view(), tokens);
        if (tokens.empty())
            throw key_text(missing_key_text(LOADS, key, 0), LOADS, key,
                           v ? "no names given" : "the key is missing");
        return tokens;
    };

    // Everything is read aside and taken over only when the whole section is good.
    const std::vector<std::string_view> basic = names_of("basic.names");
    std::map<std::string_view, long> position;
    for (size_t i = 0; i < basic.size(); ++i) position.emplace(basic[i], static_cast<long>(i));
    auto indices_of = [&](const char* key) {
        std::vector<long> out;
        for (std::string_view name : names_of(key)) {
            auto it = position.find(name);
            if (it == position.end()) {
                CString why;
                why.Format("\"%s\" is not among basic.names", std::string(name).c_str());
                throw key_text(missing_key_text(LOADS, key, 0), LOADS, key, why.GetString());
            }
            out.push_back(it->second);
        }
        return out;
    };
    const std::vector<long> dead = indices_of("dead.names");
    const std::vector<long> live = indices_of("live.names");
    const CString title = ini_read(LOADS, "combo.title", "");
    const long start = ini_read_long(LOADS, "combo.start", -1);
    if (start == -1)
        throw key_text(missing_key_text(LOADS, "combo.start", 0), LOADS, "combo.start", "the key is missing");
    const long stop = ini_read_long(LOADS, "combo.stop", -1);
    if (stop == -1) throw key_text(missing_key_text(LOADS, "combo.stop", 0), LOADS, "combo.stop", "the key is missing");
    if (stop < start) {
        CString text;
        text.Format("[%s]%s is too small\n", LOADS, "combo.stop");
        CString why;
        why.Format("%ld is less than combo.start %ld", stop, start);
        throw key_text(text, LOADS, "combo.stop", why.GetString());
    }
    // No file holds more combinations than keys.
    if (stop - start >= key_count()) {
        CString why;
        why.Format("%ld combinations, more than the file has keys", stop - start + 1);
        throw key_text(missing_key_text(LOADS, "combo.stop", 0), LOADS, "combo.stop", why.GetString());
    }
    std::vector<CString> combo_names;
    std::vector<CKT_LoadingCombination> combos;
    for (long k = start; k <= stop; ++k) {
        CString key;
        key.Format("%s%ld", title.GetString(), k);
        const std::string_view* v = find_value(LOADS, key.view());
        split_value(v ? *v : std::string_view(), tokens);
        if (tokens.size() != basic.size()) {
            CString text;
            text.Format("[%s]%s=?\n載重組合公式之欄位數不足", LOADS, key.GetString());
            CString why;
            if (v)
                why.Format("%zu factors expected (one a basic load), %zu given", basic.size(), tokens.size());
            else
                why = "the key is missing";
            throw key_text(text, LOADS, key.GetString(), why.GetString());
        }
        CKT_LoadingCombination c;
        for (size_t t = 0; t < tokens.size(); ++t) {
            double factor = 0.0;
            if (!text_to_double(tokens[t], factor) || !CKT_LoadingCombination::factor_ok(factor)) {
                CString text;
                text.Format("NG: %s, line %ld: [%s]%s: a factor from -%g to %g expected, not \"%s\"",
                            mo_Path.GetString(), line_of(LOADS, key.view()), LOADS, key.GetString(),
                            CKT_LoadingCombination::kMaxFactor, CKT_LoadingCombination::kMaxFactor,
                            std::string(tokens[t]).c_str());
                throw text;
            }
            c.add_data(factor, static_cast<long>(t), 0);
        }
        combo_names.push_back(key);
        combos.push_back(c);
    }

    // Taken over: the basic loads replace the file's, the combinations too.
    std::vector<CString> basic_names;
    for (std::string_view name : basic) basic_names.emplace_back(name);
    replace_loads(basic_names, dead, live, combo_names, combos);
}

// ---- rebar flags --------------------------------------------------------------------------

int CKT_ForceFile_QUBEX::setup_table_member_rebar(CString& folder, CString& name, int, int,
                                                  CKT_Model* building) {
    if (!building) return 0;
    CKT_Database_Channel* channel = building->get_database_channel();
    channel->mb_Rebar_Ready = 0;
    std::vector<CKT_Floor*> stories;
    building->get_FloorVector_No_Dummy_Base(stories);
    std::vector<std::string_view> tokens;

    auto station_count = [&](const char* section) {
        const long n = ini_read_long(section, "Loc", 0);
        if (n == 0)
            throw key_text(missing_key_text(section, "Loc", 1), section, "Loc",
                           find_value(section, "Loc") ? "a station count from 1 up expected, not 0"
                                                      : "the key is missing");
        if (n < 0 || n > key_count()) {
            CString text;
            text.Format("NG: %s, line %ld: [%s]Loc: a station count from 1 to %ld expected, not %ld",
                        mo_Path.GetString(), line_of(section, "Loc"), section, key_count(), n);
            throw text;
        }
        return n;
    };
    auto read_key = [&](const CString& section, const CString& member, long s) {
        CString key;
        key.Format("%s.%ld", member.GetString(), s);
        const std::string_view* v = find_value(section.view(), key.view());
        if (split_value(v ? *v : std::string_view(), tokens) != 7)
            throw fields_text(section, key, 1, 7, tokens.size());
    };

    bool any_beam = false, any_column = false;
    const long beam_stations = station_count("BEAM FORCES");
    for (CKT_Floor* story : stories) {
        if (story->get_Beams().get_count() == 0 || story->is_dummy_base()) continue;
        CString section;
        section.Format("BEAM REBAR.%s", story->get_name().GetString());
        for (CKT_Beam* beam : story->get_Beams().get_list()) {
            if (!beam->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC))) continue;
            any_beam = true;
            beam->clear_Rebar_Status();
            for (long s = 0; s < beam_stations; ++s) {
                read_key(section, beam->get_name(), s);
                const bool longitudinal = !is_failed_token(tokens[4]) && !is_failed_token(tokens[5]);
                beam->set_Rebar_Status(longitudinal ? CKT_Member_Line::REBAR_LONGITUDINAL_FOUND
                                                    : CKT_Member_Line::REBAR_LONGITUDINAL_NG,
                                       1);
                beam->set_Rebar_Status(
                    is_failed_token(tokens[6]) ? CKT_Member_Line::REBAR_SHEAR_NG : CKT_Member_Line::REBAR_SHEAR_FOUND,
                    1);
            }
        }
    }
    const long column_stations = station_count("COLUMN FORCES");
    for (CKT_Floor* story : stories) {
        if (story->is_dummy_base()) continue;
        CString section;
        section.Format("COLUMN REBAR.%s", story->get_name().GetString());
        for (CKT_Column* column : story->get_Columns().get_list()) {
            if (!column->IsKindOf(RUNTIME_CLASS(CKT_Column_RC))) continue;
            any_column = true;
            column->clear_Rebar_Status();
            for (long s = 0; s < column_stations; ++s) {
                read_key(section, column->get_name(), s);
                column->set_Rebar_Status(is_failed_token(tokens[2]) ? CKT_Member_Line::REBAR_LONGITUDINAL_NG
                                                                    : CKT_Member_Line::REBAR_LONGITUDINAL_FOUND,
                                         1);
                for (size_t t : {size_t(4), size_t(6)})
                    column->set_Rebar_Status(is_failed_token(tokens[t]) ? CKT_Member_Line::REBAR_SHEAR_NG
                                                                        : CKT_Member_Line::REBAR_SHEAR_FOUND,
                                             1);
            }
        }
    }
    channel->mb_Rebar_Ready = 1;

    CString report;
    vorn::forces::append_members_without_rebar(*building, any_beam, any_column, report);
    vorn::forces::show_rebar_report(*building, folder + name, report);
    return 1;
}

void CKT_ForceFile_QUBEX::Serialize(CArchive& ar) { CKT_ForceFile::Serialize(ar); }
