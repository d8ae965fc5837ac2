#include "CVORN_MemberRebar_BeamRC.h"

#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "CArchive.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_RebarTableCtl.h"
#include "blank_runs.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CVORN_MemberRebar_BeamRC, CRecord, 0)

namespace {

constexpr int32_t kVersion = 1;
constexpr const char* kSeparators = " ,\t";

CString bar_name(long size) {
    const CString name = REBAR_NAME(size);
    return name.IsEmpty() ? CString("-") : name;
}

// A bar name of the text form: "-" is none; false for an unknown name.
bool bar_id(const CString& name, long& id) {
    if (name == "-") {
        id = -1;
        return true;
    }
    id = REBAR_ID(name.GetString());
    return id >= 0;
}

// Bar names of one member's rows, each looked up in the rebar table once:
// a member's rows name a few sizes many times over.
class BarIds {
public:
    BarIds() {}
    bool find(std::string_view name, long& id) {
        for (size_t k = 0; k < m_count; ++k)
            if (m_names[k] == name) {
                id = m_ids[k];
                return true;
            }
        if (!bar_id(CString(name), id)) return false;
        if (m_count < kKept) {
            m_names[m_count] = name;
            m_ids[m_count++] = id;
        }
        return true;
    }

private:
    static constexpr size_t kKept = 10;  // the bar fields of the six rows
    // Only the first m_count are set (the views in a union are left unset).
    union {
        std::string_view m_names[kKept];
    };
    long m_ids[kKept];
    size_t m_count = 0;
};

// The fields of a text row as views into it, at most `room` of them into
// out; a row with quotes is split by string_2_tokens into held, which the
// views then point into. Answers how many fields the row has, room + 1 for
// any more than room. Rows carry about a hundred thousand of these fields in
// a big building's file.
size_t row_fields(std::string_view text, std::vector<CString>& held, std::string_view* out, size_t room) {
    size_t n = 0;
    if (text.find('"') != std::string_view::npos) {
        string_2_tokens(CString(text).GetString(), held, kSeparators);
        if (held.size() > room) return room + 1;
        for (const CString& f : held) out[n++] = f.view();
        return n;
    }
    // kSeparators: blanks, tabs and commas.
    const bool all = vorn::blank_runs(text, true, [&](size_t start, size_t length) {
        if (n == room) return false;
        out[n++] = text.substr(start, length);
        return true;
    });
    return all ? n : room + 1;
}

// The rows of a record put together in a buffer of their own and appended
// to the text a few hundred bytes at a time, instead of a string append per
// piece: a big building's file holds some twenty thousand of these records.
class RowText {
public:
    explicit RowText(std::string& out) : m_out(out) {}
    ~RowText() { flush(); }
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;

    void text(std::string_view t) {
        if (t.size() > kRoom) {
            flush();
            m_out.append(t);
            return;
        }
        room(t.size());
        std::memcpy(m_at, t.data(), t.size());
        m_at += t.size();
    }
    // A count: as "%ld" writes it.
    void whole(long v) {
        room(24);
        if (v >= 0 && v < 10) {  // bar counts, mostly
            *m_at++ = static_cast<char>('0' + v);
            return;
        }
        m_at = std::to_chars(m_at, m_at + 24, v).ptr;
    }
    // As "%.17g" writes it: whole numbers (the many zeros) as their digits.
    void number(double v) {
        room(vorn::kG17Room);
        if (std::trunc(v) == v && std::fabs(v) < 1e15) {
            if (std::signbit(v)) *m_at++ = '-';
            whole(static_cast<long>(std::fabs(v)));
            return;
        }
        m_at = vorn::write_g17(m_at, v);
    }

private:
    static constexpr size_t kRoom = 256;
    void room(size_t n) {
        if (static_cast<size_t>(m_buffer + sizeof m_buffer - m_at) < n) flush();
    }
    void flush() {
        m_out.append(m_buffer, static_cast<size_t>(m_at - m_buffer));
        m_at = m_buffer;
    }

