/*
 * Turns buildings into the bytes of a model file and back, so that tests can compare files byte
 * for byte. Record ids live in a table shared by the whole process, so the writers clear it before
 * and after their work. A global environment gives the run its own profile and a fixed clock,
 * without which two writings of one model could differ. The fixtures put shared settings back
 * around each test, and a small reader takes stored bytes apart value by value.
 */
#include "binary_file_support.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "CArchive.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CMemFile.h"
#include "COleDateTime.h"
#include "CVORN_Error.h"
#include "CVORN_Version.h"
#include "CVORN_XAR.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"
#include "text_codec.h"
#include "binary_model_file.h"

namespace binary_file_test {

namespace {

// A profile of its own for the test run, and a fixed time of writing so
// files written twice compare byte for byte.
class FileTestEnvironment : public vorn_test::PrivateProfile {
public:
    // The base class goes first here and last in TearDown, so the fixed clock lies wholly within
    // the life of the private profile.
    void SetUp() override {
        vorn_test::PrivateProfile::SetUp();
        COleDateTime::set_clock_for_tests(fixed_time);
    }
    void TearDown() override {
        COleDateTime::set_clock_for_tests({});
        vorn_test::PrivateProfile::TearDown();
    }
};

// Registered while static objects are initialized, hence before the tests run. GoogleTest takes
// ownership of the environment, so it is not deleted here.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new FileTestEnvironment);

// Without the body the result ends after the header. The archive has to be closed before Detach
// takes the bytes.
std::string write(CKT_Building& building, bool with_body) {
    CMemFile memory;
    CRecord::XAR_clear();
    {
        CArchive ar(&memory, CArchive::store);
        Serialize_header_write(building, ar);
        if (with_body) building.Serialize(ar);
        ar.Close();
    }
    CRecord::XAR_clear();
    return memory.Detach();
}

}  // namespace

COleDateTime fixed_time() { return COleDateTime(2026, 12, 12, 9, 30, 15); }

std::string file_bytes(CKT_Building& building) { return write(building, true); }

std::string packed_file_bytes(CKT_Building& building) {
    CMemFile memory;
    CRecord::XAR_clear();
    // A failing writer must not leave its ids to the next test, so the table is cleared before the
    // exception goes on.
    try {
        write_binary_model_file(building, memory);
    } catch (...) {
        CRecord::XAR_clear();
        throw;
    }
    CRecord::XAR_clear();
    return memory.Detach();
}

// load_file takes a path, so the bytes go through a temporary file. The capture has to exist
// before the load to count the errors it reports.
void load_bytes(const std::string& bytes, CKT_Building& building) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("saved.TALM");
    vorn_test::write_bytes(path, bytes);
    CVORN_Error::Capture errors;
    CString file(path.c_str());
    EXPECT_EQ(building.load_file(file), 1);
    // The first report is read only if there is one.
    EXPECT_EQ(errors.count(), 0u) << (errors.count() ? errors.reports()[0].text.str() : "");
}

std::string header_bytes(CKT_Building& building) { return write(building, false); }

// A model with something in many fields: shared floor groups for beams and columns, Chinese texts
// that need two bytes per character in CP950, and the names of the analysis files. Each list of
// floor group ids has four entries, as many as the stories without the dummy base.
std::unique_ptr<CKT_Building> sample_building() {
    auto building = vorn_test::model_builder()
                        .story("RF", 300)
                        .story("3F", 320)
                        .story("2F", 320)
                        .story("地下一層", 400)
                        .dummy_base()
                        .floor_group_ids(RUNTIME_CLASS(CKT_Beam), {1, 2, 2, 3})
                        .floor_group_ids(RUNTIME_CLASS(CKT_Column), {1, 1, 2, 2})
                        .build();
    building->set_name("辦公大樓");
    building->set_Client("業主 A");
    building->set_Construction("營造 B");
    building->set_Architecture("建築師 C");
    building->set_Structural("結構技師 D");
    building->set_RebarTable("CNS 560 A2006");
    building->set_unit_scale(100.0, 1000.0);
    building->set_FrameSystem_Done(1);
    building->Beam_Limit_Longitude_Rebar_set(1);
    CKT_Database_Channel* channel = building->get_database_channel();
    channel->set_AnalyzingProgram_Name("ETABS");
    channel->set_AnalyzingProgram_Version("9.7.4");
    channel->set_filename_model("office.EDB");
    channel->set_filename_force("office.MDB");
    channel->set_filename_rebar("office_rebar.MDB");
    return building;
}

// The old value is fetched in the initializer list, before the body replaces it; the destructor
// puts it back.
version_override::version_override(const char* module, const char* key, const char* value)
    : m_module(module), m_key(key), m_saved(_x_vorn_GetVersionInfo(module, key)) {
    vorn_set_version_info(module, key, value);
}

version_override::~version_override() { vorn_set_version_info(m_module.c_str(), m_key.c_str(), m_saved); }

std::string byte_reader::raw(size_t n) {
    // Compares with what is left instead of adding n to the position, so a huge n cannot overflow.
    // With 10 bytes and position 8, asking for 4 throws as only 2 remain, and the position stays
    // at 8.
    if (n > m_bytes.size() - m_pos) throw std::out_of_range("past the end of the file");
    std::string out = m_bytes.substr(m_pos, n);
    m_pos += n;
    return out;
}

int32_t byte_reader::i32() {
    const std::string b = raw(4);
    uint32_t v = 0;
    // Goes from the last byte to the first, so 02 01 00 00 gives 258. The cast to unsigned char
    // keeps bytes from 80 up from being extended with their sign.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

double byte_reader::f64() {
    const std::string b = raw(8);
    double v = 0;
    std::memcpy(&v, b.data(), 8);
    return v;
}

std::string byte_reader::text() {
    // Short strings carry a one-byte length; the tests write no long ones.
    const auto n = static_cast<unsigned char>(raw(1)[0]);
    // FF in the length byte marks a longer form that is not read here, so 254 bytes is the longest
    // text accepted. The length counts CP950 bytes, not characters.
    if (n == 0xFF) throw std::out_of_range("long string");
    return vorn::cp950_to_utf8(raw(n));
}

void BinaryFileTest::SetUp() {
    vorn::MessageService::get().reset();
    vorn::MessageService::get().set_default_answer(0);
    CRecord::set_Serialize_file_type(1);
}

// Puts back the process-wide settings a test may have changed, such as the pointer size, so the
// next test does not depend on the order of the run.
void BinaryFileTest::TearDown() {
    vorn::MessageService::get().reset();
    CRecord::set_Serialize_file_type(1);
    CVORN_XAR::get().FileVersioni_set_bits('@', "64M");
    CRecord::XAR_clear();
}

void QuietBinaryFileTest::SetUp() {
    BinaryFileTest::SetUp();
    CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
}

// The sink is taken away before the base class cleans up, in reverse order of SetUp.
void QuietBinaryFileTest::TearDown() {
    CKTUI_Manager::get()->set_output_sink({});
    BinaryFileTest::TearDown();
}

// Returns copies of the recorded texts in their order, so the list stays valid after the service
// is reset.
std::vector<std::string> BinaryFileTest::boxes() const {
    std::vector<std::string> out;
    for (const auto& r : vorn::MessageService::get().records()) out.push_back(r.text);
    return out;
}

}  // namespace binary_file_test
