/*
 * Checks the argument text of commands against tables of ArgSpec entries. An ArgTable with a class
 * name enters a shared registry when constructed and leaves it when destroyed; command_arguments()
 * finds it there by class. ArgTable::read() splits the text into keys and values, checks them by
 * type and limits and fills an ArgValues, or leaves a message in its mo_Error. The accessors of
 * ArgValues convert the stored text on demand and fall back to the spec's default, so they belong
 * after a read() that answered true. describe_arguments() turns the same specs into help lines.
 */
#include "command_args.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "CObject.h"
#include "string_helpers.h"
#include "string_table.h"

namespace vorn {

namespace {

// The tables of the loaded modules by class name; filled as modules load,
// emptied of a module's tables as it unloads.
struct Registry {
    // Held for every use of tables, as modules may load or unload while another thread looks a
    // table up.
    std::mutex mutex;
    std::vector<const ArgTable*> tables;
};

Registry& registry() {
    // Built on first use, so a table constructed during static initialisation finds it ready
    // whatever the order of the source files.
    static Registry r;
    return r;
}

bool same_name(const char* a, const char* b) { return CString(a).CompareNoCase(b) == 0; }

CString number_text(double v) {
    CString s;
    // Six significant digits, for messages only: 1234567 reads as 1.23457e+06.
    s.Format("%g", v);
    return s;
}

// A limit at the very end of the double range, or an infinite one, counts as no limit and stays
// out of the messages.
bool bounded_below(const ArgSpec& s) { return s.lo > -std::numeric_limits<double>::max(); }
bool bounded_above(const ArgSpec& s) { return s.hi < std::numeric_limits<double>::max(); }

// A number's unit after it: " cm", "°" (a degree sign follows the number).
CString unit_text(const ArgSpec& s) {
    if (!*s.unit) return CString();
    return CString(CString(s.unit) == "°" ? "" : " ") + s.unit;
}

// The limits as a message says them, with the unit: " from 0 to 3",
// " from 0 cm", " up to 5", " in cm" (a unit and no limits).
CString limits_text(const ArgSpec& s) {
    if (bounded_below(s) && bounded_above(s))
        return " from " + number_text(s.lo) + " to " + number_text(s.hi) + unit_text(s);
    if (bounded_below(s)) return " from " + number_text(s.lo) + unit_text(s);
    if (bounded_above(s)) return " up to " + number_text(s.hi) + unit_text(s);
    if (*s.unit) return CString(" in ") + s.unit;
    return CString();
}

std::vector<CString> choice_words(const ArgSpec& s) {
    std::vector<CString> words;
    string_2_tokens(s.choices, words, "|");
    return words;
}

// What a value of the argument must be, as a message says it.
CString asked(const ArgSpec& s) {
    switch (s.type) {
        case ArgType::Yes: return "yes or no";
        case ArgType::Int: return "a whole number" + limits_text(s);
        case ArgType::Real: return "a number" + limits_text(s);
        case ArgType::Reals: {
            CString count;
            // A max_n of 0 or less means no upper count, so it has to be tested before the two
            // counts are compared.
            if (s.max_n <= 0) count.Format("at least %d numbers", s.min_n);
            else if (s.min_n == s.max_n) count.Format("%d numbers", s.min_n);
            else count.Format("%d to %d numbers", s.min_n, s.max_n);
            return count + limits_text(s);
        }
        case ArgType::Choice: {
            CString text = "one of ";
            const std::vector<CString> words = choice_words(s);
            for (size_t k = 0; k < words.size(); ++k) text += (k ? ", " : "") + words[k];
            return text;
        }
        default: return "a value";
    }
}

bool read_double(const CString& text, double& v) { return text_to_double(text.str(), v); }

// Both limits are included. NaN fails both comparisons and so is refused even by an argument
// without limits.
bool within(const ArgSpec& s, double v) { return v >= s.lo && v <= s.hi; }

// Limits apply to each number, min_n and max_n to how many there are: with 2 and 3, two numbers
// pass and one fails. On false, values still holds the numbers read before the refusal.
bool read_reals(const ArgSpec& s, const CString& text, std::vector<double>& values) {
    values.clear();
    std::vector<CString> items;
    string_2_tokens(text, items, ", \t");
    for (const CString& item : items) {
        double v = 0.0;
        if (!read_double(item, v) || !within(s, v)) return false;
        values.push_back(v);
    }
    const int n = static_cast<int>(values.size());
    return n >= s.min_n && (s.max_n <= 0 || n <= s.max_n);
}

// Whether value is one the argument takes.
bool good_value(const ArgSpec& s, const CString& value) {
    switch (s.type) {
        case ArgType::Yes:
            for (const char* w : {"1", "yes", "on", "0", "no", "off"})
                if (value.CompareNoCase(w) == 0) return true;
            return false;
        case ArgType::Int: {
            long v = 0;
            return text_to_long(value.str(), v) && within(s, static_cast<double>(v));
        }
        case ArgType::Real: {
            double v = 0.0;
            return read_double(value, v) && within(s, v);
        }
        case ArgType::Reals: {
            std::vector<double> values;
            return read_reals(s, value, values);
        }
        case ArgType::Choice:
            for (const CString& w : choice_words(s))
                if (value.CompareNoCase(w) == 0) return true;
            return false;
        // Text, Path, Stories and Names take any text here; what it refers to is left to the
        // command.
        default: return true;
    }
}

CString refused(const ArgSpec& s, const CString& value, const char* command) {
    // A spec's own message is used alone, with the value in place of %s and without the command's
    // name in front.
    if (s.bad) {
        CString text(s.bad);
        text.Replace("%s", value);
        return text;
    }
    return CString("NG: ") + command + ": " + s.name + "=" + value + ": " + asked(s);
}

}  // namespace

// Finds a spec by name in any case. The accessors then look up mo_Values by s->name, the spelling
// read() stores under, so the caller's spelling does not matter. Null when the table has no such
// argument.
const ArgSpec* ArgValues::spec(const char* name) const {
    for (const ArgSpec& s : mo_Specs)
        if (same_name(s.name, name)) return &s;
    return nullptr;
}

bool ArgValues::has(const char* name) const {
    const ArgSpec* s = spec(name);
    // A default does not count, nor does a key typed with an empty value, since read() stores
    // neither.
    return s && mo_Values.count(s->name) > 0;
}

CString ArgValues::text(const char* name) const {
    const ArgSpec* s = spec(name);
    if (!s) return CString();
    const auto it = mo_Values.find(s->name);
    // An argument not given answers its default; a name not in the table answers an empty text, as
    // does an empty default.
    return it != mo_Values.end() ? it->second : CString(s->def);
}

// The values were checked as they were read; a default that is no number
// (a table's own fault) reads as 0, a number with decimals as its whole part.
long ArgValues::integer(const char* name) const {
    const CString t = text(name);
    long v = 0;
    if (text_to_long(t.str(), v)) return v;
    double d = 0.0;
    // The bound keeps the cast within a 64-bit long, whose largest value is about 9.223e18; a cast
    // beyond the range is undefined. NaN fails the comparison too and gives 0.
    return text_to_double(t.str(), d) && std::fabs(d) < 9.2e18 ? static_cast<long>(d) : 0;
}

double ArgValues::real(const char* name) const {
    double v = 0.0;
    return text_to_double(text(name).str(), v) ? v : 0.0;
}

bool ArgValues::yes(const char* name) const {
    const CString v = text(name);
    // Whatever is not one of these three words reads as no, an empty text included.
    return v == "1" || v.CompareNoCase("yes") == 0 || v.CompareNoCase("on") == 0;
}

std::vector<double> ArgValues::reals(const char* name) const {
    std::vector<double> values;
    if (const ArgSpec* s = spec(name)) read_reals(*s, text(name), values);
    return values;
}

bool ArgValues::all(const char* name) const { return text(name).CompareNoCase("all") == 0; }

ArgTable::ArgTable(const char* class_name, std::initializer_list<ArgSpec> args)
    : ArgTable(class_name, std::vector<ArgSpec>(args)) {}

ArgTable::ArgTable(const char* class_name, std::vector<ArgSpec> args) : mp_Class(class_name), mo_Args(std::move(args)) {
    // A table without a class name stays out of the registry: it can still read(), but no lookup
    // by class finds it.
    if (!*mp_Class) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The registry keeps this address without owning the table; the destructor takes it out again.
    r.tables.push_back(this);
}

ArgTable::~ArgTable() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase(r.tables, this);
}