    std::string& m_out;
    char m_buffer[kRoom + 64];
    char* m_at = m_buffer;
};

bool to_long(const CString& text, long& v) { return text_to_long(text.str(), v); }

bool to_double(const CString& text, double& v) { return text_to_double(text.str(), v); }

// The same from a view: from_chars when it takes the whole field, else the
// reading above (a sign '+', blanks around the number).
bool to_long(std::string_view text, long& v) {
    // A few digits (the bar counts, mostly one digit): read here.
    if (!text.empty() && text.size() <= 9) {
        long digits = 0;
        size_t i = 0;
        for (; i < text.size(); ++i) {
            const unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
            if (d > 9) break;
            digits = digits * 10 + static_cast<long>(d);
        }
        if (i == text.size()) {
            v = digits;
            return true;
        }
    }
    long x = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
    if (r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty()) {
        v = x;
        return true;
    }
    return to_long(CString(text), v);
}

bool to_double(std::string_view text, double& v) {
    // A plain decimal ("11.613", "0"): the same value, read more quickly.
    if (read_plain_decimal(text, v)) return true;
    double x = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
    if (r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty() && std::isfinite(x)) {
        v = x;
        return true;
    }
    return to_double(CString(text), v);
}

}  // namespace

int CVORN_MemberRebar_BeamRC::is_empty() {
    for (const CKT_Beam_Section_Rebar_Core& c : mo_Core)
        if (c.mo_Group[0].inq_count() > 0 || c.mo_Group[1].inq_count() > 0 || !c.mo_Stirrup.is_empty()) return 0;
    return ml_Torsion_Num > 0 && ml_Torsion_Size >= 0 ? 0 : 1;
}

void CVORN_MemberRebar_BeamRC::reverse() { std::swap(mo_Core[0], mo_Core[2]); }

void CVORN_MemberRebar_BeamRC::copy_rebar(const CVORN_MemberRebar_BeamRC& other) {
    if (&other == this) return;
    for (int i = 0; i < 3; ++i) mo_Core[i] = other.mo_Core[i];
    ml_Torsion_Size = other.ml_Torsion_Size;
    ml_Torsion_Num = other.ml_Torsion_Num;
    md_Al = other.md_Al;
}

void CVORN_MemberRebar_BeamRC::copy_sets(const CVORN_MemberRebar_BeamRC& other) {
    if (&other == this) return;
    empty();
    for (CRecord* child : other.get_children()) {
        CRecord* twin = child ? child->duplicate() : nullptr;
        if (twin && !add_record(twin)) delete twin;
    }
}

void CVORN_MemberRebar_BeamRC::copy(CRecord* other) {
    CRecord::copy(other);
    auto* rebar = dynamic_cast<CVORN_MemberRebar_BeamRC*>(other);
    if (!rebar || rebar == this) return;
    copy_rebar(*rebar);
    copy_sets(*rebar);
}

void CVORN_MemberRebar_BeamRC::reset_data() {
    for (CKT_Beam_Section_Rebar_Core& c : mo_Core) c.reset();
    ml_Torsion_Size = -1;
    ml_Torsion_Num = 0;
    md_Al = 0.0;
}

void CVORN_MemberRebar_BeamRC::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kVersion;
        for (CKT_Beam_Section_Rebar_Core& c : mo_Core) c.Serialize(ar);
        ar << static_cast<int32_t>(ml_Torsion_Size) << static_cast<int32_t>(ml_Torsion_Num) << md_Al;
        return;
    }
    int32_t version = 0;
    ar >> version;
    if (version != kVersion) throw CString("CVORN_MemberRebar_BeamRC: unknown version");
    for (CKT_Beam_Section_Rebar_Core& c : mo_Core) c.Serialize(ar);
    int32_t size = 0, num = 0;
    ar >> size >> num >> md_Al;
    if (num < 0) throw CString("CVORN_MemberRebar_BeamRC: negative bar count");
    ml_Torsion_Size = size;
    ml_Torsion_Num = num;
}

void CVORN_MemberRebar_BeamRC::set_rebar_layers_equal(int group) {
    if (group < 0 || group > 1) return;
    long per_layer = 0;
    for (const CKT_Beam_Section_Rebar_Core& c : mo_Core) per_layer = std::max(per_layer, c.mo_Group[group].ml_Num[0]);
    if (per_layer < 1) return;
    for (CKT_Beam_Section_Rebar_Core& c : mo_Core) c.cal_longitude_rebar_multi_layerTB(group, per_layer);
}

