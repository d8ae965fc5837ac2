#pragma once
// A reference record: a record that stands in a list for a record owned
// elsewhere (a member in a floor frame, a beam in a group string). Deleting
// it never deletes the record it points to. Its name follows the target's
// when asked (get_name_display), and the archive stores the target as a
// pointer id, resolved after the whole file is read.
#include "CRecord.h"

class CRecordP : public CRecord {
    DECLARE_SERIAL(CRecordP)

public:
    CRecordP() = default;
    explicit CRecordP(CRecord* target) : mp_Obj(target) {}

    CRecord* get_obj() const { return mp_Obj; }
    void set_obj(CRecord* target) { mp_Obj = target; }

    // The item of list (a collection of CRecordP, or any record whose fields
    // are CRecordP) that points at target, or null.
    static CRecordP* find_objP(CRecord* list, const CRecord* target);

    // The target's name (the own name when there is no target).
    void get_name_display(CString& out) override;
    // Copies the record part and the target.
    void copy(CRecord* other) override;
    // "ReleasePtr" with p == the target clears the target: 1.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // Code 1 with the target clears it: 1.
    long record_notify1(long code, CRecord* r) override;
    // A target that went is cleared (the list holding the record deletes it).
    long release_links(const gone_records& gone) override;
    bool refers_to_gone(const gone_records& gone) const override { return is_gone(gone, mp_Obj); }

    void Serialize(CArchive& ar) override;
    long write_byte(std::vector<unsigned char>& out) override;
    long read_byte(const unsigned char* data) override;

private:
    CRecord* mp_Obj = nullptr;
};

// The item of a list that points at target (CRecordP::find_objP).
inline CRecordP* CRecordP_find_objP(CRecord* list, const CRecord* target) {
    return CRecordP::find_objP(list, target);
}
