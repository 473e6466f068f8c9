# Several data bands, row filters, multi-column bands and templates of several pages.
zarvo_add_test(report_sections_tests
    sections_tests.cpp
    LIBS zarvo_report zarvo_core)
