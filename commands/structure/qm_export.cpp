/*
 * Turns a building model into up to six text parts (materials, stories, column rebars, beam
 * rebars, columns, beams) and provides the helpers that name and write the files. build_texts is
 * the entry point: it runs the chosen parts, and the records in them pass through append_record,
 * which converts the text to code page 950 and turns a failure into a QmExportError naming the
 * record. One failing record therefore ends the export with an exception instead of leaving a gap.
 * The texts use bare "\n" line ends until with_crlf is applied, and write_new_file creates a file
 * without ever replacing an existing one.
 */
#include "qm_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "collect_records.h"
#include "record_rules_guard.h"
#include "text_codec.h"

namespace vorn::qm {

// Declares the units that the numbers after it are in. It is joined to the parts without
// conversion, which works because it is plain ASCII.
const char* const kHeader = "unit.len=cm;\nunit.wt=kg;\nunit.ang=rad;\n\n";

// Keeps the record's name apart from the reason, so a caller can show the two separately.
QmExportError::QmExportError(const CString& record, const std::string& why)
    : std::runtime_error(why), m_record(record) {}

namespace {

// "<class> <story> <name>", the way a refusal names a record.
CString who(CRecord& record, CKT_Floor* story = nullptr) {
    CString text = record.GetRuntimeClass()->m_lpszClassName;
    if (story) text += " " + story->get_name();
    text += " " + record.get_name();
    return text;
}

// The UTF-8 text in code page 950; a character without a form there names
// the record.
std::string encoded(const CString& text, const CString& record) {
    try {
        return utf8_to_cp950(text.str());
    } catch (const CodecError& e) {
        // The codec's message does not know which record it was working on, so the name is
        // attached here.
        throw QmExportError(record, e.what());
    }
}

// One record's text appended to the part; whatever its writer throws names
// the record.
template <class Write>
void append_record(std::string& part, const CString& record, Write&& write) {
    // The record is written into its own string first. If the writer or the conversion throws,
    // part still ends with the previous complete record.
    CString text;
    try {
        write(text);
    } catch (const QmExportError&) {
        throw;
    } catch (const std::exception& e) {
        throw QmExportError(record, e.what());
    } catch (const CString& e) {
        throw QmExportError(record, e.str());
    } catch (...) {
        throw QmExportError(record, "unknown exception");
    }
    part += encoded(text, record);
}

// ---- materials ----------------------------------------------------------------------------

struct MaterialEntry {
    CKT_Material* material = nullptr;
    std::vector<CKT_Member_Line*> members;
};

// Sets the strength of the bar sizes ids; a size already at another
// strength takes the new one and is said once per material and kind.
void set_rows(RebarTable& table, const std::vector<long>& ids, double RebarRow::*slot, double value,
              int kind) {
    for (long id : ids) {
        // A bar id is used as the row index, so ids outside the active bar table are skipped.
        if (id < 0 || id >= static_cast<long>(table.rows.size())) continue;
        RebarRow& row = table.rows[static_cast<size_t>(id)];
        double& now = row.*slot;
        // Zero means no strength has been set yet. If size 3 is set to 4200 as a main bar and then
        // to 2800 as a tie, the row ends at 2800 and one warning appears; later clashes on the
        // same size and kind are silent, because the insert into said fails.
        if (now != 0.0 && now != value && table.said.insert({static_cast<size_t>(id), kind}).second) {
            CString text;
            text.Format("QM 材料 %s: %s %s 有兩種強度 %.0lf 與 %.0lf kgf/cm2 (主筋與箍筋), 檔案只能記一種: 取 %.0lf",
                        table.material.GetString(), kind == 0 ? "梁筋" : "柱筋", row.name.GetString(), now, value,
                        value);
            CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
        }
        now = value;
    }
}

// Gives unset rows a strength from their neighbours: a gap takes the value of the next set row
// after it, and rows past the last set one take that last value. {0, 4200, 0, 2800, 0} becomes
// {4200, 4200, 2800, 2800, 2800}.
void fill_column(std::vector<RebarRow>& rows, double RebarRow::*slot) {
    long last = -1;
    for (long i = static_cast<long>(rows.size()) - 1; i >= 0 && last < 0; --i)
        if (rows[static_cast<size_t>(i)].*slot != 0.0) last = i;
    // With no strength set at all there is nothing to spread, and the column stays zero.
    if (last < 0) return;
    const double tail = rows[static_cast<size_t>(last)].*slot;
    for (size_t i = static_cast<size_t>(last) + 1; i < rows.size(); ++i) rows[i].*slot = tail;
    // Going backwards, next holds the nearest strength already seen at a higher index.
    double next = tail;
    for (long i = last - 1; i >= 0; --i) {
        double& v = rows[static_cast<size_t>(i)].*slot;
        if (v != 0.0)
            next = v;
        else
            v = next;
    }
}

// ---- beam rebars ---------------------------------------------------------------------------

// The drawing unit in cm for the time of the listing, put back after.
class CentimetreUnit {
public:
    // The unit's name can only be read for the current unit, so the search switches through them
    // and stops with cm selected. If there is no cm unit, the earlier one is selected again and
    // the listing runs in it.
    explicit CentimetreUnit(CKT_DrawCtl_Beam* control) : m_control(control) {
        if (!m_control) return;
        CVORN_Unit& unit = m_control->get_unit();
        m_saved = unit.inq_current();
        for (long i = 0; i < unit.inq_count(); ++i) {
            unit.set_current(i);
            if (unit.get_name() == "cm") return;
        }
        unit.set_current(m_saved);
    }
    // Also runs when a span's writer throws, so a failed export does not leave the drawings in
    // another unit.
    ~CentimetreUnit() {
        if (m_control) m_control->get_unit().set_current(m_saved);
    }
    // A copy would restore the unit a second time, possibly while the first object still needs cm.
    CentimetreUnit(const CentimetreUnit&) = delete;
    CentimetreUnit& operator=(const CentimetreUnit&) = delete;

private:
    CKT_DrawCtl_Beam* m_control;
    long m_saved = 0;
};

std::string beam_rebars_text(CKT_Model& building) {
    std::string text = kHeader;
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    // A model without beam drawing control still gives a part holding just the header.
    if (!control) return text;
    // Has to live until the last span is listed, since the spans are written under the unit it
    // selects.
    CentimetreUnit unit(control);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control->get_DrawSheets_Beam(sheets);
    // A span is kept once per set of beams.
    std::set<std::vector<CKT_Beam_RC*>> seen;
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        std::vector<CKT_DrawBeams*> drawings;
        sheet->get_DrawBeams_by_location(drawings);
        for (CKT_DrawBeams* drawing : drawings) {
            std::vector<CKT_DrawSpan*> spans;
            drawing->get_DrawSpans(spans);
            for (CKT_DrawSpan* span : spans) {
                std::vector<CKT_Beam_RC*> beams;
                span->get_Beam_RCs(beams);
                // Sorting makes the key independent of the order in which a span returns its
                // beams, so {A, B} and {B, A} count as one set and the span is written once.
                std::sort(beams.begin(), beams.end());
                if (!seen.insert(beams).second) continue;
                CString record = CString("CKT_DrawSpan ") + span->get_group_name();
                append_record(text, record, [&](CString& out) { span->list_2_string(out); });
            }
        }
    }
    return text;
}

// ---- columns and beams ---------------------------------------------------------------------

template <class Member>
std::string members_text(const Options& options, const CRecords<Member*>& (*list)(CKT_Floor&), long naming,
                         long group_yes, long group_no) {
    std::string text;
    for (size_t s = 0; s < options.stories.size(); ++s) {
        // Stories and ticks run in parallel; a story without a matching tick counts as not ticked.
        if (s >= options.ticks.size() || !options.ticks[s]) continue;
        CKT_Floor* story = options.stories[s];
        const auto& members = list(*story).get_list();
        if (members.empty()) continue;
        // Each ticked story with members starts with its own header, so the units are repeated
        // through the part. The header appears even if the group filter then drops all the
        // members.
        text += kHeader;
        for (Member* member : members) {
            if (!member) continue;
            const bool grouped = member->get_mpGroup() != nullptr;
            // A member in a group is written only with group_yes set, one outside a group only
            // with group_no set. With group_yes 1 and group_no 0, just the grouped members appear.
            if (grouped ? !group_yes : !group_no) continue;
            if (naming != 0 && naming != 1) continue;
            append_record(text, who(*member, story), [&](CString& out) {
                // Naming 0 lists the member under its group name and 1 under its own; other values
                // were skipped above.
                if (naming == 0)
                    member->list_2_string_by_groupname(out);
                else
                    member->list_2_string(out);
                out += "\n";
            });
        }
    }
    return text;
}

// These two give the different getters one signature, which lets members_text take either as a
// plain function pointer.
const CRecords<CKT_Column*>& columns_of(CKT_Floor& story) { return story.get_Columns(); }
const CRecords<CKT_Beam*>& beams_of(CKT_Floor& story) { return story.get_Beams(); }

}  // namespace

