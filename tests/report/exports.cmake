# The exports of a prepared report and the prepared-report file.
zarvo_add_test(report_export_tests export_tests.cpp sample_report.h
    LIBS zarvo_report zarvo_sheet zarvo_core)
