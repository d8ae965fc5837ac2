#pragma once
// The typed arguments of a command ("key=value; key=value;"): each command
// declares them once, in its own file, as a table of its class name (name,
// type, limits, default, help, required or not); one reader checks a typed
// text against it and hands the command typed values. talm's
// --list-commands prints the tables.
//
//     const vorn::ArgTable kArgs("CCmd3_Export_Something", {
//         {.name = "file", .type = vorn::ArgType::Path, .help = "the file written"},
//         {.name = "mode", .type = vorn::ArgType::Int, .help = "0 a file a sheet, 1 one file",
//          .def = "0", .lo = 0, .hi = 1},
//         {.name = "cover", .type = vorn::ArgType::Real, .help = "the clear cover", .lo = 2, .hi = 10,
//          .unit = "cm"},
//     });
//
//     vorn::ArgValues a;
//     if (!read_arguments(args, a)) { refuse as the command does, with a.error() }
//     if (a.has("mode")) ml_Mode = a.integer("mode");
//
// Keys are found without regard to case; a value is trimmed of blanks; an
// empty value is as if the key were not typed (its default holds); a later
// item of a key replaces an earlier one. A text is refused, with a message
// naming the command, the argument and the value, on the first of: a key
// the table does not hold, a required argument not typed, a number that is
// no number or out of its limits, a yes/no that is neither, a word not among
// the choices, a list of numbers of the wrong count.
#include <initializer_list>
#include <limits>
#include <map>
#include <vector>

#include "CString.h"

struct CRuntimeClass;

namespace vorn {

enum class ArgType {
    Text,     // any text
    Path,     // a file or folder name
    Yes,      // 1, yes, on or 0, no, off (any case)
    Int,      // a whole number within lo..hi
    Real,     // a finite number within lo..hi
    Reals,    // numbers within lo..hi, separated by commas or blanks; min_n..max_n of them
    Choice,   // one of the words of choices ("a|b|c"), any case
    Stories,  // story names, or all; the command finds them in the model
    Names,    // names separated by commas (frames, groups, sheets), or all
};

struct ArgSpec {
    const char* name = "";
    ArgType type = ArgType::Text;
    const char* help = "";
    // The value that holds when the key is not typed, as it would be typed;
    // none ("") when the command keeps what is set or decides from the model.
    const char* def = "";
    double lo = -std::numeric_limits<double>::max();
    double hi = std::numeric_limits<double>::max();
    // The unit of a number as the command's dialog shows it ("cm", "tf",
    // "°"); none ("") for a factor or a count.
    const char* unit = "";
    const char* choices = "";
    int min_n = 0;
    int max_n = 0;
    bool required = false;
    // The message of a refused value where the command has always said it
    // in its own words; "%s" in it stands for the value typed.
    const char* bad = nullptr;
};

// The values read for one command.
class ArgValues {
public:
    // Whether the key was typed with a value.
    bool has(const char* name) const;
    // The value typed (trimmed), else the default.
    CString text(const char* name) const;
    long integer(const char* name) const;
    double real(const char* name) const;
    bool yes(const char* name) const;
    std::vector<double> reals(const char* name) const;
    // Whether a Stories or Names value is all (not typed and all by default,
    // or typed so).
    bool all(const char* name) const;
    // The items as typed (an empty value too), keys in the table's spelling:
    // for code that reads settings from the typed table itself.
    const std::map<CString, CString>& typed() const { return mo_Typed; }
    // Why the text was refused (empty after a good read).
    const CString& error() const { return mo_Error; }

private:
    friend class ArgTable;
    const ArgSpec* spec(const char* name) const;
    std::vector<ArgSpec> mo_Specs;
    std::map<CString, CString> mo_Values;  // by the table's names, typed values only
    std::map<CString, CString> mo_Typed;
    CString mo_Error;
};

// One command's arguments. A table made at namespace scope in the command's
// file registers itself under the command's class name for as long as its
// module is loaded (a table of no class name stays unregistered).
class ArgTable {
public:
    ArgTable(const char* class_name, std::initializer_list<ArgSpec> args);
    // For commands that share a part of their arguments.
    ArgTable(const char* class_name, std::vector<ArgSpec> args);
    ~ArgTable();
    ArgTable(const ArgTable&) = delete;
    ArgTable& operator=(const ArgTable&) = delete;

    const char* class_name() const { return mp_Class; }
    const std::vector<ArgSpec>& args() const { return mo_Args; }
    // The argument of that name (without regard to case), for code that
    // shares its limits (a dialog's row); std::out_of_range when the table
    // has none.
    const ArgSpec& arg(const char* name) const;
    // Reads text against the table; command names the command in messages.
    // False, with the message in values.error(), on the first refused item.
    bool read(const char* text, ArgValues& values, const char* command) const;

private:
    const char* mp_Class;
    std::vector<ArgSpec> mo_Args;
};

// The table registered for a command class (the class name compared
// without regard to case), or none.
const ArgTable* command_arguments(const char* class_name);
// The table of the class, else of the nearest base class that has one (a
// command that inherits its base's reading of the arguments), or none.
const ArgTable* command_arguments(const CRuntimeClass* cls);
// Every table of the loaded modules, in the order they were made.
std::vector<const ArgTable*> command_argument_tables();
// The name of a type as --list-commands and messages show it.
const char* arg_type_name(ArgType type);
// One line a argument: "name=<type>  help [default d] [required]" with the
// limits and the unit, or the choices.
std::vector<CString> describe_arguments(const ArgTable& table);

}  // namespace vorn
