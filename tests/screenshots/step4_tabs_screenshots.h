#pragma once
// Tabs 2, 3 and 5 of step 4 in the screenshots: the source SQL with its results, the
// target-field list over the editor, the comparison of two saved versions, the field
// mapping with a preview, the clearing condition and the CSV file settings.
void salvarAbasEtapa4();
