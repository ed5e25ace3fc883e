#pragma once
// The variables windows in the screenshots: the variables tree with both groups open, the
// editor of a variable (a text value and an SQL value), and the input form built from a
// design with every kind of control, filled from a project of their own.
void salvarJanelasVariaveis();