// ---- materials ------------------------------------------------------------------------------

void RebarTable::set_beam_fy(const std::vector<long>& ids, double fy) {
    set_rows(*this, ids, &RebarRow::fy_beam, fy, 0);
}
// Side bars share the beam column of the table with main bars and ties. A size used in two of
// these roles with different strengths is thus reported by set_rows, and the later one stays.
void RebarTable::set_beam_fyt(const std::vector<long>& ids, double fy) {
    set_rows(*this, ids, &RebarRow::fy_beam, fy, 0);
}
void RebarTable::set_beam_fys(const std::vector<long>& ids, double fys) {
    set_rows(*this, ids, &RebarRow::fy_beam, fys, 0);
}
void RebarTable::set_column_fy(const std::vector<long>& ids, double fy) {
    set_rows(*this, ids, &RebarRow::fy_column, fy, 1);
}
void RebarTable::set_column_fys(const std::vector<long>& ids, double fys) {
    set_rows(*this, ids, &RebarRow::fy_column, fys, 1);
}

// Beam and column strengths are filled separately, so a size used only in columns takes its beam
// strength from neighbouring beam values.
void fill_gaps(std::vector<RebarRow>& rows) {
    fill_column(rows, &RebarRow::fy_beam);
    fill_column(rows, &RebarRow::fy_column);
}

