/*
 * Lists the tables of an Access database and reads their rows, with libmdb kept to a child
 * process. The same source holds both ends: open and rows start the reader through run_reader and
 * collect its standard output, while reader_main, inside the child, calls mdb_list and mdb_rows
 * and writes the answer. Both sides share one length-prefixed text form, so put_text and
 * reader_main must change together with AnswerReader, read_tables and read_rows. Each request is a
 * new process that lists the database afresh; a table is therefore asked for by index and name
 * together. An answer counts only when the reader exits with 0 and the text parses to its last
 * byte.
 */
#include "CKT_AdoMdbFile.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

// glib first: the library's header uses its types without including it.
#include <glib.h>
#include <mdbtools.h>

extern char** environ;

// The database as libmdb reads it, in the reader process only.
struct MdbReading {
    // Owned: closed by the destructor, and null until mdb_open succeeds.
    MdbHandle* mdb = nullptr;
    // Pointers taken from mdb's catalog, so they are used only while mdb is open. entries[i] and
    // tables[i] must describe the same table, since mdb_rows takes one index for both.
    std::vector<MdbCatalogEntry*> entries;  // of tables, same order
    std::vector<CKT_AdoMemoryTable> tables;
    ~MdbReading() {
        if (mdb) mdb_close(mdb);
    }
};

namespace {

// The field type as the database's own tool names it.
const char* type_name(int type) {
    // The name travels to the caller as text in CKT_AdoMemoryTable::types; a type without a case
    // here still gets a name, so its table is listed all the same.
    switch (type) {
        case MDB_BOOL: return "Boolean";
        case MDB_BYTE: return "Byte";
        case MDB_INT: return "Integer";
        case MDB_LONGINT: return "Long Integer";
        case MDB_MONEY: return "Currency";
        case MDB_FLOAT: return "Single";
        case MDB_DOUBLE: return "Double";
        case MDB_DATETIME: return "DateTime";
        case MDB_BINARY: return "Binary";
        case MDB_TEXT: return "Text";
        case MDB_OLE: return "OLE";
        case MDB_MEMO: return "Memo";
        case MDB_REPID: return "Replication ID";
        case MDB_NUMERIC: return "Numeric";
        case MDB_COMPLEX: return "Complex";
        default: return "Unknown";
    }
}

// Whether the file starts as an Access database does: a Jet or ACE
// signature after the first four bytes.
bool has_access_signature(const CString& path) {
    FILE* f = std::fopen(path.GetString(), "rb");
    if (!f) return false;
    char head[32] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // The comparisons below look at bytes 4 to 18, so 24 bytes read are more than enough for them;
    // a shorter file is turned down before that.
    if (n < 24) return false;
    return std::memcmp(head + 4, "Standard Jet DB", 15) == 0 || std::memcmp(head + 4, "Standard ACE DB", 15) == 0;
}

}  // namespace

namespace {

// ---- the reader process: libmdb ------------------------------------------------------------

// Opens the database and lists its user tables with their fields; 0 with
// error naming the file.
int mdb_list(const CString& path, MdbReading& h, CString& error) {
    h.mdb = mdb_open(path.GetString(), MDB_NOFLAGS);
    if (!h.mdb) {
        error = CString("cannot open database ") + path + ": not an Access database";
        return 0;
    }
    // libmdb hands values over as text, so the formats are set before any row is read: a date
    // comes out as "2024-03-05 14:30:00", a Boolean as a digit and not a word.
    mdb_set_date_fmt(h.mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(h.mdb);
    if (!mdb_read_catalog(h.mdb, MDB_TABLE)) {
        error = CString("cannot open database ") + path + ": its list of tables cannot be read";
        return 0;
    }
    for (unsigned int i = 0; i < h.mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h.mdb->catalog, i));
        // Skipped entries take no place in the list, so a table's index counts user tables only
        // and is not its position in the catalog.
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
        MdbTableDef* def = mdb_read_table(entry);
        if (!def) {
            error = CString("cannot read table [") + CString(entry->object_name) + "] of " + path;
            // One unreadable table fails the whole listing; no shortened list is passed on, in
            // which later tables would have moved to other indexes.
            return 0;
        }
        if (!mdb_read_columns(def)) {
            mdb_free_tabledef(def);
            error = CString("cannot read the fields of table [") + CString(entry->object_name) + "] of " + path;
            return 0;
        }
        CKT_AdoMemoryTable t;
        t.name = entry->object_name;
        for (unsigned int c = 0; c < def->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
            t.columns.emplace_back(col->name);
            t.types.emplace_back(type_name(col->col_type));
        }
        mdb_free_tabledef(def);
        // Pushed as a pair, and only after the fields are read, which keeps tables and entries in
        // step.
        h.tables.push_back(std::move(t));
        h.entries.push_back(entry);
    }
    return 1;
}

