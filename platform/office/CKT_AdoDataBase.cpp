/*
 * Answers a small subset of SQL over tables of text held in memory or read from a file. Open drops
 * whatever was open, then tries the registered in-memory databases, text tables and finally an
 * Access file, so that one source serves the lookups and queries. Select splits the query into
 * tokens, checks its whole form, resolves the field names, filters and sorts pointers to rows, and
 * fills a record set that keeps its own row position. Open must succeed before a query can run.
 * Closing drops the tables and the field indexes together, because the indexes are keyed by table
 * address.
 */
#include "CKT_AdoDataBase.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "ascii_text.h"
#include "CKT_AdoMdbFile.h"

#include "string_helpers.h"

namespace {

// The mutex guards the map, not the tables: those are const behind shared pointers, so a database
// that is open keeps its set when the path is registered anew or removed.
struct MemoryRegistry {
    std::mutex mutex;
    std::map<CString, std::shared_ptr<const std::vector<CKT_AdoMemoryTable>>> databases;
};

// Built on the first call, so registrations made while other static objects are being constructed
// find it ready.
MemoryRegistry& registry() {
    static MemoryRegistry r;
    return r;
}

// The tokens of a query: words, bracketed names, quoted texts, numbers and
// the signs = ( ) , .
struct Token {
    // The kind keeps a bracketed name or a quoted text from being taken for a keyword: [Order] is
    // a name, Order a word.
    enum Kind { word, name, text, sign } kind;
    std::string value;
};

// Returns false for an unclosed bracket or quote and for a stray ']'; out may then hold the tokens
// found so far.
bool tokenize(std::string_view sql, std::vector<Token>& out) {
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '[') {
            const size_t close = sql.find(']', i);
            if (close == std::string_view::npos) return false;
            out.push_back({Token::name, std::string(sql.substr(i + 1, close - i - 1))});
            i = close + 1;
        } else if (c == '\'') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= sql.size()) return false;
                // Two quotes in a row stand for one and the text goes on; a single one ends it.
                // 'B''1' gives B'1, which undoes what sql_quote does.
                if (sql[i] == '\'') {
                    if (i + 1 < sql.size() && sql[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            out.push_back({Token::text, text});
        } else if (c == '=' || c == '(' || c == ')' || c == ',' || c == '.' || c == '*') {
            out.push_back({Token::sign, std::string(1, c)});
            ++i;
        } else {
            size_t j = i;
            // A dot right after a digit stays in the word, so 1.5 is one token, while the dot in
            // [T].F becomes a sign of its own.
            while (j < sql.size() && std::string_view(" \t\r\n[]'=(),*").find(sql[j]) == std::string_view::npos &&
                   !(sql[j] == '.' && !(j > i && sql[j - 1] >= '0' && sql[j - 1] <= '9')))
                ++j;
            if (j == i) return false;
            out.push_back({Token::word, std::string(sql.substr(i, j - i))});
            i = j;
        }
    }
    return true;
}

// An unsigned index of rows: field value -> rows holding it, in table order.
using RowIndex = std::unordered_map<std::string, std::vector<size_t>>;

// With text set the value is compared character by character; otherwise both sides are converted
// and compared as numbers.
struct Condition {
    std::string field;  // upper case
    std::string value;
    bool text = true;
};

}  // namespace

// The indexes built so far, per table and field.
struct CKT_AdoIndexCache {
    // The key holds the table's address and the column number, so the entries must go when the
    // tables do: a later table could be given the same address.
    std::map<std::pair<const CKT_AdoMemoryTable*, long>, RowIndex> indexes;
};

// Constructor and destructor stand here because the header only declares the index cache and the
// file class, and a unique_ptr needs the full type to delete its object.
CKT_AdoDataBase::CKT_AdoDataBase() : mp_Index(std::make_unique<CKT_AdoIndexCache>()) {}

CKT_AdoDataBase::~CKT_AdoDataBase() { Close(); }

// Text that is no number gives 0, just as a stored 0 does; is_number tells the two apart.
CKT_AdoField::operator double() const {
    double v = 0.0;
    return text_to_double(mo_Value.view(), v) ? v : 0.0;
}

