# The report templates that come with the program, and their installation.
zarvo_add_test(report_templates_tests
    templates_tests.cpp
    LIBS zarvo_report zarvo_data zarvo_core)
