// Times the save of the frame order command:
//   bench_frame_order [frames [stories]]
// A building of that many frames (100) on that many stories (10), each
// frame with a floor frame a story; the frames of the second row on moved
// to the top in turn (the order reversed), then the save answered yes,
// best of five.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "CCmd3_Frame_Order.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "DialogDriver.h"
#include "MessageService.h"

int main(int argc, char** argv) {
    const long n_frames = argc > 1 ? std::atol(argv[1]) : 100;
    const long n_stories = argc > 2 ? std::atol(argv[2]) : 10;
    if (n_frames < 2 || n_stories < 1) {
        std::fprintf(stderr, "usage: bench_frame_order [frames >= 2 [stories >= 1]]\n");
        return 2;
    }
    auto building = std::make_unique<CKT_Building>();
    for (long s = 0; s < n_stories; ++s) {
        auto* story = new CKT_Floor;
        story->set_name(("S" + std::to_string(s + 1)).c_str());
        building->get_Floors().add_record(story);
    }
    for (long f = 0; f < n_frames; ++f) {
        auto* frame = new CKT_Frame;
        frame->set_name(("F" + std::to_string(f + 1)).c_str());
        frame->set_ends({0, 500.0 * f, 0}, {800, 500.0 * f, 0});
        building->get_Frames().add_record(frame);
        for (CKT_Floor* story : building->get_Floors().get_list()) frame->new_floor_frame(story);
    }
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_database(building.get());
    ui->set_output_sink([](const std::string&) {});
    using clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        CCmd3_Frame_Order command;
        command.DoCmd();
        vorn::DialogDriver driver(&command);
        // The k-th row's frame to the top, k = 1, 2, ...: the order reversed.
        for (long k = 1; k < n_frames; ++k) {
            const std::string row = "#" + std::to_string(command.entries()[static_cast<size_t>(k)].row);
            if (!driver.run_line("focus " + row).empty() || !driver.run_line("press Top").empty()) return 1;
        }
        vorn::MessageService::get().reset();
        vorn::MessageService::get().push_answer(IDYES);
        const auto t0 = clock::now();
        if (command.CBS() != 1) return 1;
        best = std::min(best, std::chrono::duration<double>(clock::now() - t0).count());
    }
    const CKT_Frame* first = building->get_Frames().get_at(0);
    std::printf("frames %ld, stories %ld: save %.3f ms (best of 5), first frame now %s\n", n_frames, n_stories,
                best * 1e3, first ? first->get_name().GetString() : "-");
    ui->set_database(nullptr);
    return 0;
}