// Reads the rows of table `index` of a listed database; 0 with error naming
// file and table.
int mdb_rows(const CString& path, MdbReading& h, size_t index, CString& error) {
    CKT_AdoMemoryTable& t = h.tables[index];
    // Common exit for failures: sets the error, drops rows already collected and gives the 0 that
    // mdb_rows returns.
    auto fail = [&](const char* why) {
        error = CString("cannot read table [") + t.name + "] of " + path + ": " + why;
        t.rows.clear();
        return 0;
    };
    MdbHandle* mdb = h.mdb;
    MdbTableDef* def = mdb_read_table(h.entries[index]);
    if (!def) return fail("its header cannot be read");
    // Frees the table definition on every way out below, the early returns through fail included.
    struct Free {
        MdbTableDef* d;
        ~Free() { mdb_free_tabledef(d); }
    } free_def{def};
    // The definition is read anew here, so its field count is checked against the listing; the
    // answer's rows must have exactly as many values as the listed table has fields.
    if (!mdb_read_columns(def) || def->num_cols != t.columns.size()) return fail("its fields cannot be read");
    const size_t bind_size = mdb->bind_size;
    const size_t n = def->num_cols;
    // Sized in full before binding: libmdb keeps the addresses of each buffer and length and
    // writes to them on every fetch, so none of these vectors may grow or be replaced until the
    // last row is read.
    std::vector<std::vector<char>> buffers(n, std::vector<char>(bind_size + 1));
    std::vector<int> lengths(n, 0);
    std::vector<bool> ole(n, false);
    for (size_t c = 0; c < n; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
        ole[c] = col->col_type == MDB_OLE;  // binary: kept as its size in bytes
        // libmdb numbers bound columns from 1, the vectors here from 0.
        if (mdb_bind_column(def, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]) < 0)
            return fail("a field cannot be bound");
    }
    mdb_rewind_table(def);
    t.rows.clear();
    while (mdb_fetch_row(def)) {
        std::vector<CString> row;
        row.reserve(n);
        for (size_t c = 0; c < n; ++c) {
            if (ole[c]) {
                // A length of 1200 becomes the text "1200"; a length of 0 becomes an empty value,
                // not "0".
                row.emplace_back(lengths[c] > 0 ? std::to_string(lengths[c]) : std::string());
                continue;
            }
            // Takes the length libmdb reported, not a terminating zero, and caps it at bind_size
            // so the copy stays inside the buffer. Zero or a negative length gives an empty value.
            const size_t len = lengths[c] > 0 ? std::min(static_cast<size_t>(lengths[c]), bind_size) : 0;
            row.emplace_back(std::string(buffers[c].data(), len));
        }
        t.rows.push_back(std::move(row));
    }
    return 1;
}

// ---- what passes between the processes ---------------------------------------------------
//
// Every answer begins "VORN-MDB 1\n" and ends "END\n". A text is written
// "<bytes>:<text>" (its length in bytes, then the bytes, any of them).
//   tables: "T <tables>\n", then per table: <name> " " <fields> "\n", then
//           per field <name> <type> "\n".
//   rows:   "R <rows> <fields>\n", then per row its values and "\n".
//   error:  "E " <text> "\n" (the reader then ends with status 1).

const char* const MAGIC = "VORN-MDB 1\n";

// "Name" becomes "4:Name" and an empty text "0:". Because the length comes first, line ends,
// colons and digits inside a text need no escaping.
void put_text(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out.append(text.data(), text.size());
}