void CVORN_MemberRebar_BeamRC::update_criticalx(CVORN_MemberRebar_BeamRC& into, const CVORN_MemberRebar_BeamRC& other,
                                                int reversed, int) {
    for (int i = 0; i < 3; ++i) {
        const CKT_Beam_Section_Rebar_Core& from = other.mo_Core[reversed ? 2 - i : i];
        for (int g = 0; g < 3; ++g) into.mo_Core[i].update_critical1(g, from);
        into.mo_Core[i].md_Av_s = std::max(into.mo_Core[i].md_Av_s, from.md_Av_s);
        into.mo_Core[i].md_At_s = std::max(into.mo_Core[i].md_At_s, from.md_At_s);
        into.mo_Core[i].md_Avtt_s = std::max(into.mo_Core[i].md_Avtt_s, from.md_Avtt_s);
    }
    const double mine = into.ml_Torsion_Num * REBAR_AREA(into.ml_Torsion_Size);
    const double theirs = other.ml_Torsion_Num * REBAR_AREA(other.ml_Torsion_Size);
    if (theirs > mine) {
        into.ml_Torsion_Size = other.ml_Torsion_Size;
        into.ml_Torsion_Num = other.ml_Torsion_Num;
    }
    into.md_Al = std::max(into.md_Al, other.md_Al);
}

CString CVORN_MemberRebar_BeamRC::inq_talm_text() const {
    std::string out;
    out.reserve(256);
    append_talm_text(out);
    return CString(std::move(out));
}

void CVORN_MemberRebar_BeamRC::append_talm_text(std::string& out) const {
    RowText row(out);
    auto bar = [&row](long size) { row.text(bar_name(size).view()); };
    for (int g = 0; g < 2; ++g) {
        row.text(g == 0 ? "T" : "B");
        for (const CKT_Beam_Section_Rebar_Core& c : mo_Core) {
            row.text("  ");
            const CKT_Beam_Rebar_Group& grp = c.mo_Group[g];
            bar(grp.ml_Size);
            for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
                row.text(" ");
                row.whole(grp.ml_Num[k]);
                // An inner layer of a size of its own: "count:bar".
                if (k > 0 && grp.size_of(k) != grp.ml_Size) {
                    row.text(":");
                    bar(grp.size_of(k));
                }
            }
        }
        row.text("\n");
    }
    row.text("S");
    for (const CKT_Beam_Section_Rebar_Core& c : mo_Core) {
        row.text("  ");
        row.whole(c.mo_Stirrup.ml_Num);
        row.text(" ");
        bar(c.mo_Stirrup.ml_Size);
        row.text(" ");
        row.number(c.mo_Stirrup.md_Spacing);
    }
    row.text("\nA");
    for (const CKT_Beam_Section_Rebar_Core& c : mo_Core) {
        row.text("  ");
        row.number(c.md_As_Top);
        row.text(" ");
        row.number(c.md_As_Bot);
        row.text(" ");
        row.number(c.md_Avtt_s);
    }
    row.text("\nR");
    for (const CKT_Beam_Section_Rebar_Core& c : mo_Core) {
        row.text("  ");
        row.number(c.md_Av_s);
        row.text(" ");
        row.number(c.md_At_s);
    }
    row.text("\nW  ");
    bar(ml_Torsion_Size);
    row.text(" ");
    row.whole(ml_Torsion_Num);
    row.text(" ");
    row.number(md_Al);
    row.text("\n");
}

void CVORN_MemberRebar_BeamRC::write_talm(CStdioFile& file) { file.WriteString(inq_talm_text().GetString()); }

int CVORN_MemberRebar_BeamRC::read_talm_lines(const std::vector<CString>& lines) {
    if (lines.size() != 6) return 0;
    std::string_view rows[6];
    for (size_t i = 0; i < 6; ++i) rows[i] = lines[i].view();
    Values values;
    if (!parse_talm_rows(rows, values)) return 0;
    take(values);
    return 1;
}

