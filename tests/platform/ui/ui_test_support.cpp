/*
 * Resets the UI manager and message service around each test, since both are shared objects
 * reached through get() and would otherwise carry commands, sinks and records into the next test.
 */
#include "ui_test_support.h"

#include <cstdlib>

#include "CKTUI_Manager.h"
#include "MessageService.h"

namespace ui_test {

void UiTest::SetUp() {
    m_dir = std::make_unique<vorn_test::TempDir>();
    m_profile = m_dir->file("profile.ini");
    ::setenv("VORN_TALM_PROFILE", m_profile.c_str(), 1);
    CKTUI_Manager* m = CKTUI_Manager::get();
    m->end_all_commands();
    m->set_output_sink([](const std::string&) {});
    m->set_notification_sink(nullptr);
    m->set_text_editor(nullptr);
    m->set_report_folder("");
    m->clear_records();
    vorn::MessageService::get().reset();
}

void UiTest::TearDown() {
    CKTUI_Manager::get()->end_all_commands();
    vorn::MessageService::get().reset();
    ::unsetenv("VORN_TALM_PROFILE");
    m_dir.reset();
}

// Joins the pieces with no separator, so expected strings must contain exactly the line breaks
// that were written.
std::string UiTest::output() const {
    std::string all;
    for (const std::string& s : CKTUI_Manager::get()->outputs()) all += s;
    return all;
}

}  // namespace ui_test