// Reads an answer; false at the first byte out of its form.
class AnswerReader {
public:
    // Only a view is kept: the answer's string must outlive the AnswerReader and stay unchanged
    // meanwhile.
    explicit AnswerReader(std::string_view data) : m_data(data) {}
    bool expect(std::string_view text) {
        // Near the end substr yields fewer bytes than asked for, which compare unequal, so a cut
        // answer fails here without reading past it. The position moves only on a match.
        if (m_data.substr(m_at, text.size()) != text) return false;
        m_at += text.size();
        return true;
    }
    bool number(size_t& value) {
        value = 0;
        const size_t from = m_at;
        while (m_at < m_data.size() && m_data[m_at] >= '0' && m_data[m_at] <= '9') {
            // Checked before multiplying: up to this limit value * 10 + 9 still fits in size_t, so
            // a long run of digits is refused and does not wrap round.
            if (value > (SIZE_MAX - 9) / 10) return false;
            value = value * 10 + static_cast<size_t>(m_data[m_at++] - '0');
        }
        // At least one digit is needed; an empty number is an error, not 0.
        return m_at > from;
    }
    bool text(CString& value) {
        size_t n = 0;
        // Compared by subtraction, as m_at + n could overflow. With "9:Beam" only 4 bytes follow
        // the colon, so the text is refused.
        if (!number(n) || !expect(":") || n > m_data.size() - m_at) return false;
        value = std::string(m_data.substr(m_at, n));
        m_at += n;
        return true;
    }
    // A count whose items take at least `each` bytes each: never more than
    // the answer can hold.
    bool count(size_t& value, size_t each) { return number(value) && value <= (m_data.size() - m_at) / each; }
    bool at_end() const { return m_at == m_data.size(); }

private:
    std::string_view m_data;
    // Never passes m_data.size(): each step forward is checked against the bytes left, and the
    // subtractions in text and count rely on it.
    size_t m_at = 0;
};

// Parses the answer to "tables". A failure part way leaves the tables parsed so far in the list,
// so the caller must discard it when this returns false.
bool read_tables(std::string_view data, std::vector<CKT_AdoMemoryTable>& tables) {
    AnswerReader r(data);
    size_t count = 0;
    // The shortest table is "0: 0\n", 5 bytes. With 50 bytes left, a count above 10 is refused
    // before the loop starts.
    if (!r.expect(MAGIC) || !r.expect("T ") || !r.count(count, 5) || !r.expect("\n")) return false;
    tables.clear();
    for (size_t i = 0; i < count; ++i) {
        CKT_AdoMemoryTable t;
        size_t fields = 0;
        // The shortest field is "0:0:\n", again 5 bytes.
        if (!r.text(t.name) || !r.expect(" ") || !r.count(fields, 5) || !r.expect("\n")) return false;
        for (size_t f = 0; f < fields; ++f) {
            CString name, type;
            if (!r.text(name) || !r.text(type) || !r.expect("\n")) return false;
            t.columns.push_back(name);
            t.types.push_back(type);
        }
        tables.push_back(std::move(t));
    }
    // END followed by nothing proves the answer is whole: one cut off earlier lacks it, and extra
    // bytes after it are refused as well.
    return r.expect("END\n") && r.at_end();
}

// Parses the answer to "rows"; fields is the count the caller has from the listing, and an answer
// stating another is refused. As in read_tables, rows may be partly filled when this returns
// false.
bool read_rows(std::string_view data, size_t fields, std::vector<std::vector<CString>>& rows) {
    AnswerReader r(data);
    size_t count = 0, columns = 0;
    if (!r.expect(MAGIC) || !r.expect("R ") || !r.count(count, 1) || !r.expect(" ") || !r.number(columns) ||
        columns != fields || !r.expect("\n"))
        return false;
    rows.clear();
    // count was capped at one row per remaining byte (a row has at least its line end), so a false
    // number cannot ask for more rows than the answer has bytes.
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::vector<CString> row(fields);
        for (CString& v : row)
            if (!r.text(v)) return false;
        if (!r.expect("\n")) return false;
        rows.push_back(std::move(row));
    }
    return r.expect("END\n") && r.at_end();
}

