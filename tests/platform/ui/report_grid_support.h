#pragma once
// A small report grid for the tests: a row per story with its name, height
// (0 to 1e100, "%.01lf"), kind (a combo of "RC", "SRC", "SC") and a button
// cell "柱", bound to the stories' fields; the table records the cells it
// was told of and the push buttons pressed. presenter_scope puts a test's own presenter in place of the
// program's while it lives.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "KTUI_profile.h"
#include "QDlgReportCtr.h"
#include "SFunctor.h"

namespace grid_test {

struct Story {
    CString name;
    double height = 0;
    long kind = 0;
};

// Counts its runs; a run changes the caption and answers `answer`. Its data
// are `data`; what SetData took is kept in `taken`.
class CountingFunctor : public SFunctor {
public:
    CString GetCaption() const override { return caption; }
    int RunFunction() override {
        ++runs;
        if (on_run) on_run();
        caption = "柱*";
        return answer;
    }
    void GetData(CStringArray& out) const override { out.Copy(data); }
    int SetData(const CStringArray& in) override {
        taken.Copy(in);
        return 1;
    }

    CString caption = "柱";
    int answer = 1;
    int runs = 0;
    CStringArray data, taken;
    std::function<void()> on_run;
};

class StoryTable : public QDlgReportCtr {
public:
    explicit StoryTable(std::vector<Story> s, const char* section = "GridTest_Stories") : stories(std::move(s)) {
        set_section(section);
        for (Story& story : stories) {
            auto row = std::make_unique<STaskRecord>();
            row->add_text(story.name, true);
            row->add_number(story.height, "%.01lf", 0, 1e100, true);
            row->add_combo(story.kind, true);
            functors.push_back(std::make_shared<CountingFunctor>());
            row->add_button(functors.back());
            add_record(std::move(row));
        }
        set_choices(2, {"RC", "SRC", "SC"});
    }
    void OnValueChanged(long row, long column) override { changes.emplace_back(row, column); }
    void OnCommand(long id) override {
        commands.push_back(id);
        if (on_command) on_command(id);
    }

    std::vector<Story> stories;
    std::vector<std::shared_ptr<CountingFunctor>> functors;
    std::vector<std::pair<long, long>> changes;
    std::vector<long> commands;
    std::function<void(long)> on_command;
};

// The stories' layout: "Stories", columns "名稱", "樓高", "種類", "柱"; and
// "SetMultipleSelection" as asked.
inline void write_story_layout(const char* section = "GridTest_Stories", bool multiple = false) {
    ini_write(section, "Title", nullptr, "%s", "Stories");
    const char* names[] = {"名稱", "樓高", "種類", "柱"};
    for (int i = 0; i < 4; ++i) {
        CString key;
        key.Format("Columns%d_Name", i);
        ini_write(section, key, nullptr, "%s", names[i]);
    }
    ini_write(section, "SetMultipleSelection", nullptr, "%d", multiple ? 1 : 0);
}

inline std::vector<Story> three_stories() { return {{"RF", 300, 0}, {"2F", 320, 1}, {"1F", 400, 0}}; }

class presenter_scope {
public:
    explicit presenter_scope(QDlgReportCtr::Presenter p) { QDlgReportCtr::set_presenter(std::move(p)); }
    ~presenter_scope() { QDlgReportCtr::set_presenter(nullptr); }
    presenter_scope(const presenter_scope&) = delete;
    presenter_scope& operator=(const presenter_scope&) = delete;
};

}  // namespace grid_test