CString material_record(const CKT_Material& material, const std::vector<RebarRow>& rows) {
    CString out;
    out += "class= CKT_Material_RC;\n";
    out.AppendFormat("name= %s;\n", material.get_name_output().GetString());
    out.AppendFormat("Weight= %.8lf;\n", material.get_Weight());
    out.AppendFormat("ConcFc= %.3lf;\n", material.get_fc());
    out += "\n";
    // Announces how many bar rows follow, so it must agree with the loop below.
    out.AppendFormat("line.fy=%ld;\n", static_cast<long>(rows.size()));
    out += "   Rebar     beam        column       slab       wall;\n";
    out += CString('-', 60) + ";\n";
    // The slab and wall columns have no strengths of their own in RebarRow and repeat the column
    // strength.
    for (const RebarRow& row : rows)
        out.AppendFormat("%8s= %10.3lf %10.3lf %10.3lf %10.3lf;\n", row.name.GetString(), row.fy_beam, row.fy_column,
                         row.fy_column, row.fy_column);
    out += "\n";
    return out;
}

std::string materials_text(CKT_Model& building) {
    std::string text = kHeader;
    // The entries keep the order of the model's material list, and the records come out in that
    // order.
    std::vector<MaterialEntry> entries;
    for (CKT_Material* material : building.get_Materials().get_list())
        if (material) entries.push_back(MaterialEntry{material, {}});
    // Finds the entry by pointer, not by name. A null material or one not in the model's list
    // gives null, and the member is then left out.
    auto entry_of = [&](CKT_Material* material) -> MaterialEntry* {
        if (!material) return nullptr;
        for (MaterialEntry& e : entries)
            if (e.material == material) return &e;
        return nullptr;
    };
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        if (!story) continue;
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (MaterialEntry* e = beam ? entry_of(beam->get_material()) : nullptr) e->members.push_back(beam);
        for (CKT_Column* column : story->get_Columns().get_list())
            if (MaterialEntry* e = column ? entry_of(column->get_material()) : nullptr) e->members.push_back(column);
    }
    const CVORN_RebarTable* bars = CVORN_RebarTableCtl::get()->get_active_table();
    // Each column's drawing comes from one walk over the column drawings.
    DrawColumns_Lookup_Scope lookup(building);
    for (MaterialEntry& e : entries) {
        // A material that no beam or column uses gets no record.
        if (e.members.empty()) continue;
        RebarTable table;
        table.material = e.material->get_name();
        // Rows are added in bar table order so that a row's index equals the bar id set_rows
        // expects. Without an active bar table there are no rows, and the strengths set below have
        // no effect.
        for (long i = 0; bars && i < bars->get_count(); ++i)
            table.rows.push_back(RebarRow{bars->get_bar(i)->name, 0, 0});
        const double fy = e.material->get_fy(), fys = e.material->get_fys();
        for (CKT_Member_Line* member : e.members) {
            std::vector<long> main, side, ties;
            // Only RC beams and columns carry bars here. Members of other classes, or RC members
            // without a drawing, add no strengths, though they still count as users of the
            // material.
            if (auto* beam = dynamic_cast<CKT_Beam_RC*>(member)) {
                CKT_DrawSpan* span = beam->get_DrawSpan_front();
                if (!span) continue;
                span->get_rebar_MTS(main, side, ties);
                table.set_beam_fy(main, fy);
                table.set_beam_fyt(side, fy);
                // Ties come after the main and side bars, so within one member a size used for
                // both ends with the tie strength fys.
                table.set_beam_fys(ties, fys);
            } else if (auto* column = dynamic_cast<CKT_Column_RC*>(member)) {
                CKT_DrawColumns* drawing = column->get_plot();
                if (!drawing) continue;
                drawing->get_rebar_MS(main, ties);
                table.set_column_fy(main, fy);
                table.set_column_fys(ties, fys);
            }
        }
        // Runs after all members are in, since a gap can be told from a set row only then.
        fill_gaps(table.rows);
        const CString record = CString("CKT_Material ") + e.material->get_name();
        append_record(text, record, [&](CString& out) { out += material_record(*e.material, table.rows); });
    }
    return text;
}