bool CKT_AdoField::is_number() const {
    double v = 0.0;
    return text_to_double(mo_Value.view(), v);
}

// Takes over all four lists and stands on the first row. Field names are indexed in upper case,
// and emplace keeps the first of two equal names. Types and lines may be empty or shorter than the
// columns and rows; the readers check for that.
void CKT_AdoRecordSet::assign(std::vector<CString> columns, std::vector<std::vector<CString>> rows,
                              std::vector<CString> types, std::vector<long> lines) {
    mo_Columns = std::move(columns);
    mo_Types = std::move(types);
    mo_Rows = std::move(rows);
    mo_Lines = std::move(lines);
    mo_Column_Index.clear();
    for (size_t i = 0; i < mo_Columns.size(); ++i)
        mo_Column_Index.emplace(CString(upper_ascii(mo_Columns[i].view())), i);
    ml_Row = 0;
}

// A null field name is looked up as an empty one. A row shorter than the column list gives an
// empty value that still counts as present, since the field itself exists.
CKT_AdoField CKT_AdoRecordSet::operator[](const char* field) const {
    auto it = mo_Column_Index.find(CString(upper_ascii(field ? field : "")));
    if (it == mo_Column_Index.end() || ml_Row >= mo_Rows.size()) return CKT_AdoField();
    const std::vector<CString>& row = mo_Rows[ml_Row];
    return CKT_AdoField(it->second < row.size() ? row[it->second] : CString(), true,
                        it->second < mo_Types.size() ? mo_Types[it->second] : CString());
}

long CKT_AdoRecordSet::get_field_index(const char* field) const {
    auto it = mo_Column_Index.find(CString(upper_ascii(field ? field : "")));
    return it == mo_Column_Index.end() ? -1 : static_cast<long>(it->second);
}

// The reference points into the stored rows, or to a shared empty string for a bad column or a
// position past the end, so it holds only until the set is closed or filled again.
const CString& CKT_AdoRecordSet::get_value(long column) const {
    static const CString none;
    if (column < 0 || ml_Row >= mo_Rows.size()) return none;
    const std::vector<CString>& row = mo_Rows[ml_Row];
    return static_cast<size_t>(column) < row.size() ? row[static_cast<size_t>(column)] : none;
}

void CKT_AdoRecordSet::Close() {
    mo_Columns.clear();
    mo_Types.clear();
    mo_Column_Index.clear();
    mo_Rows.clear();
    mo_Lines.clear();
    ml_Row = 0;
}

// Closes first, so a failed Open leaves no database connected. The registry is asked before the
// disk: a registered path hides a file of the same name.
int CKT_AdoDataBase::Open(const char* path) {
    Close();
    const CString wanted(path ? path : "");
    {
        MemoryRegistry& r = registry();
        // The lock is held for the lookup only. Copying the shared pointer keeps the tables alive
        // after it is released.
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.databases.find(wanted);
        if (it != r.databases.end()) {
            mp_Tables = it->second;
            mo_Path = wanted;
            return 1;
        }
    }
    if (is_text_tables_file(wanted)) {
        auto tables = std::make_shared<std::vector<CKT_AdoMemoryTable>>();
        if (!read_text_tables(wanted, *tables, mo_Error)) return 0;
        mp_Tables = std::move(tables);
        mo_Path = wanted;
        return 1;
    }
    mp_File = CKT_AdoMdbFile::open(wanted, mo_Error);
    if (!mp_File) return 0;
    mo_Path = wanted;
    return 1;
}

// The last error text is left in place, so it can still be read after closing.
int CKT_AdoDataBase::Close() {
    mp_Tables.reset();
    mp_File.reset();
    if (mp_Index) mp_Index->indexes.clear();
    mo_Path.Empty();
    return 1;
}

// Open sets at most one of the two sources, so their order here decides nothing. With neither, the
// list is empty and every lookup fails by itself.
const std::vector<CKT_AdoMemoryTable>& CKT_AdoDataBase::table_list() const {
    static const std::vector<CKT_AdoMemoryTable> none;
    if (mp_Tables) return *mp_Tables;
    if (mp_File) return mp_File->tables();
    return none;
}

long CKT_AdoDataBase::get_table_count() const { return static_cast<long>(table_list().size()); }