// The error text of an error answer; empty for any other.
CString error_text(std::string_view data) {
    // An empty or cut answer, or one of tables or rows, gives no text; run_reader then reports the
    // exit status instead.
    AnswerReader r(data);
    CString text;
    if (r.expect(MAGIC) && r.expect("E ") && r.text(text)) return text;
    return {};
}

// ---- the reading program -------------------------------------------------------------------

std::mutex g_reader_mutex;
// Read and written under g_reader_mutex only; empty means none was set.
std::string g_reader_program;

std::string reader_program() {
    // Asked on each run, and a variable set to nothing counts as not set.
    if (const char* set = std::getenv("VORN_MDB_READER"); set && *set) return set;
    {
        std::lock_guard<std::mutex> lock(g_reader_mutex);
        if (!g_reader_program.empty()) return g_reader_program;
    }
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "talm";
    return (self.parent_path() / "talm").string();
}

// Runs the reader on the database with the request's words; its answer in
// out. 0 with error when it cannot start, ends by a signal or with a status
// other than 0 (its own error text when it gave one).
int run_reader(const CString& path, const std::vector<std::string>& request, std::string& out, CString& error) {
    const std::string program = reader_program();
    std::vector<std::string> words{program, "--read-mdb", path.str()};
    words.insert(words.end(), request.begin(), request.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the spawn.
    // The program is started directly with these words, so spaces or quotes in the path need no
    // escaping.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile; a stray copy of the
    // write end would hold off the end of file awaited below. The duplicate made on descriptor 1
    // does not carry the flag, so the reader keeps its output.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = CString("cannot read database ") + path + ": no pipe to its reader (" + std::strerror(errno) + ")";
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // libmdb's own warnings would mix with the program's messages.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not report through errno, hence
    // strerror(started) below.
    const int started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (started != 0) {
        ::close(fds[0]);
        error = CString("cannot read database ") + path + ": its reader " + CString(program) + " does not start (" +
                std::strerror(started) + ")";
        return 0;
    }
    out.clear();
    char buffer[65536];
    // Reads to end of file before waiting for the process: a reader with more to write than the
    // pipe holds would block, and waiting first would hang both. The end of file arrives only
    // because this process has closed its own copy of fds[1].
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    ::close(fds[0]);
    int status = 0;
    // Collects the exit status, which also keeps the ended reader from staying behind as a zombie;
    // an interrupted wait is taken up again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = CString("cannot read database ") + path + ": its reader is lost";
            return 0;
        }
    }
    if (WIFSIGNALED(status)) {
        CString text;
        text.Format("cannot read database %s: its reader ended on signal %d (%s): the file is damaged",
                    path.GetString(), WTERMSIG(status), strsignal(WTERMSIG(status)));
        error = text;
        return 0;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = error_text(out);
        // Errors from mdb_list and mdb_rows already name the path and pass unchanged; one that
        // does not, such as the usage text, gets it put in front.
        if (!error.IsEmpty() && error.Find(path) < 0) error = CString("cannot read database ") + path + ": " + error;
        if (error.IsEmpty()) {
            CString text;
            text.Format("cannot read database %s: its reader ended with status %d", path.GetString(),
                        WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            error = text;
        }
        return 0;
    }
    return 1;
}

}  // namespace

CKT_AdoMdbFile::~CKT_AdoMdbFile() = default;

// Applies to readers started from now on; VORN_MDB_READER still goes before it.
void CKT_AdoMdbFile::set_reader_program(const CString& program) {
    std::lock_guard<std::mutex> lock(g_reader_mutex);
    g_reader_program = program.str();
}

std::unique_ptr<CKT_AdoMdbFile> CKT_AdoMdbFile::open(const CString& path, CString& error) {
    struct stat st {};
    if (::stat(path.GetString(), &st) != 0) {
        error = CString("cannot open database ") + path + ": no such file";
        return nullptr;
    }
    // Comes before the signature check, which opens the file: opening a named pipe for reading
    // would block until something writes to it. stat follows links, so a link to a regular file
    // passes.
    if (!S_ISREG(st.st_mode)) {
        error = CString("cannot open database ") + path + ": not a regular file";
        return nullptr;
    }
    if (!has_access_signature(path)) {
        error = CString("cannot open database ") + path + ": not an Access database";
        return nullptr;
    }
    // Pages are 2 KB (Jet 3) or 4 KB; a file cut inside its first pages
    // has no catalog to read.
    if (st.st_size < 4096 * 2) {
        error = CString("cannot open database ") + path + ": the file is cut short";
        return nullptr;
    }
    std::string answer;
    if (!run_reader(path, {"tables"}, answer, error)) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<CKT_AdoMdbFile> file(new CKT_AdoMdbFile());
    file->mo_Path = path;
    if (!read_tables(answer, file->mo_Tables)) {
        error = CString("cannot open database ") + path + ": its reader's answer is not complete";
        return nullptr;
    }
    // One flag per table, none loaded yet. The list keeps its size from here on, so pointers given
    // out by rows stay good as long as this object lives.
    file->mo_Loaded.assign(file->mo_Tables.size(), false);
    return file;
}