namespace {

constexpr size_t kRows = 6;
constexpr const char* kTags[kRows] = {"T", "B", "S", "A", "R", "W"};
constexpr size_t kCounts[kRows] = {19, 19, 10, 10, 7, 4};
constexpr size_t kMost = 19;  // the most fields of a row
static_assert(*std::max_element(std::begin(kCounts), std::end(kCounts)) == kMost);

template <class Real>
bool read_fields(size_t i, const std::string_view* fields, BarIds& bars, CVORN_MemberRebar_BeamRC::Values& out,
                 Real&& real);

// Row i of a member's rows into what it gives of out: false when it does not
// read (its fields not its count, its tag not its own, a field in error).
// Every field of out is given by exactly one row. Its figures are read by
// real(text, value), as to_double reads them.
template <class Real>
bool parse_row(size_t i, std::string_view text, BarIds& bars, CVORN_MemberRebar_BeamRC::Values& out, Real&& real) {
    // The views are left unset until the split sets them: only a row with
    // all its fields is read from (some twenty thousand members' rows in a
    // big building's file).
    union Views {
        Views() {}
        std::string_view at[kMost];
    } fields;
    std::vector<CString> held;
    const size_t n = row_fields(text, held, fields.at, kCounts[i]);
    if (n != kCounts[i] || fields.at[0] != std::string_view(kTags[i])) return false;
    // The names of a row in quotes live in held, only until this returns:
    // none of them is kept for the rows after it.
    BarIds own;
    if (!held.empty()) return read_fields(i, fields.at, own, out, real);
    return read_fields(i, fields.at, bars, out, real);
}

// The fields of row i (its tag first) into what they give of out.
template <class Real>
bool read_fields(size_t i, const std::string_view* fields, BarIds& bars, CVORN_MemberRebar_BeamRC::Values& out,
                 Real&& real) {
    auto f = [&](size_t k) { return fields[k]; };
    CKT_Beam_Section_Rebar_Core* cores = out.cores;
    switch (i) {
        case 0:
        case 1:
            for (int c = 0; c < 3; ++c) {
                const size_t at = 1 + 6 * static_cast<size_t>(c);
                CKT_Beam_Rebar_Group& grp = cores[c].mo_Group[i];
                if (!bars.find(f(at), grp.ml_Size)) return false;
                grp.clear_layer_sizes();
                for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
                    std::string_view count = f(at + 1 + static_cast<size_t>(k));
                    // An inner layer's own size after the count ("2:#6").
                    const size_t colon = k > 0 ? count.find(':') : std::string_view::npos;
                    long size = -1;
                    if (colon != std::string_view::npos) {
                        if (!bars.find(count.substr(colon + 1), size) || size < 0) return false;
                        count = count.substr(0, colon);
                    }
                    if (!to_long(count, grp.ml_Num[k]) || grp.ml_Num[k] < 0) return false;
                    if (size >= 0) grp.set_size_of(k, size);
                }
            }
            return true;
        case 2:
            for (size_t c = 0; c < 3; ++c) {
                CVORN_Stirrup& s = cores[c].mo_Stirrup;
                if (!to_long(f(1 + 3 * c), s.ml_Num) || !bars.find(f(2 + 3 * c), s.ml_Size) ||
                    !real(f(3 + 3 * c), s.md_Spacing))
                    return false;
            }
            return true;
        case 3:
            for (size_t c = 0; c < 3; ++c)
                if (!real(f(1 + 3 * c), cores[c].md_As_Top) || !real(f(2 + 3 * c), cores[c].md_As_Bot) ||
                    !real(f(3 + 3 * c), cores[c].md_Avtt_s))
                    return false;
            return true;
        case 4:
            for (size_t c = 0; c < 3; ++c)
                if (!real(f(1 + 2 * c), cores[c].md_Av_s) || !real(f(2 + 2 * c), cores[c].md_At_s)) return false;
            return true;
        default:
            return bars.find(f(1), out.torsion_size) && to_long(f(2), out.torsion_num) && out.torsion_num >= 0 &&
                   real(f(3), out.al);
    }
}

