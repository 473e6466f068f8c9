# zarvo-admin report, run as a process.
zarvo_add_test(tools_report_tests report_command_tests.cpp LIBS zarvo_data zarvo_sheet zarvo_report)
add_dependencies(tools_report_tests zarvo-admin)
target_compile_definitions(tools_report_tests PRIVATE ZARVO_ADMIN_EXE="$<TARGET_FILE:zarvo-admin>")