const CKT_AdoMemoryTable* CKT_AdoDataBase::table_at(long index) const {
    if (index < 0 || index >= get_table_count()) return nullptr;
    return &table_list()[static_cast<size_t>(index)];
}

int CKT_AdoDataBase::get_Table(long index, CKT_AdoTable& table) const {
    const CKT_AdoMemoryTable* t = table_at(index);
    if (!t) return 0;
    table.set_name(t->name);
    return 1;
}

long CKT_AdoDataBase::table_index(const CString& name) const {
    const std::string wanted = upper_ascii(name.view());
    const auto& list = table_list();
    for (size_t i = 0; i < list.size(); ++i)
        if (upper_ascii(list[i].name.view()) == wanted) return static_cast<long>(i);
    return -1;
}

// For a file the index is passed on without a range check, so callers must already have a valid
// one from table_index or table_at.
const CKT_AdoMemoryTable* CKT_AdoDataBase::table_rows(long index) const {
    if (mp_File) return mp_File->rows(static_cast<size_t>(index), mo_Error);
    return table_at(index);
}

int CKT_AdoDataBase::get_Table(const char* name, CKT_AdoTable& table) const {
    const long index = table_index(CString(name ? name : ""));
    if (index < 0) {
        mo_Error = CString("no table [") + (name ? name : "") + "] in " + mo_Path;
        return 0;
    }
    table.set_name(table_at(index)->name);
    return 1;
}

// Null is treated as an empty name. An unknown table sets the message here; for rows that cannot
// be read, the file's reader is handed the error text to fill.
const CKT_AdoMemoryTable* CKT_AdoDataBase::get_table_rows(const char* name) const {
    const long index = table_index(CString(name ? name : ""));
    if (index < 0) {
        mo_Error = CString("no table [") + (name ? name : "") + "] in " + mo_Path;
        return nullptr;
    }
    return table_rows(index);
}

int CKT_AdoDataBase::get_table_info(long index, CString& name, long& row_count, std::vector<CString>& fields,
                                    std::vector<CString>& types) const {
    const CKT_AdoMemoryTable* t = table_at(index);
    if (!t) return 0;
    name = t->name;
    // A file's table header may count rows it no longer has: count them.
    const CKT_AdoMemoryTable* read = table_rows(index);
    // Unreadable rows give a count of -1 but the call still succeeds, as the name and fields are
    // known without them.
    row_count = read ? static_cast<long>(read->rows.size()) : -1;
    fields = t->columns;
    types = t->types;
    // When the types do not match the fields one to one, the whole list is replaced by "Text", so
    // callers can index both lists alike.
    if (types.size() != fields.size()) types.assign(fields.size(), CString("Text"));
    return 1;
}

