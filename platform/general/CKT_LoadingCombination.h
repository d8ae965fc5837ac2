#pragma once
// One load combination of a force file: a list of terms, each a factor, an
// index and a type. Types 0 and 2 name a basic load of the force file by its
// index, type 1 another combination of the same force file by its index
// (combinations may nest). A combination without terms is empty and gives
// no combined forces.
//
// The design flag marks the combinations the designs use (only flagged
// combinations are designed); the force-file readers switch on every
// combination they read.
//
// Stored form: design flag (int32), term count (int32), then per term the
// factor (double), the index (int32) and the type (one byte).
#include <vector>

class CArchive;

class CKT_LoadingCombination {
public:
    enum TermType : unsigned char {
        TERM_BASIC = 0,
        TERM_COMBINATION = 1,
        TERM_BASIC2 = 2,
    };

    CKT_LoadingCombination() = default;

    // The largest factor a term may have: real load factors are a few units;
    // one of 1e308 would turn every combined force into infinity. The force
    // file readers refuse a factor past it, naming the file, the line and
    // the combination.
    static constexpr double kMaxFactor = 1000.0;
    static bool factor_ok(double factor) { return factor >= -kMaxFactor && factor <= kMaxFactor; }

    // Appends one term.
    void add_data(double factor, long id, unsigned char type);
    // Pointers to the factors, indices and types (valid until the next
    // change); returns the term count.
    long get_data(double*& factors, long*& ids, unsigned char*& types);
    long get_count() const { return static_cast<long>(mo_Factors.size()); }
    // Whether the combination holds a term of that type and index: 1 and
    // *factor set (when given) to the first such term's factor, else 0.
    int inq_load_factor(unsigned char type, long id, double* factor) const;
    void empty();

    // Counts read are checked against what the archive still holds.
    void Serialize(CArchive& ar);

    // Read directly by the beam designs.
    int mb_Design = 0;

private:
    std::vector<double> mo_Factors;
    std::vector<long> mo_IDs;
    std::vector<unsigned char> mo_Types;
};