const CKT_AdoMemoryTable* CKT_AdoMdbFile::rows(size_t index, CString& error) {
    if (index >= mo_Tables.size()) return nullptr;
    CKT_AdoMemoryTable& t = mo_Tables[index];
    if (mo_Loaded[index]) return &t;
    std::string answer;
    // The name goes along with the index so that the reader, which lists the file again, can
    // refuse if that index is now another table.
    if (!run_reader(mo_Path, {"rows", std::to_string(index), t.name.str()}, answer, error)) {
        t.rows.clear();
        return nullptr;
    }
    if (!read_rows(answer, t.columns.size(), t.rows)) {
        error = CString("cannot read table [") + t.name + "] of " + mo_Path + ": its reader's answer is not complete";
        // read_rows may have stored some rows before it failed; they are dropped so that tables()
        // shows no half-read table.
        t.rows.clear();
        return nullptr;
    }
    // Set only after a complete answer, so a failed read is tried again on the next call.
    mo_Loaded[index] = true;
    return &t;
}

int CKT_AdoMdbFile::reader_main(int argc, char** argv, std::string& out) {
    out = MAGIC;
    // Starts the answer over, dropping whatever was written, so that an error answer holds the
    // error alone; the 1 is the process's exit status.
    auto refuse = [&](const CString& text) {
        out = MAGIC;
        out += "E ";
        put_text(out, text.view());
        out += "\n";
        return 1;
    };
    if (argc < 2) return refuse("usage: --read-mdb <database> tables | rows <index> <name>");
    const CString path = argv[0];
    const std::string what = argv[1];
    MdbReading h;
    CString error;
    // Needed for "rows" too: the index has a meaning only within this list.
    if (!mdb_list(path, h, error)) return refuse(error);
    if (what == "tables" && argc == 2) {
        out += "T " + std::to_string(h.tables.size()) + "\n";
        for (const CKT_AdoMemoryTable& t : h.tables) {
            put_text(out, t.name.view());
            out += " " + std::to_string(t.columns.size()) + "\n";
            for (size_t c = 0; c < t.columns.size(); ++c) {
                put_text(out, t.columns[c].view());
                // No separator is needed between name and type, as each carries its length:
                // "4:Name4:Text".
                put_text(out, t.types[c].view());
                out += "\n";
            }
        }
        out += "END\n";
        return 0;
    }
    if (what == "rows" && argc == 4) {
        char* end = nullptr;
        // end must reach the end of the word, so "3x" is refused and not taken as 3.
        const unsigned long index = std::strtoul(argv[2], &end, 10);
        // The table is named as well: the list must be the one the caller has.
        if (!end || *end || index >= h.tables.size() || h.tables[index].name.str() != argv[3])
            return refuse(CString("cannot read database ") + path + ": no table [" + argv[3] + "]");
        if (!mdb_rows(path, h, index, error)) return refuse(error);
        const CKT_AdoMemoryTable& t = h.tables[index];
        // The row count comes first, which is why mdb_rows collects the whole table before
        // anything is written: 2 rows of 3 fields begin "R 2 3".
        out += "R " + std::to_string(t.rows.size()) + " " + std::to_string(t.columns.size()) + "\n";
        for (const std::vector<CString>& row : t.rows) {
            for (const CString& v : row) put_text(out, v.view());
            out += "\n";
        }
        out += "END\n";
        return 0;
    }
    return refuse("usage: --read-mdb <database> tables | rows <index> <name>");
}