// ---- the texts ------------------------------------------------------------------------------

Texts build_texts(CKT_Model& building, const Options& options) {
    Texts texts;
    if (options.kinds[kMaterials]) texts.parts[kMaterials] = materials_text(building);
    // Without a ticked story the story part stays empty instead of holding a lone header.
    bool ticked = false;
    for (long t : options.ticks) ticked = ticked || t;
    if (options.kinds[kStories] && ticked) {
        std::string& text = texts.parts[kStories];
        text = kHeader;
        for (size_t s = 0; s < options.stories.size() && s < options.ticks.size(); ++s) {
            if (!options.ticks[s]) continue;
            CKT_Floor* story = options.stories[s];
            append_record(text, who(*story), [&](CString& out) { story->list_2_string(out); });
        }
    }
    if (options.kinds[kColumnRebars]) {
        std::string& text = texts.parts[kColumnRebars];
        text = kHeader;
        std::vector<CKT_DrawColumns*> drawings;
        {
            // The block limits the changed selection rule for column drawings to this one
            // collection; it is put back before the drawings are listed.
            record_rules_guard guard(RUNTIME_CLASS(CKT_DrawColumns), SELECT_RECORD_COLLECT, 1);
            collect_records_by_rules(&building, drawings);
        }
        for (CKT_DrawColumns* drawing : drawings)
            append_record(text, who(*drawing), [&](CString& out) { drawing->list_2_string(out); });
    }
    if (options.kinds[kBeamRebars]) texts.parts[kBeamRebars] = beam_rebars_text(building);
    if (options.kinds[kColumns])
        texts.parts[kColumns] = members_text<CKT_Column>(options, columns_of, options.column_naming,
                                                         options.column_group_yes, options.column_group_no);
    if (options.kinds[kBeams])
        texts.parts[kBeams] = members_text<CKT_Beam>(options, beams_of, options.beam_naming, options.beam_group_yes,
                                                     options.beam_group_no);
    return texts;
}

