#pragma once
// "Let pending window messages be handled" for the core: processes the application's
// pending events only when called on the thread that runs the application's event loop
// (the GUI thread of the desktop program). On any other thread, and without an
// application object, it does nothing: workers never pump the GUI's events.
void ProcessarMensagensPendentes();
