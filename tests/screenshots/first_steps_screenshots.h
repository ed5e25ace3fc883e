#pragma once
// What a new user meets, in the screenshots: the first window of a new program folder on a
// 1366 x 768 screen, the creation of a knowledge base with its question and message, step 1
// after "Criar", the question and the refusal of a UTF8 base, the thread manager's message,
// connection diagnostics, the login box over the main window, the project-name question and
// the end of a run. Every message is drawn where it opens, over the window that asked for it,
// with the wait window when it shows.

// Before the QApplication: the offscreen screen becomes 1366 x 768, the smallest screen the
// program is laid out for.
void prepararTelaDasCapturas();

void salvarPrimeirosPassos();