const ArgSpec& ArgTable::arg(const char* name) const {
    for (const ArgSpec& s : mo_Args)
        if (same_name(s.name, name)) return s;
    // Unlike spec(), an unknown name throws here, as a reference cannot be null.
    throw std::out_of_range(std::string("no argument ") + name + " in the table of " + mp_Class);
}

// Stops at the first error, with the message in mo_Error. Keys and values are checked first, then
// the typed keys are respelled, and required arguments come last, so a misspelt key is reported as
// unknown before the argument it was meant for is reported missing.
bool ArgTable::read(const char* text, ArgValues& values, const char* command) const {
    values = ArgValues();
    values.mo_Specs = mo_Args;
    string_2_table(text ? text : "", values.mo_Typed, "=", ";");
    for (const auto& [key, value] : values.mo_Typed) {
        const ArgSpec* s = values.spec(key);
        // "life=short|long" is the framework's, given by the menus to any
        // command (how long its object is kept); the command reads none.
        if (!s && same_name(key.GetString(), "life")) {
            if (value.CompareNoCase("short") == 0 || value.CompareNoCase("long") == 0) continue;
            values.mo_Error = CString("NG: ") + command + ": life=" + value + " (short or long)";
            return false;
        }
        if (!s) {
            CString known;
            for (const ArgSpec& a : mo_Args) known += CString(known.IsEmpty() ? "" : ", ") + a.name;
            values.mo_Error = CString("NG: ") + command + ": unknown key \"" + key + "\"";
            if (!known.IsEmpty()) values.mo_Error += " (" + known + ")";
            else values.mo_Error += " (the command takes no arguments)";
            return false;
        }
        // An empty value counts as not given: the default applies, and a required argument is
        // reported missing below.
        if (value.IsEmpty()) continue;
        if (!good_value(*s, value)) {
            values.mo_Error = refused(*s, value, command);
            return false;
        }
        values.mo_Values[s->name] = value;
    }
    // The keys in the table's spelling.
    std::map<CString, CString> typed;
    // A life key without a spec is dropped here, so mo_Typed ends with the table's own arguments
    // only, those typed empty included.
    for (const auto& [key, value] : values.mo_Typed)
        if (const ArgSpec* s = values.spec(key)) typed[s->name] = value;
    // Replaced only now, because the loop above still reads the old map.
    values.mo_Typed = std::move(typed);
    for (const ArgSpec& s : mo_Args)
        if (s.required && !values.has(s.name)) {
            values.mo_Error = CString("NG: ") + command + ": " + s.name + "= missing (" + s.help + ")";
            return false;
        }
    return true;
}