// What row i gives of a member's values, copied.
void copy_row(size_t i, const CVORN_MemberRebar_BeamRC::Values& from, CVORN_MemberRebar_BeamRC::Values& to) {
    for (size_t c = 0; c < 3; ++c) {
        const CKT_Beam_Section_Rebar_Core& a = from.cores[c];
        CKT_Beam_Section_Rebar_Core& b = to.cores[c];
        switch (i) {
            case 0:
            case 1:
                b.mo_Group[i] = a.mo_Group[i];
                break;
            case 2:
                b.mo_Stirrup = a.mo_Stirrup;
                break;
            case 3:
                b.md_As_Top = a.md_As_Top;
                b.md_As_Bot = a.md_As_Bot;
                b.md_Avtt_s = a.md_Avtt_s;
                break;
            case 4:
                b.md_Av_s = a.md_Av_s;
                b.md_At_s = a.md_At_s;
                break;
            default:
                break;
        }
    }
    if (i == 5) {
        to.torsion_size = from.torsion_size;
        to.torsion_num = from.torsion_num;
        to.al = from.al;
    }
}

}  // namespace

int CVORN_MemberRebar_BeamRC::parse_talm_rows(const std::string_view (&rows)[6], Values& out) {
    BarIds bars;
    auto real = [](std::string_view text, double& v) { return to_double(text, v); };
    for (size_t i = 0; i < kRows; ++i)
        if (!parse_row(i, rows[i], bars, out, real)) return 0;
    return 1;
}

int CVORN_MemberRebar_BeamRC::first_unread_talm_row(const std::vector<CString>& lines, const char*& tag) {
    tag = kTags[0];
    if (lines.size() != kRows) return 0;
    Values values;
    BarIds bars;
    auto real = [](std::string_view text, double& v) { return to_double(text, v); };
    for (size_t i = 0; i < kRows; ++i)
        if (!parse_row(i, lines[i].view(), bars, values, real)) {
            tag = kTags[i];
            return static_cast<int>(i);
        }
    return -1;
}

int CVORN_MemberRebar_BeamRC::Rows_Reader::parse(const std::string_view (&rows)[6], Values& out) {
    BarIds bars;
    for (size_t i = 0; i < kRows; ++i) {
        if (mb_Read[i] && rows[i] == mo_Rows[i].view()) {
            copy_row(i, mo_Values, out);
            continue;
        }
        auto real = [](std::string_view text, double& v) { return to_double(text, v); };
        if (!parse_row(i, rows[i], bars, out, real)) return 0;
        // Kept as the row that reads so (a row in error is read again).
        mo_Rows[i] = CString(rows[i]);
        copy_row(i, out, mo_Values);
        mb_Read[i] = true;
    }
    return 1;
}

const CVORN_MemberRebar_BeamRC::Values* CVORN_MemberRebar_BeamRC::Rows_Reader::read(
    const std::string_view (&rows)[6]) {
    // The six rows one after another, each after its length, name the
    // member's text.
    mo_Key.clear();
    for (const std::string_view& row : rows) {
        mo_Key.append(std::to_string(row.size()));
        mo_Key.push_back(':');
        mo_Key.append(row);
    }
    if (auto known = mo_Known.find(mo_Key); known != mo_Known.end()) return known->second;
    if (mn_KeptFree == 0) {
        mo_Kept.push_back(std::make_unique<Values[]>(kKeptBlock));
        mn_KeptFree = kKeptBlock;
    }
    Values& values = mo_Kept.back()[kKeptBlock - mn_KeptFree];
    if (!parse(rows, values)) {
        // Made again for the next member (parse may have set some fields).
        values = Values();
        return nullptr;
    }
    --mn_KeptFree;
    mo_Known.emplace(mo_Key, &values);
    return &values;
}

void CVORN_MemberRebar_BeamRC::take(const Values& values) {
    for (int c = 0; c < 3; ++c) mo_Core[c] = values.cores[c];
    ml_Torsion_Size = values.torsion_size;
    ml_Torsion_Num = values.torsion_num;
    md_Al = values.al;
}

int CVORN_MemberRebar_BeamRC::read_talm(CVORN_Ctl_CStdioFile& file) {
    std::vector<CString> lines(6);
    for (CString& line : lines)
        if (!file.read_string(line)) return 0;
    return read_talm_lines(lines);
}