// ---- names and files ------------------------------------------------------------------------

CString default_name(const CString& document_path) {
    std::string name = document_path.str();
    const size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    for (const char* ext : {".talm", ".TALM", ".Trovane"}) {
        const size_t n = std::strlen(ext);
        if (name.size() >= n && name.compare(name.size() - n, n, ext) == 0) name.erase(name.size() - n);
    }
    return CString(name.c_str());
}

// An empty result means the name is accepted; otherwise the result is the message to show. The
// test for ".." covers the whole text, so "a..b" is refused too.
CString check_base_name(const CString& name) {
    const std::string text = name.str();
    if (text.find_first_of("/\\") != std::string::npos) return "檔名不可含路徑分隔字元 (/ 或 \\)";
    if (text.find("..") != std::string::npos) return "檔名不可含 \"..\"";
    return CString();
}

std::string join_path(const CString& folder, const std::string& file) {
    std::string path = folder.str();
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    // A folder made only of separators is the root: stripping emptied it, so the slash is put
    // back. "/" gives "/file", "a//" gives "a/file", and an empty folder gives the bare file name.
    if (path.empty() && !folder.IsEmpty()) return "/" + file;
    return path.empty() ? file : path + "/" + file;
}

std::string kind_file_name(Kind kind, const CString& name) {
    // Indexed by Kind, so the rows must stay in the order of that enum's values.
    static const char* const kParts[kKinds][2] = {
        {"inp-03-", "-materials.txt"}, {"inp-02-", "-floors.txt"},  {"inp-05-", "-column-rebars.txt"},
        {"inp-04-", "-beam-rebars.txt"}, {"inp-10-", "-columns.txt"}, {"inp-09-", "-beams.txt"},
    };
    return std::string(kParts[kind][0]) + name.str() + kParts[kind][1];
}

std::string whole_file_name(const CString& name) { return "inp-00-" + name.str() + "-全棟.txt"; }

// Tries "a.txt", then "a-1.txt", "a-2.txt" and so on. The name is only free at the moment of the
// check; if another program takes it before the write, write_new_file fails with exists set.
std::string free_path(const std::string& path) {
    std::error_code ec;
    // A path that cannot even be looked at is left to the write to refuse.
    if (!std::filesystem::exists(std::filesystem::path(path), ec) || ec) return path;
    std::string stem = path;
    if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ".txt") == 0) stem.erase(stem.size() - 4);
    for (long n = 1;; ++n) {
        const std::string next = stem + "-" + std::to_string(n) + ".txt";
        if (!std::filesystem::exists(std::filesystem::path(next), ec)) return next;
    }
}

// Apply it once only: a text that already has "\r\n" would come out with "\r\r\n". The reserve is
// an estimate, and the string still grows if lines are short.
std::string with_crlf(const std::string& text) {
    // Code page 950 has no "\n" inside a character: every one ends a line.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool write_new_file(const std::string& path, const std::string& bytes, std::string& error, bool* exists) {
    if (exists) *exists = false;
    // O_EXCL makes the check and the creation one step, so a file already at this path is neither
    // opened nor truncated.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Lets the caller tell a name that is already taken, where another name may help, from
        // other failures such as a missing folder.
        if (exists) *exists = errno == EEXIST;
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from done until all are
        // written.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before anything was written; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is taken before close and unlink, which may change errno. A write of
            // zero bytes sets no errno and is reported as EIO; the incomplete file is then
            // removed.
            error = std::strerror(n < 0 ? errno : EIO);
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Some write errors surface only at fsync or close, so both are checked before success is
    // reported. The file is closed even when fsync fails, and the fsync error is the one passed
    // on.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced || closed) {
        error = std::strerror(synced ? synced : closed);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace vorn::qm