const ArgTable* command_arguments(const char* class_name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // When two tables carry the same class name, the one registered first wins. The pointer is
    // good only as long as that table exists, as the lock ends with this call.
    for (const ArgTable* t : r.tables)
        if (same_name(t->class_name(), class_name)) return t;
    return nullptr;
}

std::vector<const ArgTable*> command_argument_tables() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The list is copied under the lock, so the caller can walk it while others register; the
    // tables themselves are not kept alive by it.
    return r.tables;
}

const ArgTable* command_arguments(const CRuntimeClass* cls) {
    // Goes from the class up through its bases, so the nearest table wins and a derived command
    // without one uses its base's. The lock is taken anew at each step by the overload called, and
    // must not be held here, as the mutex is not recursive.
    for (; cls; cls = cls->GetBaseClass())
        if (const ArgTable* table = command_arguments(cls->m_lpszClassName)) return table;
    return nullptr;
}

const char* arg_type_name(ArgType type) {
    switch (type) {
        case ArgType::Text: return "text";
        case ArgType::Path: return "path";
        case ArgType::Yes: return "yes|no";
        case ArgType::Int: return "int";
        case ArgType::Real: return "real";
        case ArgType::Reals: return "reals";
        case ArgType::Choice: return "choice";
        case ArgType::Stories: return "stories|all";
        case ArgType::Names: return "names|all";
    }
    return "text";
}

std::vector<CString> describe_arguments(const ArgTable& table) {
    std::vector<CString> lines;
    for (const ArgSpec& s : table.args()) {
        // An Int argument n limited to 0 to 3, with default 1 and no unit, gives "n=<int> (a whole
        // number from 0 to 3)", then two spaces, its help and " [default 1]".
        CString line = CString(s.name) + "=<" + arg_type_name(s.type) + ">";
        if (s.type == ArgType::Int || s.type == ArgType::Real || s.type == ArgType::Reals ||
            s.type == ArgType::Choice) {
            // Choices are shown as the table writes them, with their bars, instead of the "one of"
            // wording of the messages.
            const CString limits = s.type == ArgType::Choice ? CString(s.choices) : asked(s);
            if (!limits.IsEmpty() && limits != "a value") line += " (" + limits + ")";
        }
        line += CString("  ") + s.help;
        if (*s.def) line += CString(" [default ") + s.def + "]";
        if (s.required) line += " [required]";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace vorn
