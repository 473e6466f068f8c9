# Barcodes drawn through the one painting path, and the layout's progress reports.
zarvo_add_test(report_barcode_tests barcode_tests.cpp LIBS zarvo_report zarvo_core)
