#include "line_member_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "model_builder.h"
#include "private_profile.h"
#include "record_archive.h"
#include "temp_dir.h"

namespace m1_test {

namespace {

VORN_TEST_PRIVATE_PROFILE();

class stand_in_force_file : public CKT_ForceFile {
public:
    explicit stand_in_force_file(const CRuntimeClass* cls) : m_class(cls) {}
    const CRuntimeClass* GetRuntimeClass() const override { return m_class; }

private:
    const CRuntimeClass* m_class;
};

const CRuntimeClass* force_file_base() { return RUNTIME_CLASS(CKT_ForceFile); }

}  // namespace

CKT_ForceFile* force_file_of_class(const char* name) {
    if (const CRuntimeClass* real = CRuntimeClass::FromName(name)) {
        if (real->m_pfnCreateObject) return static_cast<CKT_ForceFile*>(real->CreateObject());
    }
    static std::map<std::string, std::unique_ptr<CRuntimeClass>> classes;
    auto [it, added] = classes.try_emplace(name);
    if (added) {
        it->second = std::make_unique<CRuntimeClass>();
        CRuntimeClass& cls = *it->second;
        // Points into the map's own key, which std::map does not move on later insertions, so the
        // name stays valid as long as the map.
        cls.m_lpszClassName = it->first.c_str();
        cls.m_nObjectSize = 0;
        cls.m_wSchema = 0xFFFF;
        cls.m_pfnCreateObject = nullptr;
        cls.m_pfnGetBaseClass = &force_file_base;
        CRuntimeClass::Register(&cls);
    }
    // Each call makes a new object, but objects of one name share one runtime class.
    return new stand_in_force_file(it->second.get());
}

std::unique_ptr<CKT_Building> one_story_building() { return vorn_test::model_builder().story("1F", 300).build(); }

CKT_ForceFile* add_force_file(CKT_Building& building, const char* name, const std::vector<const char*>& loads) {
    auto* file = new CKT_ForceFile();
    file->set_filename(name);
    for (const char* load : loads) file->add_basic_load(load);
    building.get_database_channel()->add_forcefile(file);
    return file;
}

CKT_LoadingCombination combination(const std::vector<Term>& terms) {
    CKT_LoadingCombination c;
    for (const Term& t : terms) c.add_data(t.factor, t.id, t.type);
    return c;
}

std::string store_objects(const std::vector<const CObject*>& objects) {
    return vorn_test::store_objects<xar_scope>(objects);
}

std::vector<CObject*> load_objects(const std::string& bytes, size_t count) {
    return vorn_test::load_objects<xar_scope>(bytes, count);
}

std::vector<std::string> report_texts(const CVORN_Error::Capture& capture) {
    std::vector<std::string> out;
    for (const auto& r : capture.reports()) out.push_back(std::string(r.function.GetString()) + ": " + r.text.GetString());
    return out;
}

}  // namespace m1_test