// Works in two stages: the query is parsed to its last token before any rows are fetched, then the
// table is read and searched. The result set is emptied at the start, so every failure leaves it
// empty.
int CKT_AdoDataBase::Select(const char* sql, CKT_AdoRecordSet& rows) const {
    rows.Close();
    auto refuse = [&](const CString& why) {
        mo_Error = why;
        return 0;
    };
    const CString query(sql ? sql : "");
    if (!is_connected()) return refuse(CString("no database open for the query ") + query);
    auto unsupported = [&]() { return refuse(CString("query not supported (") + mo_Path + "): " + query); };
    std::vector<Token> tokens;
    if (!tokenize(query.view(), tokens)) return unsupported();
    size_t p = 0;
    // Keywords match in either case, but only as bare words.
    auto is_word = [&](const char* w) {
        return p < tokens.size() && tokens[p].kind == Token::word && upper_ascii(tokens[p].value) == w;
    };
    auto is_sign = [&](char c) { return p < tokens.size() && tokens[p].kind == Token::sign && tokens[p].value[0] == c; };
    if (!is_word("SELECT")) return unsupported();
    ++p;
    std::vector<std::string> wanted;  // empty: every column
    if (is_sign('*')) {
        ++p;
    } else {
        for (;;) {
            if (p >= tokens.size() || (tokens[p].kind != Token::word && tokens[p].kind != Token::name)) return unsupported();
            wanted.push_back(upper_ascii(tokens[p++].value));
            if (!is_sign(',')) break;
            ++p;
        }
    }
    if (!is_word("FROM")) return unsupported();
    ++p;
    if (p >= tokens.size() || (tokens[p].kind != Token::name && tokens[p].kind != Token::word)) return unsupported();
    const CString table_name(tokens[p++].value);
    const long table_number = table_index(table_name);
    // Found out while parsing, so an unknown table is reported before the conditions are looked
    // at.
    if (table_number < 0) return refuse(CString("no table [") + table_name + "] in " + mo_Path);

    std::vector<Condition> conditions;
    if (is_word("WHERE")) {
        ++p;
        for (;;) {
            while (is_sign('(')) ++p;
            if (p >= tokens.size() || (tokens[p].kind != Token::word && tokens[p].kind != Token::name)) return unsupported();
            std::string field = tokens[p++].value;
            if (is_sign('.')) {  // [table].field
                ++p;
                if (p >= tokens.size() || (tokens[p].kind != Token::word && tokens[p].kind != Token::name)) return unsupported();
                // After a dot the second name replaces the first, so the column is looked up by
                // the field name alone.
                field = tokens[p++].value;
            }
            if (!is_sign('=')) return unsupported();
            ++p;
            if (p >= tokens.size() || (tokens[p].kind != Token::text && tokens[p].kind != Token::word)) return unsupported();
            Condition c{upper_ascii(field), tokens[p].value, tokens[p].kind == Token::text};
            ++p;
            if (!c.text) {
                double v = 0.0;
                // An unquoted value must be a number: F = 12 passes, F = B1 is refused.
                if (!text_to_double(c.value, v)) return unsupported();
            }
            conditions.push_back(c);
            while (is_sign(')')) ++p;
            if (!is_word("AND")) break;
            ++p;
        }
    }
    std::vector<std::string> order;
    if (is_word("ORDER")) {
        ++p;
        if (!is_word("BY")) return unsupported();
        ++p;
        for (;;) {
            if (p >= tokens.size() || (tokens[p].kind != Token::word && tokens[p].kind != Token::name)) return unsupported();
            order.push_back(upper_ascii(tokens[p++].value));
            if (!is_sign(',')) break;
            ++p;
        }
    }
    // Whatever is left over makes the query unsupported. In A = 1 OR B = 2 the conditions end at
    // OR, and the query is refused here instead of running with half its filter.
    if (p != tokens.size()) return unsupported();

    const CKT_AdoMemoryTable* table = table_rows(table_number);
    if (!table) return 0;
    auto column_of = [&](const std::string& name) -> long {
        for (size_t i = 0; i < table->columns.size(); ++i)
            if (upper_ascii(table->columns[i].view()) == name) return static_cast<long>(i);
        return -1;
    };
    // Names become column numbers once, before the rows are scanned, and an unknown field stops
    // the query even if the table has no rows.
    std::vector<long> condition_columns, order_columns, kept;
    for (const Condition& c : conditions) {
        const long col = column_of(c.field);
        if (col < 0) return refuse(CString("no field ") + c.field + " in table [" + table->name + "] of " + mo_Path);
        condition_columns.push_back(col);
    }
    for (const std::string& o : order) {
        const long col = column_of(o);
        if (col < 0) return refuse(CString("no field ") + o + " in table [" + table->name + "] of " + mo_Path);
        order_columns.push_back(col);
    }
    for (const std::string& w : wanted) {
        const long col = column_of(w);
        if (col < 0) return refuse(CString("no field ") + w + " in table [" + table->name + "] of " + mo_Path);
        kept.push_back(col);
    }
    // A row shorter than the column list reads as empty in the columns it lacks.
    auto cell = [](const std::vector<CString>& row, long col) {
        return static_cast<size_t>(col) < row.size() ? row[static_cast<size_t>(col)] : CString();
    };
    // The first text condition narrows the rows through its field's index.
    const std::vector<size_t>* candidates = nullptr;
    static const std::vector<size_t> no_rows;
    for (size_t i = 0; i < conditions.size(); ++i) {
        if (!conditions[i].text) continue;
        // Built on first use and kept until the database is closed. If the column reads B1, C2,
        // B1, the index maps B1 to rows 0 and 2, and a query for 'B1' visits just those two.
        // Number conditions cannot use it: 1 and 1.0 are equal numbers but different keys.
        RowIndex& index = mp_Index->indexes[{table, condition_columns[i]}];
        if (index.empty())
            for (size_t r = 0; r < table->rows.size(); ++r) index[cell(table->rows[r], condition_columns[i]).str()].push_back(r);
        auto hit = index.find(conditions[i].value);
        // A value missing from the index points to an empty list, not to null, because null means
        // that all rows are to be scanned.
        candidates = hit == index.end() ? &no_rows : &hit->second;
        break;
    }
    // Pointers into the table's rows, so filtering and sorting copy no row; the line lookup below
    // relies on them too.
    std::vector<const std::vector<CString>*> chosen;
    const size_t count = candidates ? candidates->size() : table->rows.size();
    for (size_t n = 0; n < count; ++n) {
        const std::vector<CString>& row = table->rows[candidates ? (*candidates)[n] : n];
        bool all = true;
        for (size_t i = 0; i < conditions.size() && all; ++i) {
            const CString value = cell(row, condition_columns[i]);
            if (conditions[i].text) {
                all = value.str() == conditions[i].value;
            } else {
                double a = 0.0, b = 0.0;
                // A cell that holds no number fails a number condition; it is not taken as 0.
                all = text_to_double(value.view(), a) && text_to_double(conditions[i].value, b) && a == b;
            }
        }
        if (all) chosen.push_back(&row);
    }
    // Two numbers sort by value, 9 before 10, where text order would put 10 first. Rows equal in
    // every sort field keep their table order, and so do all rows when no ORDER BY is given. Whole
    // rows are compared, so the sort field need not be among the selected ones.
    std::stable_sort(chosen.begin(), chosen.end(), [&](const auto* a, const auto* b) {
        for (long col : order_columns) {
            const CString x = cell(*a, col), y = cell(*b, col);
            double u = 0.0, v = 0.0;
            if (text_to_double(x.view(), u) && text_to_double(y.view(), v)) {
                if (u != v) return u < v;
            } else if (x.str() != y.str()) {
                return x.str() < y.str();
            }
        }
        return false;
    });
    std::vector<CString> columns, types;
    if (kept.empty()) {
        columns = table->columns;
        types = table->types;
    } else {
        for (long col : kept) {
            columns.push_back(table->columns[static_cast<size_t>(col)]);
            // A table without types adds none, so the result's type list stays empty as well.
            if (static_cast<size_t>(col) < table->types.size()) types.push_back(table->types[static_cast<size_t>(col)]);
        }
    }
    std::vector<long> lines;
    if (table->lines.size() == table->rows.size() && !table->rows.empty()) {
        lines.reserve(chosen.size());
        for (const auto* row : chosen) lines.push_back(table->lines[static_cast<size_t>(row - table->rows.data())]);
    }
    std::vector<std::vector<CString>> out;
    out.reserve(chosen.size());
    for (const auto* row : chosen) {
        if (kept.empty()) {
            out.push_back(*row);
            continue;
        }
        std::vector<CString> r;
        for (long col : kept) r.push_back(cell(*row, col));
        out.push_back(std::move(r));
    }
    rows.assign(std::move(columns), std::move(out), std::move(types), std::move(lines));
    return 1;
}

// Adds the enclosing quotes as well, so the caller must not put its own around the result: B'1
// becomes 'B''1'.
CString CKT_AdoDataBase::sql_quote(const CString& text) {
    std::string out = "'";
    for (char c : text.view()) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return CString(out);
}

void CKT_AdoDataBase::register_memory_database(const CString& path, std::vector<CKT_AdoMemoryTable> tables) {
    MemoryRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Puts a new set in place instead of changing the old one, which databases already open go on
    // reading.
    r.databases[path] = std::make_shared<const std::vector<CKT_AdoMemoryTable>>(std::move(tables));
}

// An unknown path is ignored. Databases already open keep their tables through their own shared
// pointer.
void CKT_AdoDataBase::unregister_memory_database(const CString& path) {
    MemoryRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.databases.erase(path);
}
