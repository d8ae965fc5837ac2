# The tests that take longest under the sanitizers, with their time in
# seconds (a loaded 8-core machine). ctest starts the costliest first, by
# the timings of earlier runs in the build folder; a fresh folder has none,
# and would start a long test late, so it gets these as its first timings
# (later runs replace them with their own).
set(vorn_test_costs
  test_talm_beam_sheets 150  test_text_file 100  test_talm 90  test_scwb_check 90
  test_talm_joint_shear 55  test_talm_design_beamrc 50  test_ushear_run 50  column_sheets_save 50
  test_app_lifetime 48  test_talm_column_drawings 47  test_office 46  test_talm_report_writes 45
  test_material_building 45  test_talm_ductile 45  test_binary_file 42  test_talm_beam_drawings 42
  talm_lists_an_analysis_database 37  test_talm_time_history 35  test_talm_column_check 32
  test_text_file_commands 27  test_talm_beam_texts 27  install_runs_from_any_folder 26
  source_size 60  test_app_sheets 25  test_app_menus 25  test_app_gl 22  test_app_demo 21  test_app_time_history 21)
set(vorn_cost_file ${CMAKE_BINARY_DIR}/Testing/Temporary/CTestCostData.txt)
if(NOT EXISTS ${vorn_cost_file})
  set(vorn_cost_lines "")
  while(vorn_test_costs)
    list(POP_FRONT vorn_test_costs name cost)
    string(APPEND vorn_cost_lines "${name} 1 ${cost}\n")
  endwhile()
  file(WRITE ${vorn_cost_file} "${vorn_cost_lines}---\n")
endif()
