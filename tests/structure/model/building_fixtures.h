#pragma once
// Shared pieces of the building tests: member and group classes that count
// their deletions and the notifications they get, and a building's tree as
// text.
#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_Group_Beam.h"
#include "CKT_Joint.h"
#include "CRecord.h"

// An RC beam that counts deletions and "Search_Frame_Section" notifications.
class TCountedBeam : public CKT_Beam_RC {
    DECLARE_SERIAL(TCountedBeam)

public:
    TCountedBeam() = default;
    explicit TCountedBeam(const char* name) { set_name(name); }
    ~TCountedBeam() override { ++deleted; }
    long record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) override;

    static int deleted;
    int searched = 0;
};

class TCountedGroup : public CKT_Group_Beam {
    DECLARE_SERIAL(TCountedGroup)

public:
    TCountedGroup() = default;
    explicit TCountedGroup(const char* name) { set_name(name); }
    ~TCountedGroup() override { ++deleted; }
    static int deleted;
};

class TCountedJoint : public CKT_Joint {
    DECLARE_SERIAL(TCountedJoint)

public:
    TCountedJoint() = default;
    explicit TCountedJoint(const char* name) { set_name(name); }
    ~TCountedJoint() override { ++deleted; }
    static int deleted;
};

// The record's tree below it: one line per record, two blanks of indent per
// level, the tree label of each.
std::string tree_text(CRecord* root);
